// The editor's private window messages, numbered from the platform's first
// user message. Each is sent with both parameters 0.
#pragma once

#include "platform/user/user.h"

// To a property editor: reload the controls from the current object.
constexpr UINT UM_REFRESH = WM_USER + 1;
// From the Zoom/Pan window's "+" and minus buttons to the main window, which
// hands them to the active mode.
constexpr UINT UM_ADD = WM_USER + 2;
constexpr UINT UM_DELETE = WM_USER + 3;
