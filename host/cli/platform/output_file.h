// A file that appears under its name only when complete: everything is
// written to a temporary file in the same folder, which replaces the target
// in one rename on commit and is removed if the command ends any other way.
#pragma once

#include <cstdio>
#include <string>

class OutputFile {
public:
    // Creates the temporary file. Throws CommandError (output) when the
    // target is a folder or its folder cannot be written.
    explicit OutputFile(const std::string& target);
    // Removes the temporary file unless committed.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    // A stdio stream on the temporary file, owned by this object.
    std::FILE* stream();
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Flushes, closes and renames onto the target. Throws CommandError
    // (failed) if any of that fails; the target is then untouched.
    void commit();

private:
    void discard();
    int closeDescriptor();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    bool replacing_ = false;
};

// Throws CommandError (output) when target names the same file as input,
// under any name (links included).
void checkNotSameFile(const std::string& input, const std::string& target);
