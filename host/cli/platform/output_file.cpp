#include "host/cli/platform/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/platform/files.h"

namespace {

std::string folderForMessage(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "the current folder" : "folder " + folder;
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target) {
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw CommandError(kExitOutput, "output " + target + " is a folder");
    // A device or a pipe would be replaced by a plain file, not written to.
    if (exists && !S_ISREG(st.st_mode))
        throw CommandError(kExitOutput, "output " + target + " is no regular file (a device or a pipe)");
    // Through a link: replace the file it leads to, and keep the link.
    if (exists) target_ = followLink(target);
    replacing_ = exists;

    temporary_ = folderOf(target_) + "." + baseName(target_) + ".part-";
    fd_ = createUniqueFile(&temporary_);
    if (fd_ < 0) {
        throw CommandError(kExitOutput, "cannot write to " + folderForMessage(target) + ": " + std::strerror(errno));
    }
    // Keep the permissions of a file being replaced.
    matchPermissions(fd_, exists ? &st : nullptr);
}

OutputFile::~OutputFile() {
    if (!committed_) discard();
}

std::FILE* OutputFile::stream() {
    if (!stream_ && fd_ >= 0) {
        stream_ = streamOnFile(fd_);
        if (!stream_) throw CommandError(kExitOutput, "cannot write " + temporary_ + ": " + std::strerror(errno));
    }
    return stream_;
}

void OutputFile::discard() {
    if (fd_ >= 0) closeDescriptor();
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int OutputFile::closeDescriptor() {
    int result;
    if (stream_) {
        result = std::fclose(stream_);
        stream_ = nullptr;
    } else {
        result = closeFile(fd_);
    }
    fd_ = -1;
    return result;
}

void OutputFile::commit() {
    int result = 0;
    if (stream_ && std::fflush(stream_) != 0) result = -1;
    // A file that replaces another goes to disk before the rename, so that a
    // crash cannot cost the old contents without the new being there.
    if (result == 0 && replacing_) result = syncFile(fd_);
    if (result == 0) result = closeDescriptor();
    if (result == 0) result = replaceFile(temporary_, target_);
    if (result != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        throw CommandError(kExitFailed, "cannot complete " + target_ + ": " + reason);
    }
    committed_ = true;
}

void checkNotSameFile(const std::string& input, const std::string& target) {
    if (sameFile(input, target)) {
        throw CommandError(kExitOutput, "output " + target + " is the same file as the input " + input +
                                            "; write to another file (the input must stay intact until the end)");
    }
}
