/*
 * Builds a table of output targets, hands each one to the writer under test and compares the
 * result with what the table promises for that user. checkEveryTarget chooses the users and loops
 * over the table; runCase makes the target, runs the writer through runAs, then checks its answer,
 * the target's state and the folder's listing. Set-up and checks run in the test process with its
 * own rights, and only the writer may run in a child with fewer. Targets made by root for the
 * ordinary user are therefore handed over with own.
 */
#include "tests/support/output_targets.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <utility>

#include "tests/support/wad_builder.h"

namespace fs = std::filesystem;

namespace {

// The ordinary user of the second run: "nobody" on Debian.
constexpr uid_t ordinaryUid = 65534;
constexpr gid_t ordinaryGid = 65534;

// What existing targets hold before the writer runs. The expected bytes must differ from these, or
// a write that did nothing would pass for a good one.
const std::vector<uint8_t> oldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

enum class Outcome { written, refused };

// When root is false but the process itself is root, own hands files over to uid and gid and runAs
// forks; otherwise the ids are not used.
struct Actor {
    bool root;  // the writer runs with root's rights
    uid_t uid;
    gid_t gid;
};

// What a case set up, for its check.
struct Made {
    explicit Made(std::string written, int fd = -1) : name(std::move(written)), heldFd(fd) {}
    std::string name;  // the name written through
    int heldFd;        // a FIFO's reader, or the open file behind /proc/self/fd/N
};

// One row of the table. The text in `what` is more than a label: expectedNames compares it to
// learn which cases create a file, so a reworded row must be changed there too.
struct TargetCase {
    const char* what;
    Outcome asRoot, asUser;
    bool needsRoot;  // mknod
    // Makes the target in `folder` (the writer's user owns what it makes).
    std::function<Made(const std::string& folder, const Actor& actor)> make;
    // Checks the state after the writer ran with the given outcome.
    std::function<void(const std::string& folder, Made& made, Outcome outcome, const std::vector<uint8_t>& expected)>
        check;
};

// Does nothing when the current user is the actor, since what it makes is already its own. lchown
// changes a symbolic link itself; chown would follow it, and would fail on a dangling one.
void own(const std::string& path, const Actor& actor) {
    if (!actor.root && ::geteuid() == 0) {
        EXPECT_EQ(::lchown(path.c_str(), actor.uid, actor.gid), 0) << path;
    }
}

// The mode is set with chmod after the file is written, so the umask has no say in it and a
// read-only mode cannot hinder the filling.
std::string makeFile(const std::string& path, mode_t mode, const Actor& actor) {
    writeFileBytes(path, oldBytes);
    ::chmod(path.c_str(), mode);
    own(path, actor);
    return path;
}

std::string makeFolder(const std::string& path, mode_t mode, const Actor& actor) {
    fs::create_directory(path);
    own(path, actor);
    ::chmod(path.c_str(), mode);
    return path;
}

// A refused write must leave the old bytes untouched, so a target truncated before the refusal
// fails here.
void expectContent(const std::string& path, Outcome outcome, const std::vector<uint8_t>& expected) {
    EXPECT_EQ(readFileBytes(path), outcome == Outcome::written ? expected : oldBytes) << path;
}

// Follows symbolic links and returns the file type bits too, which is why callers mask with 07777
// before they compare permissions.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Reads a FIFO until its writer closes it; the reader is open before the
// writer starts, as a consumer of the output would be.
std::future<std::vector<uint8_t>> readFifo(int fd) {
    // The reader needs its own thread because a pipe holds a limited amount: a writer with more
    // output than that would block until someone reads. The thread also takes over the descriptor
    // and closes it.
    return std::async(std::launch::async, [fd] {
        std::vector<uint8_t> got;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Waits up to 20 seconds for each piece; a timeout or an error ends the loop with what
            // has arrived, so a writer that never opens the FIFO fails the comparison instead of
            // hanging the test.
            if (::poll(&p, 1, 20000) <= 0) break;
            uint8_t buffer[65536];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
            // Zero bytes means that the writers have closed their end. EAGAIN only means nothing
            // is there yet, so the loop polls again.
            if (n == 0 || (n < 0 && errno != EAGAIN)) break;
        }
        ::close(fd);
        return got;
    });
}

std::vector<TargetCase> targetCases() {
    using O = Outcome;
    // Each row gives the label, the outcome as root, the outcome as an ordinary user, whether root
    // is needed, then the make and check functions. Checks get the wanted outcome, not the one the
    // writer reported.
    return {
        {"new file", O::written, O::written, false,
         [](const std::string& d, const Actor&) { return Made{d + "/new.wad"}; },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             EXPECT_EQ(readFileBytes(d + "/new.wad"), e);
             (void)o;
         }},
        {"regular file", O::written, O::written, false,
         [](const std::string& d, const Actor& a) { return Made{makeFile(d + "/old.wad", 0640, a)}; },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             expectContent(d + "/old.wad", o, e);
             // The permissions must survive the save; a new file put in the old one's place would
             // have to copy them.
             EXPECT_EQ(modeOf(d + "/old.wad") & 07777, 0640u);
         }},
        {"read-only file", O::written, O::refused, false,
         [](const std::string& d, const Actor& a) { return Made{makeFile(d + "/ro.wad", 0444, a)}; },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             // Root may write despite mode 0444 and the ordinary user may not, so the content
             // depends on the outcome while the mode stays the same for both.
             expectContent(d + "/ro.wad", o, e);
             EXPECT_EQ(modeOf(d + "/ro.wad") & 07777, 0444u);
         }},
        {"writable file in a read-only folder", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             // The folder starts writable because an ordinary user could not create the file in it
             // otherwise; it becomes read-only once the file is there. Writing the file needs only
             // the file's own permission, but a temporary beside it could not be made.
             makeFolder(d + "/ro", 0755, a);
             makeFile(d + "/ro/file.wad", 0644, a);
             ::chmod((d + "/ro").c_str(), 0555);
             return Made{d + "/ro/file.wad"};
         },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             expectContent(d + "/ro/file.wad", o, e);
             // Besides the listing, the folder gets its write permission back, without which an
             // ordinary user could not delete its content when the scratch folder is removed.
             EXPECT_EQ(folderNames(d + "/ro"), std::vector<std::string>{"file.wad"});
             ::chmod((d + "/ro").c_str(), 0755);
         }},
        {"hard link", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             makeFile(d + "/a.wad", 0644, a);
             fs::create_hard_link(d + "/a.wad", d + "/b.wad");
             return Made{d + "/a.wad"};
         },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             expectContent(d + "/a.wad", o, e);
             expectContent(d + "/b.wad", o, e);  // the other name sees the new content
             // Both names must still share one file. Renaming a new file over a.wad would leave
             // b.wad with the old bytes and a link count of 1.
             EXPECT_EQ(fs::hard_link_count(d + "/a.wad"), 2u);
         }},
        {"symbolic link to a file with another hard link", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             makeFile(d + "/target.wad", 0600, a);
             fs::create_hard_link(d + "/target.wad", d + "/other.wad");
             // A relative link target is resolved from the link's own folder, not from the working
             // directory of the writer.
             fs::create_symlink("target.wad", d + "/link.wad");
             own(d + "/link.wad", a);
             return Made{d + "/link.wad"};
         },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             EXPECT_TRUE(fs::is_symlink(d + "/link.wad"));
             expectContent(d + "/target.wad", o, e);
             expectContent(d + "/other.wad", o, e);
         }},
        {"symbolic link to a file in a read-only folder", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             makeFolder(d + "/ro", 0755, a);
             makeFile(d + "/ro/target.wad", 0644, a);
             ::chmod((d + "/ro").c_str(), 0555);
             fs::create_symlink(d + "/ro/target.wad", d + "/link.wad");
             own(d + "/link.wad", a);
             return Made{d + "/link.wad"};
         },
         [](const std::string& d, Made&, O o, const std::vector<uint8_t>& e) {
             EXPECT_TRUE(fs::is_symlink(d + "/link.wad"));
             expectContent(d + "/ro/target.wad", o, e);
             // The temporary would have to go where the target is, not where the link is, so the
             // listing looks at the target's folder.
             EXPECT_EQ(folderNames(d + "/ro"), std::vector<std::string>{"target.wad"});
             ::chmod((d + "/ro").c_str(), 0755);
         }},
        {"dangling symbolic link", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             // made.wad does not exist yet; opening the link for writing creates it in the same
             // folder, and expectedNames allows for it.
             fs::create_symlink("made.wad", d + "/dangling.wad");
             own(d + "/dangling.wad", a);
             return Made{d + "/dangling.wad"};
         },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>& e) {
             EXPECT_TRUE(fs::is_symlink(d + "/dangling.wad"));  // the link is kept, its file made
             EXPECT_EQ(readFileBytes(d + "/made.wad"), e);
         }},
        {"FIFO with a reader", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             const std::string fifo = d + "/pipe.wad";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
             own(fifo, a);
             // O_NONBLOCK lets the reading end open at once; a plain open would wait for a writer,
             // which starts only later. O_CLOEXEC keeps this reader out of a writer run as a
             // separate program.
             return Made{fifo, ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
         },
         nullptr},
        {"FIFO without a reader", O::refused, O::refused, false,
         [](const std::string& d, const Actor& a) {
             const std::string fifo = d + "/pipe.wad";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
             own(fifo, a);
             // heldFd stays -1, so runCase starts no reader. The writer has to report failure
             // here, where an ordinary blocking open would wait for a reader.
             return Made{fifo};
         },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>&) {
             EXPECT_TRUE(fs::is_fifo(d + "/pipe.wad"));
         }},
        {"device node (null device made in the folder)", O::written, O::written, true,
         [](const std::string& d, const Actor& a) {
             const std::string node = d + "/null.wad";
             EXPECT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             own(node, a);
             return Made{node};
         },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>&) {
             EXPECT_TRUE(fs::is_character_file(d + "/null.wad"));  // never replaced by a file
         }},
        {"/proc/self/fd link to an open file", O::written, O::written, false,
         [](const std::string& d, const Actor& a) {
             makeFile(d + "/held.wad", 0644, a);
             // Not close-on-exec: a writer run as a program inherits it as the same number.
             const int fd = ::open((d + "/held.wad").c_str(), O_RDONLY);
             // /proc/self means the process that opens the name, so a forked writer finds the file
             // through its inherited copy of the descriptor. Opening this link for writing opens
             // the file anew, and the descriptor being read-only does not matter.
             return Made{"/proc/self/fd/" + std::to_string(fd), fd};
         },
         [](const std::string& d, Made& m, O o, const std::vector<uint8_t>& e) {
             struct stat held {};
             ::fstat(m.heldFd, &held);
             // The descriptor still refers to the file opened during set-up, so equal inode
             // numbers show that held.wad was written in place.
             EXPECT_EQ(held.st_ino, inodeOf(d + "/held.wad")) << "the open file was replaced";
             expectContent(d + "/held.wad", o, e);
             ::close(m.heldFd);
         }},
        {"name of 255 characters", O::written, O::written, false,
         [](const std::string& d, const Actor&) { return Made{d + "/" + std::string(251, 'n') + ".wad"}; },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>& e) {
             // 251 letters and ".wad" make 255, the usual limit for one name on Linux, so a
             // temporary named by adding a suffix to it would be too long.
             EXPECT_EQ(readFileBytes(d + "/" + std::string(251, 'n') + ".wad"), e);
         }},
        {"missing folder", O::refused, O::refused, false,
         [](const std::string& d, const Actor&) { return Made{d + "/no/such/folder.wad"}; },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>&) { EXPECT_FALSE(fs::exists(d + "/no")); }},
        {"folder", O::refused, O::refused, false,
         [](const std::string& d, const Actor& a) { return Made{makeFolder(d + "/dir.wad", 0755, a)}; },
         [](const std::string& d, Made&, O, const std::vector<uint8_t>&) {
             EXPECT_TRUE(fs::is_directory(d + "/dir.wad"));
         }},
    };
}

// Runs the writer with the actor's rights: itself for the current user, in a
// child that drops to the ordinary user otherwise.
bool runAs(const Actor& actor, const TargetWriter& write, const std::string& name, const std::string& work) {
    // Without a change of user the writer runs in this process, where its own test expectations
    // still count.
    if (actor.root || ::geteuid() != 0) return write(name, work);
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: groups and gid go first, because after setuid the process no longer
        // has the right to change them. The child exits with 0 for success, 1 for a failure the
        // writer reported and 2 when the drop failed, and _exit skips the exit handlers inherited
        // from the test process.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(actor.gid) == 0 && ::setuid(actor.uid) == 0;
        ::_exit(dropped ? (write(name, work) ? 0 : 1) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not drop to the ordinary user";
    // A child killed by a signal counts as a writer that failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The folder's names after the case, less the names the case made itself.
std::vector<std::string> expectedNames(const std::vector<std::string>& before, const TargetCase& c, Outcome outcome) {
    // Only cases that create a name are listed here; for the others the folder must look just as
    // it did after set-up.
    std::vector<std::string> names = before;
    const std::string what = c.what;
    if (outcome == Outcome::written && what == "new file") names.push_back("new.wad");
    if (outcome == Outcome::written && what == "dangling symbolic link") names.push_back("made.wad");
    if (outcome == Outcome::written && what == "name of 255 characters")
        names.push_back(std::string(251, 'n') + ".wad");
    std::sort(names.begin(), names.end());
    return names;
}

void runCase(const TargetCase& c, const Actor& actor, const TargetWriter& write, const std::vector<uint8_t>& expected,
             const std::string& root, int number) {
    const std::string folder = makeFolder(root + "/case" + std::to_string(number), 0755, actor);
    const std::string work = makeFolder(root + "/work" + std::to_string(number), 0755, actor);
    Made made = c.make(folder, actor);
    // Taken after make, so the case's own files are included. The work folder lies outside this
    // one, and the writer's console output there does not disturb the comparison.
    const std::vector<std::string> before = folderNames(folder);
    std::optional<std::future<std::vector<uint8_t>>> reader;
    // Starts before the writer so that the FIFO is being drained while it is filled. The file type
    // is tested as well because the /proc/self/fd case also holds a descriptor, one that its own
    // check closes.
    if (made.heldFd >= 0 && fs::is_fifo(made.name)) reader = readFifo(made.heldFd);
    const Outcome want = actor.root ? c.asRoot : c.asUser;
    const bool wrote = runAs(actor, write, made.name, work);
    EXPECT_EQ(wrote, want == Outcome::written);
    if (reader) {
        // get() waits until the reader has seen the end of the data, so the comparison covers the
        // whole output.
        EXPECT_EQ(reader->get(), expected) << "what the FIFO's reader got";
        EXPECT_TRUE(fs::is_fifo(made.name));
    }
    // The FIFO with a reader has no check function, since the lines above do its checking.
    if (c.check) c.check(folder, made, want, expected);
    EXPECT_EQ(folderNames(folder), expectedNames(before, c, want)) << "a file was left behind or lost";
}

}  // namespace

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so both this and expectedNames sort before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

void checkEveryTarget(const TargetWriter& write, const std::vector<uint8_t>& expected, TargetUsers users) {
    const bool root = ::geteuid() == 0;
    std::vector<Actor> actors = {{true, ::geteuid(), ::getegid()}};
    if (root && users == TargetUsers::currentAndOrdinaryUser) actors.push_back({false, ordinaryUid, ordinaryGid});
    // For a process that is not root the single actor becomes an ordinary one, which selects the
    // asUser outcomes; runAs still calls the writer directly.
    if (!root) actors[0].root = false;
    // mkdtemp creates the folder for its owner alone, so the mode is widened before another user
    // has to pass through it.
    TempDir scratch;
    ::chmod(scratch.path().c_str(), 0755);  // the ordinary user reaches its case folders
    int number = 0;
    for (const Actor& actor : actors) {
        for (const TargetCase& c : targetCases()) {
            SCOPED_TRACE(std::string(c.what) + (actor.root ? ", as root" : ", as an ordinary user"));
            if (c.needsRoot && !root) {
                std::printf("skipped \"%s\": only root can make a device node\n", c.what);
                continue;
            }
            // The number runs on from one actor to the next, so the second pass gets fresh folders
            // and not those the first one left.
            runCase(c, actor, write, expected, scratch.path(), ++number);
        }
    }
}
