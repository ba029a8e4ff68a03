// Start-up, the message loop and exit of the editor, in three steps so that
// tests can drive the editor between them.
#pragma once

#include "platform/win_types.h"

// Loads the custom controls, reads the configuration, makes the main window,
// reads the game's directory, makes the drawing objects and the tool windows,
// shows the main window and selects the game palette. 0 when the editor is
// ready; -1 after a failure, which has been reported and undone.
int startEditor(HINSTANCE programInstance, HINSTANCE previousInstance);

// Until the quit message; returns its code. The Thing Editor, the Zoom/Pan
// window and the Sector Editor get the dialog keyboard handling.
int runMessageLoop();

// After the loop: writes the settings, releases the level, the drawing
// objects, the palette and the library. Returns `quitCode`.
int closeEditor(int quitCode);

// The program's entry point, as the platform calls it. The command line and
// the show command are not used.
int editorMain(HINSTANCE programInstance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
