// Each kernel test gets its own Windows directory ($KIVEDIT_HOME in a fresh
// temporary folder) and leaves the kernel and the environment as it found them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/support/wad_builder.h"

class SavedEnvironment {
public:
    explicit SavedEnvironment(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (values_[i]) {
                ::setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            } else {
                ::unsetenv(names_[i].c_str());
            }
        }
    }

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

class KernelTest : public ::testing::Test {
protected:
    KernelTest() { ::setenv("KIVEDIT_HOME", home.path().c_str(), 1); }
    ~KernelTest() override { resetKernel(); }

    // A path inside the Windows directory.
    std::string inHome(const std::string& relative) const { return home.path() + "/" + relative; }

    SavedEnvironment environment{{"KIVEDIT_HOME", "XDG_CONFIG_HOME", "HOME"}};
    TempDir home;
};
