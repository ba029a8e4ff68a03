// kivedit: the DOOM II map editor.
#include "editor/shell/startup.h"
#include "platform/user/user.h"

int main(int argc, char** argv) { return runWinMain(argc, argv, editorMain); }
