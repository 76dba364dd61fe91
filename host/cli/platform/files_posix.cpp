/*
 * Maps the file operations onto POSIX calls, mostly one to one, with errno left as the call set
 * it. Files are handled as descriptors until streamOnFile wraps one in a stream; from then on
 * fclose closes the descriptor too, so closeFile must not follow.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/cli/platform/files.h"

// mkstemp overwrites the six X in place and opens the file in the same step, so no other process
// can take the name in between.
int createUniqueFile(std::string* path) {
    *path += "XXXXXX";
    return mkstemp(&(*path)[0]);
}

std::string followLink(const std::string& path) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::string target = path;
    // Given null, realpath allocates the result, which is freed here. For a link whose target is
    // missing it fails, and path itself is returned.
    if (char* real = realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

void matchPermissions(int fd, const struct stat* replaced) {
    // Not the private permissions of a temporary file.
    mode_t mode;
    if (replaced) {
        mode = replaced->st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) { /* the file still works with private permissions */
    }
}

std::FILE* streamOnFile(int fd) { return fdopen(fd, "wb"); }

int closeFile(int fd) { return close(fd); }

int syncFile(int fd) { return fsync(fd); }

int replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

long long seekTo(int fd, long long offset) { return lseek(fd, static_cast<off_t>(offset), SEEK_SET); }

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, p, size);
        // The handlers are installed without SA_RESTART, so a signal can end a write before any
        // byte went out; it is simply repeated.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool isTerminalStream(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

bool terminalSize(std::FILE* stream, int* columns, int* rows) {
    struct winsize size;
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    *columns = size.ws_col;
    *rows = size.ws_row;
    return true;
}

bool enableCursorMovement(std::FILE* stream) { return isTerminalStream(stream); }

std::string fileNameKey(const std::string& name) { return name; }
