// The whole run of the node builder, from the start-up report to the saved
// file, shared by the console and the window programs.
#pragma once

#include "nodes/services.h"

// Runs one build with `ui` as its front end and returns the exit code (0, or
// 5 after a fatal error). Every table is reset first, so runs may follow one
// another in one process.
int runNodeBuilder(FrontEnd& ui);
