// Saving the level as a patch WAD: the header, the level's lumps in order
// with no gaps, then the directory entries of the level's range.
#pragma once

#include <optional>
#include <string>

// Writes the level to `path`. The file is written beside the target and
// replaces it only when every write succeeded, so a failed save leaves the
// file that was there. Updates the level's header and the offsets and sizes
// of its directory entries. The text of the message box to show when the
// file could not be created or written; none on success.
std::optional<std::string> writePwad(const std::string& path);
