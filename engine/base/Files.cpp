/*
 * Holds the process's folder settings behind one mutex and does the file reads and writes. The
 * persistent and resource folders are worked out on first request and kept until a setter replaces
 * or clears them. WriteTextAtomic fills a temporary beside its target, asks IsThrowaway whether to
 * flush, and renames it into place. RemoveStaleTemporaries recognises by name the temporaries that
 * dead processes left behind.
 */
#include "engine/base/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/FilesSync.h"
#include "engine/base/InstallLayout.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

struct Folders {
    std::mutex mutex;
    std::optional<fs::path> persistent;
    std::optional<fs::path> resources;
    fs::path throwaway;  ///< empty: every write is durable
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

fs::path DefaultPersistentPath() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
    // next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hexbreach";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/hexbreach";
    // No home at all (a bare service account): stay beside the working folder.
    return fs::path(".hexbreach");
}

fs::path DefaultResourcePath() {
    if (const char* env = std::getenv("HEXBREACH_CONTENT_DIR"); env && *env) return fs::path(env);
    // Installed or built, the content sits in share/hexbreach beside the program's folder.
    if (fs::path beside = InstallLayout::FindDataFolder("content"); !beside.empty()) return beside;
    return fs::path("content");
}

std::string ErrnoText(const char* what, const fs::path& path, int err) {
    std::ostringstream out;
    out << what << " " << path.string() << ": " << std::strerror(err);
    return out.str();
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked: of 10 it may accept 6, and the next turn sends
        // the other 4.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace Files {

fs::path PersistentDataPath() {
    Folders& f = TheFolders();
    std::lock_guard lock(f.mutex);
    // The default is kept once found, so a later change to the environment goes unnoticed until an
    // empty path resets it.
    if (!f.persistent) f.persistent = DefaultPersistentPath();
    return *f.persistent;
}

void SetPersistentDataPath(fs::path dir) {
    Folders& f = TheFolders();
    std::lock_guard lock(f.mutex);
    if (dir.empty())
        f.persistent.reset();
    else
        f.persistent = std::move(dir);
}

fs::path ResourcePath() {
    Folders& f = TheFolders();
    std::lock_guard lock(f.mutex);
    if (!f.resources) f.resources = DefaultResourcePath();
    return *f.resources;
}

void SetResourcePath(fs::path dir) {
    Folders& f = TheFolders();
    std::lock_guard lock(f.mutex);
    if (dir.empty())
        f.resources.reset();
    else
        f.resources = std::move(dir);
}

std::optional<std::string> ReadText(const fs::path& file) {
    std::error_code ec;
    // Only regular files are opened; opening a named pipe, for one, could block.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // An empty file sets the fail bit on buffer, not on in, so it comes back as an empty string
    // and not as nullopt.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

std::optional<uintmax_t> FileSize(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return size;
}

void SetThrowawayFolder(const fs::path& folder) {
    std::error_code ec;
    // Resolves links and ".." in the part of the path that exists, so IsThrowaway, which does the
    // same to its file, compares like with like.
    fs::path absolute = folder.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) absolute = fs::absolute(folder);
    Folders& f = TheFolders();
    std::lock_guard lock(f.mutex);
    f.throwaway = std::move(absolute);
}

bool IsThrowaway(const fs::path& file) {
    fs::path throwaway;
    {
        // The lock covers only the copy, not the filesystem calls below.
        Folders& f = TheFolders();
        std::lock_guard lock(f.mutex);
        throwaway = f.throwaway;
    }
    if (throwaway.empty()) return false;
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return false;
    // Inside means every part of the folder's path starts the file's path.
    auto f = absolute.begin();
    // Comparing whole parts keeps /tmp/bots2 from counting as inside /tmp/bots, which a plain text
    // prefix would allow.
    for (auto t = throwaway.begin(); t != throwaway.end(); ++t, ++f) {
        if (t->empty()) continue;  // a trailing separator
        if (f == absolute.end() || *f != *t) return false;
    }
    return true;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

std::optional<std::string> WriteTextAtomic(const fs::path& file, std::string_view text) {
    if (file.filename().empty()) return "cannot write " + file.string() + ": not a file name";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    // Process id and counter keep names apart between processes and threads: save.json written
    // first by process 4242 goes through .save.json.4242.0.tmp. RemoveStaleTemporaries parses this
    // form, so change both together.
    static std::atomic<uint64_t> counter{0};
    const fs::path temp = folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                                    std::to_string(counter.fetch_add(1)) + ".tmp");

    // Per-user data (the server token among it): readable by its owner only.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoText("cannot create", temp, errno);

    // err is read from errno before this runs, because close and unlink could overwrite it.
    auto fail = [&](const char* what, const fs::path& path, int err, bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(temp.c_str());
        return ErrnoText(what, path, err);
    };
    const bool durable = !IsThrowaway(file);
    if (!WriteAll(fd, text)) return fail("cannot write", temp, errno, true);
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name on incomplete data.
    if (durable && ::fsync(fd) != 0) return fail("cannot flush", temp, errno, true);
    // Linux releases the descriptor even when close reports an error, so fail must not close it
    // again: another thread may already hold the same number.
    if (::close(fd) != 0) return fail("cannot close", temp, errno, false);
    // Source and target share a folder, which lets rename swap the file in one step.
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace", file, errno, false);
    FilesSync::Replaced(file);
    if (!durable) return std::nullopt;

    // The rename is only durable once the folder's entry is on disk.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return ErrnoText("cannot open folder", folder, errno);
    const int syncResult = ::fsync(dirFd);
    const int syncErr = errno;
    ::close(dirFd);
    if (syncResult != 0) return ErrnoText("cannot flush folder", folder, syncErr);
    return std::nullopt;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    // Temporaries are ".<name>.<pid>.<counter>.tmp"; one whose writer is still running
    // (another copy of the game) is left alone.
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 6 || name.front() != '.' || !name.ends_with(".tmp")) continue;
        const std::string stem = name.substr(0, name.size() - 4);
        // Searching from the end copes with dots in the file's own name: .save.json.4242.7 gives
        // counter 7 and process id 4242.
        const size_t counterDot = stem.rfind('.');
        if (counterDot == std::string::npos || counterDot == 0) continue;
        const size_t pidDot = stem.rfind('.', counterDot - 1);
        if (pidDot == std::string::npos || pidDot == 0) continue;
        const std::string pidText = stem.substr(pidDot + 1, counterDot - pidDot - 1);
        const std::string counterText = stem.substr(counterDot + 1);
        auto allDigits = [](const std::string& t) {
            // At most 11 digits, so stol cannot overflow a 64-bit long.
            return !t.empty() && t.size() < 12 && t.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!allDigits(pidText) || !allDigits(counterText)) continue;
        const long pid = std::stol(pidText);
        // Another thread of this process may be writing that temporary now.
        if (pid == static_cast<long>(::getpid())) continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // does, but under another user.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        // A separate error code, since the loop stops once ec is set and one failed removal should
        // not end the sweep.
        std::error_code rmEc;
        if (fs::remove(it->path(), rmEc)) ++removed;
    }
    return removed;
}

}  // namespace Files

}  // namespace hb
