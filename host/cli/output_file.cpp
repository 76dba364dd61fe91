/*
 * Writes an output file under a temporary name beside its target and gives it the target's name
 * once it is complete. The constructor checks the target and creates the temporary file, stream()
 * hands out a C stream over its descriptor, and commit() flushes, closes and renames. Until
 * commit() has succeeded, the destructor removes the temporary file, so an exception on the way
 * leaves the old target as it was. A separate check refuses an output that is the same file as the
 * input.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "command_error.h"

namespace {

// Keeps the trailing separator, so that a name can be appended directly: "out/a.wav" gives "out/",
// and "a.wav" gives an empty string, meaning the current folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderForMessage(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "the current folder" : "folder " + folder;
}

#if defined(_WIN32)
// _O_EXCL makes the open fail when the name is taken, so an existing file is never reused. Only
// that failure leads to another attempt with a new number; any other one returns at once with
// errno set for the caller's message.
int createTemporary(std::string* path) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = *path + std::to_string(_getpid()) + "-" +
                                      std::to_string(GetTickCount() + attempt) + ".tmp";
        const int fd = _open(candidate.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) {
            *path = candidate;
            return fd;
        }
    }
    return -1;
}
#else
int createTemporary(std::string* path) {
    *path += "XXXXXX";
    // mkstemp writes the chosen letters over the six X's in place, so it needs the string's own
    // buffer, and path then holds the real name.
    return mkstemp(&(*path)[0]);
}
#endif

}  // namespace

// Creating the temporary file is the last step that can throw. This matters because the destructor
// does not run for an object whose constructor threw, so a later throw would leave the file
// behind.
OutputFile::OutputFile(const std::string& target) : target_(target) {
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw CommandError(kExitOutput, "output " + target + " is a folder");
    // A device or a pipe would be replaced by a plain file, not written to.
    if (exists && !S_ISREG(st.st_mode))
        throw CommandError(kExitOutput, "output " + target + " is no regular file (a device or a pipe)");
#if !defined(_WIN32)
    // Through a link: replace the file it leads to, and keep the link.
    struct stat link;
    if (exists && lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Given a null buffer, realpath allocates the result with malloc, hence the free below.
        if (char* real = realpath(target.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
#endif
    // Remembered for commit(), which forces the data to disk only when old contents are at stake.
    replacing_ = exists;

    // In the target's own folder, because a rename cannot cross file systems. For "out/a.wav" the
    // name starts with "out/.a.wav.part-".
    temporary_ = folderOf(target_) + "." + baseName(target_) + ".part-";
    fd_ = createTemporary(&temporary_);
    if (fd_ < 0) {
        throw CommandError(kExitOutput, "cannot write to " + folderForMessage(target) + ": " + std::strerror(errno));
    }
#if !defined(_WIN32)
    // Keep the permissions of a file being replaced; new files get the usual
    // ones, not the private ones of a temporary file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting another, so it is put back at once. A mask of 022
        // gives new files 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) { /* the file still works with private permissions */ }
#endif
}

OutputFile::~OutputFile() {
    if (!committed_) discard();
}

// The stream is made on the first call and the same one is returned later. It takes over the
// descriptor: from then on fclose closes both.
std::FILE* OutputFile::stream() {
    if (!stream_ && fd_ >= 0) {
#if defined(_WIN32)
        stream_ = _fdopen(fd_, "wb");
#else
        stream_ = fdopen(fd_, "wb");
#endif
        if (!stream_) throw CommandError(kExitOutput, "cannot write " + temporary_ + ": " + std::strerror(errno));
    }
    return stream_;
}

// May run twice: a failed commit() calls it, and then the destructor does, since committed_ is
// still false. Resetting stream_ and fd_ keeps the second run from closing anything again.
void OutputFile::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        fd_ = -1;
    }
    if (fd_ >= 0) {
#if defined(_WIN32)
        _close(fd_);
#else
        close(fd_);
#endif
        fd_ = -1;
    }
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

// Closes through the stream if there is one, as that also closes the descriptor. The result
// counts, since a delayed write error may show up only here. fd_ is reset even on failure, so that
// discard() does not close it again.
int OutputFile::closeDescriptor() {
    int result;
    if (stream_) {
        result = std::fclose(stream_);
        stream_ = nullptr;
    } else {
#if defined(_WIN32)
        result = _close(fd_);
#else
        result = close(fd_);
#endif
    }
    fd_ = -1;
    return result;
}

// Each step runs only if the ones before it succeeded, so the target is replaced last and only by
// a file that was written and closed without error.
void OutputFile::commit() {
    int result = 0;
    // Moves the C library's buffer to the system first; syncing the descriptor would miss data
    // still held in the stream.
    if (stream_ && std::fflush(stream_) != 0) result = -1;
#if defined(_WIN32)
    if (result == 0 && replacing_) result = _commit(fd_);
    if (result == 0) result = closeDescriptor();
    // This call reports through GetLastError and not errno, so errno is set by hand for the
    // message below.
    if (result == 0 && !MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        errno = EACCES;
        result = -1;
    }
#else
    // A file that replaces another goes to disk before the rename, so that a
    // crash cannot cost the old contents without the new being there.
    if (result == 0 && replacing_) result = fsync(fd_);
    if (result == 0) result = closeDescriptor();
    if (result == 0) result = std::rename(temporary_.c_str(), target_.c_str());
#endif
    if (result != 0) {
        // Taken before discard(), whose own calls may change errno.
        const std::string reason = std::strerror(errno);
        discard();
        throw CommandError(kExitFailed, "cannot complete " + target_ + ": " + reason);
    }
    // From here on the destructor leaves the files alone.
    committed_ = true;
}

// Compares the files' identities and not their paths, so "a.wav", "./a.wav" and a link to it all
// count as the same. If either file cannot be looked up, as with a target that does not exist yet,
// the check passes.
void checkNotSameFile(const std::string& input, const std::string& target) {
#if defined(_WIN32)
    auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
        // Asks for no read or write access and shares everything, so a file in use elsewhere can
        // still be identified. The backup flag lets folders be opened too.
        HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        const bool ok = GetFileInformationByHandle(handle, info) != 0;
        CloseHandle(handle);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION a, b;
    const bool same = identify(input, &a) && identify(target, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
#else
    struct stat a, b;
    const bool same = stat(input.c_str(), &a) == 0 && stat(target.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                      a.st_ino == b.st_ino;
#endif
    if (same) {
        throw CommandError(kExitOutput, "output " + target + " is the same file as the input " + input +
                                            "; write to another file (the input must stay intact until the end)");
    }
}
