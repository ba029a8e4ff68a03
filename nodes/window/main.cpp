// pex11w: the node builder in a text window. Asks for the input and output
// files with the Open and Save As dialogs, reports in the window and ends
// with exit code 0, or 5 after a fatal error, once a key is pressed.
#include "nodes/run.h"
#include "nodes/window/window_front_end.h"
#include "platform/user/textwin.h"
#include "platform/user/user.h"

namespace {

int pex11wMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerPex11wResources();
    textWindowOpen();
    WindowFrontEnd window;
    const int exitCode = runNodeBuilder(window);
    textWindowClose();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) { return runWinMain(argc, argv, pex11wMain); }
