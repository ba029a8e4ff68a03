// Where the installed Freedoom IWADs are (Debian's freedoom and freedm).
#pragma once

#include <string>

// $FREEDOOM_DIR when set, else the Debian location. The file must exist: the
// set-up installs it, and tests that use real data always run.
std::string gameDataPath(const std::string& wadName);
