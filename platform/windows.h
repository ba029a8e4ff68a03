// Everything the window system offers a program, in one header.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/bwcc.h"
#include "platform/user/commdlg.h"
#include "platform/user/resources.h"
#include "platform/user/textwin.h"
#include "platform/user/user.h"
#include "platform/win_types.h"
