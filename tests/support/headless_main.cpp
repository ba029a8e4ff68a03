// The main of every test program that needs the window system: it starts the
// window system headless (whatever the environment holds) and reports every
// dialog a test does not answer as a failure instead of waiting for a user.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/headless.h"
#include "platform/user/seams.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    startHeadlessWindowSystem(argc, argv);
    failOnUnansweredDialogs([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
