/*
 * Does the file operations through the C runtime's descriptors, and through Win32 where replacing,
 * identifying or console modes need it. Win32 calls do not set errno, so replaceFile sets it
 * itself. A descriptor opened here has to be closed before its file is renamed, since the runtime
 * opens files without sharing deletion.
 */
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>

#include "host/cli/platform/files.h"

// Process number and tick count make a clash unlikely, and _O_EXCL settles one that still happens:
// "out" becomes something like "out12-5000.tmp".
int createUniqueFile(std::string* path) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            *path + std::to_string(_getpid()) + "-" + std::to_string(GetTickCount() + attempt) + ".tmp";
        const int fd = _open(candidate.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
        // Only a name already taken is worth another try. Other errors return at once as -1, with
        // *path already set to the name that failed.
        if (fd >= 0 || errno != EEXIST) {
            *path = candidate;
            return fd;
        }
    }
    return -1;
}

// Links are rare on Windows and renaming onto one replaces the link itself,
// as other Windows programs do.
std::string followLink(const std::string& path) { return path; }

// A new file inherits its folder's permissions.
void matchPermissions(int, const struct stat*) {}

std::FILE* streamOnFile(int fd) { return _fdopen(fd, "wb"); }

int closeFile(int fd) { return _close(fd); }

int syncFile(int fd) { return _commit(fd); }

int replaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    // One code for whatever stopped the move, so that callers can rely on errno.
    errno = EACCES;
    return -1;
}

namespace {

bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    // Access 0 is enough to query a file, and full sharing lets one that is open elsewhere be
    // identified. The backup flag makes folders open as well.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(handle, info) != 0;
    CloseHandle(handle);
    return ok;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    // A file index is unique only within its volume, hence the serial number too.
    return identify(a, &first) && identify(b, &second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

long long seekTo(int fd, long long offset) { return _lseeki64(fd, offset, SEEK_SET); }

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // _write takes an int count.
        const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
        // 2.5 GiB goes out as two chunks of 1 GiB and one of half that; a short write just moves p
        // on.
        const int written = _write(fd, p, static_cast<unsigned>(chunk));
        if (written <= 0) return false;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool isTerminalStream(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

namespace {

HANDLE consoleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

}  // namespace

// The window's edges are inclusive, hence the + 1: columns 0 to 79 make 80. A redirected stream
// has no console buffer and gives false.
bool terminalSize(std::FILE* stream, int* columns, int* rows) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(consoleOf(stream), &info)) return false;
    *columns = info.srWindow.Right - info.srWindow.Left + 1;
    *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

bool enableCursorMovement(std::FILE* stream) {
    // The console's terminal mode, Windows 10 on.
    const DWORD terminalMode = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    DWORD mode = 0;
    if (!GetConsoleMode(consoleOf(stream), &mode)) return false;
    // Adds the one bit to the mode found, so the console's other settings stay.
    return (mode & terminalMode) || SetConsoleMode(consoleOf(stream), mode | terminalMode);
}

// Folds A to Z alone: "Mix.WAV" and "mix.wav" share a key.
std::string fileNameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}
