// The editor's resources: the menu, the dialog templates of the boxes and the
// tool windows, the program's icon and the pictures of the picture buttons.
// Registered with the window system at start-up, as the platform finds a
// program's resources in its executable.
#pragma once

void registerEditorResources();

// The parts, one file each.
void registerMainMenu();
void registerShellDialogs();  // ABOUT_BOX, WAD_STATS, CHOOSE_BOX
void registerToolWindows();   // BUTTON_BAR and the four property editors
void registerPictures();      // MAIN_ICON and the button faces
