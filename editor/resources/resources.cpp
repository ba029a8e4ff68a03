/*
 * Runs the four part registrations in turn; none returns a result.
 */
#include "editor/resources/resources.h"

void registerEditorResources() {
    registerMainMenu();
    registerShellDialogs();
    registerToolWindows();
    registerPictures();
}
