// The few file operations that Windows and POSIX systems do differently.
// Failures return -1 (or null, or false) with errno set.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <string>

// Creates a new file whose name starts with *path and makes it unique, open
// for reading and writing; *path becomes its name.
int createUniqueFile(std::string* path);
// The file that path leads to when it is a symbolic link, else path.
std::string followLink(const std::string& path);
// Gives a new file the permissions of the file it replaces (replaced), or
// the usual ones of a new file (replaced null).
void matchPermissions(int fd, const struct stat* replaced);
std::FILE* streamOnFile(int fd);
int closeFile(int fd);
// Puts the file's contents on the disk.
int syncFile(int fd);
// Renames from onto to, replacing to if it exists.
int replaceFile(const std::string& from, const std::string& to);
// Whether both names lead to one file (links included); false when either
// is missing.
bool sameFile(const std::string& a, const std::string& b);
// Moves the file position to offset from the start; -1 on failure.
long long seekTo(int fd, long long offset);
// Writes all of data, continuing after short writes.
bool writeAll(int fd, const void* data, size_t size);
bool isTerminalStream(std::FILE* stream);
// The size of the terminal the stream shows on, in characters; false when
// unknown.
bool terminalSize(std::FILE* stream, int* columns, int* rows);
// Whether the terminal takes cursor movements (Windows: turned on if it can).
bool enableCursorMovement(std::FILE* stream);
// A file name as the file system compares names: case-blind on Windows.
std::string fileNameKey(const std::string& name);
