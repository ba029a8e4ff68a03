// The window front end of the node builder: the run's text goes to standard
// output, which the platform's text window shows; the two file names come
// from the Open and Save As dialogs, and the run ends on a key press.
#pragma once

#include <array>
#include <string>

#include "nodes/services.h"
#include "platform/win_types.h"

// The program's icon, by resource name.
constexpr const char pexIconName[] = "PEX_ICON";
// Registers the program's icon with the resource registry (once at start).
void registerPex11wResources();

// Works on the text window that textWindowOpen() opened; the caller closes it
// once runNodeBuilder has returned.
class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd();

    void writeOutput(std::string_view text) override;
    void flushOutput() override;
    // Caption "Pex 1.1 for Windows" and the program's icon.
    void showIdentity() override;
    MemoryFigures memoryFigures() override;
    // Grays or enables Close in the window's system menu.
    void setCloseEnabled(bool enabled) override;
    // The hourglass, or the cursor that was shown before it.
    void setBusy(bool busy) override;
    std::optional<std::string> inputName() override;
    void alert() override;
    std::optional<std::string> outputName() override;
    void pumpMessages() override;
    // Enables Close, prints "Press any key to quit..." and waits for a key
    // typed in the window (or for the window to be closed).
    void finish(int exitCode) override;

private:
    // Runs the Open or Save As dialog; nullopt on Cancel.
    std::optional<std::string> askFileName(bool save);

    // The dialogs' list of description and pattern pairs, NUL-separated.
    std::array<char, 64> filters_{};
    HCURSOR cursorBeforeBusy_ = nullptr;
};
