// The table of targets a save may be given (regular files, read-only files
// and folders, hard and symbolic links, FIFOs, a device node, /proc/self/fd,
// long names, missing folders) and what writing through each must give: the
// result of opening the name for writing and writing it, never a replaced
// device or a broken link, and no file left behind.
//
// Every writer of the programs (the safe writer itself, the node builder, the
// editor's save) runs through the same table. Run as root, the table runs
// twice: as root, and in a forked child that has dropped to an ordinary user,
// where a read-only file is refused. Run as an ordinary user it runs once, and
// the device node (which only root can make) is skipped with a note.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes the writer's output through `name`, an absolute path. `work` is a
// folder of the acting user for the writer's own files (console output). True
// when the writer reported success.
using TargetWriter = std::function<bool(const std::string& name, const std::string& work)>;

// Who runs the writer: the current user, and when that is root also the
// ordinary user in a forked child; or the current user alone. A writer inside
// a process whose toolkit has started threads cannot run in a forked child
// (Qt's painting waits there for a thread that did not survive the fork).
enum class TargetUsers { currentAndOrdinaryUser, currentUserOnly };

// Runs every case with `write` and checks it with GoogleTest expectations.
// `expected` is what the writer puts in a new file.
void checkEveryTarget(const TargetWriter& write, const std::vector<uint8_t>& expected,
                      TargetUsers users = TargetUsers::currentAndOrdinaryUser);

// Listing of a folder's names, sorted (a temporary left behind shows here).
std::vector<std::string> folderNames(const std::string& folder);
