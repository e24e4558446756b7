// The real windcharge executable in a child process, its standard output and error going to
// files, with the environment of the test plus a few variables (TZ for the clock tests).
// For tests that need the process itself: to kill it, or to run it under another time zone;
// RunWindcharge for a run to its end and what it printed.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempFolder.h"

extern char** environ;

namespace testing_support {

class ChildProcess {
public:
    // Starts `program args...`; `env` entries (NAME=VALUE) replace the test's own of that name.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& outFile,
                 const std::string& errFile, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envp = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& given : env) replaced = replaced || given.substr(0, given.find('=')) == name;
            if (!replaced) envp.push_back(entry);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error =
            posix_spawn(&_pid, program.c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) throw std::runtime_error(program + ": " + std::strerror(error));
    }
    ~ChildProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True while the process runs; once it has ended, Status() holds its wait status.
    bool Running() {
        if (_pid <= 0) return false;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) != _pid) return true;
        _status = status;
        _pid = -1;
        return false;
    }
    void Kill() {
        if (_pid > 0) ::kill(_pid, SIGKILL);
        Wait();
    }
    // Sends `signal` and returns at once.
    void Signal(int signal) {
        if (_pid > 0) ::kill(_pid, signal);
    }
    // Waits for the end; the wait status.
    int Wait() {
        if (_pid > 0) {
            while (::waitpid(_pid, &_status, 0) < 0 && errno == EINTR) {
            }
            _pid = -1;
        }
        return _status;
    }
    int Status() const { return _status; }
    bool KilledBySigkill() const { return WIFSIGNALED(_status) && WTERMSIG(_status) == SIGKILL; }
    // The exit code, or -1 if it did not exit by itself.
    int ExitCode() const { return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1; }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        pointers.reserve(strings.size() + 1);
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    pid_t _pid = -1;
    int _status = 0;
};

// How a command ended and what it printed.
struct Outcome {
    int status;  // the exit code, -1 if it did not exit by itself
    std::string out;
    std::string err;
};

// Runs the real executable with `args` to its end, offscreen should it open a window.
inline Outcome RunWindcharge(const std::vector<std::string>& args) {
    TempFolder output;
    ChildProcess child(WC_EXECUTABLE, args, output.File("out"), output.File("err"), {"SDL_VIDEODRIVER=offscreen"});
    child.Wait();
    return {child.ExitCode(), ReadFile(output.File("out")), ReadFile(output.File("err"))};
}

}  // namespace testing_support
