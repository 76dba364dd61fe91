/*
 * Finds programs and libraries beside the test program, runs them and reports how they ended. On
 * Windows a run is one blocking spawn that yields just the status. Elsewhere a forked child sends
 * its output to files and executes the program, while the parent waits and, for the run calls,
 * reads those files back. The start and wait calls are the same two halves offered separately, so
 * a test can act while the program runs.
 */
#include "tests/support/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

#if !defined(_WIN32)
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
#endif

}  // namespace

std::string siblingProgram(const std::string& name) {
#if defined(_WIN32)
    return programDirectory() + name + ".exe";
#else
    return programDirectory() + name;
#endif
}

std::string siblingLibrary(const std::string& name) {
#if defined(_WIN32)
    return programDirectory() + name + ".dll";
#else
    return programDirectory() + name + ".so";
#endif
}

#if defined(_WIN32)
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    // The C runtime joins the arguments into one command line: quote each.
    std::vector<std::string> quoted;
    quoted.push_back("\"" + program + "\"");
    for (const auto& arg : args) quoted.push_back("\"" + arg + "\"");
    std::vector<const char*> argv;
    // The pointers refer into quoted, which must not grow or change from here until the spawn
    // returns.
    for (const auto& arg : quoted) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    ProgramResult result;
    // A successful spawn does not reset errno, so an old value would make a program that returned
    // -1 look as if it had not started.
    errno = 0;
    result.status = static_cast<int>(_spawnv(_P_WAIT, program.c_str(), argv.data()));
    // A program that never ran says so, rather than passing for one that
    // ended with -1.
    if (result.status == -1 && errno != 0) result.err = "could not start " + program + ": " + std::strerror(errno);
    return result;
}
#else
namespace {

// Forks and returns the child's id to the parent. The child leaves through execv or _exit and so
// does not return into the test: 126 when its files cannot be opened, kUnreachable when the user
// cannot be changed or a path cannot be read, 127 when execv fails.
int startAs(bool unprivileged, const std::vector<std::string>& mustReach, const std::string& program,
            const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        // The output files are open already: the user may not reach them.
        if (unprivileged && geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            const uid_t nobody = 65534;
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0) _exit(kUnreachable);
            for (const auto& path : mustReach)
                if (access(path.c_str(), R_OK) != 0) _exit(kUnreachable);
        }
        // As a user's shell starts it, whatever the test ignores.
        signal(SIGPIPE, SIG_DFL);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached just when execv fails. _exit, unlike exit, does not flush stdio buffers or run
        // exit handlers that the child copied from the test.
        _exit(127);
    }
    return pid;
}

ProgramResult runAs(bool unprivileged, const std::vector<std::string>& mustReach, const std::string& program,
                    const std::vector<std::string>& args) {
    char outName[] = "/tmp/ambivell-test-out-XXXXXX";
    char errName[] = "/tmp/ambivell-test-err-XXXXXX";
    // mkstemp creates the files and writes their names into the arrays. The descriptors are not
    // needed, as the child opens the files again by name.
    const int outFd = mkstemp(outName), errFd = mkstemp(errName);
    close(outFd);
    close(errFd);
    ProgramResult result;
    // The wait comes before the files are read, so that what the program wrote up to its end is
    // there.
    result.status = waitProgram(startAs(unprivileged, mustReach, program, args, outName, errName));
    result.out = slurp(outName);
    result.err = slurp(errName);
    std::remove(outName);
    std::remove(errName);
    return result;
}

}  // namespace

int startProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outFile,
                 const std::string& errFile) {
    return startAs(false, {}, program, args, outFile, errFile);
}

int waitProgram(int pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The shell's convention: a program killed by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    return runAs(false, {}, program, args);
}

ProgramResult runProgramUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& mustReach) {
    std::vector<std::string> reach = mustReach;
    // The program has to be readable by that user too, or a private build folder would show up as
    // a failed start instead of kUnreachable.
    reach.push_back(program);
    return runAs(true, reach, program, args);
}
#endif
