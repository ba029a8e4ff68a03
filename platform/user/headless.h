// Starting the window system without a display, for test and benchmark
// programs: they then run the same on a desktop, under a real X server chosen
// through QT_QPA_PLATFORM, and on a machine with no environment set at all.
#pragma once

// Chooses the offscreen platform unless QT_QPA_PLATFORM names one, gives the
// process a private runtime folder when XDG_RUNTIME_DIR is unset (removed
// again when the process exits), keeps the toolkit's remarks about what the
// offscreen platform cannot do out of the output, and starts the window
// system. Safe to call more than once.
void startHeadlessWindowSystem(int& argc, char** argv);
