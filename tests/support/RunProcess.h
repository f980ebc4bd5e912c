#pragma once
// Runs the real scour executable (or any command) and collects its exit code and output.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sets an environment variable (null: unsets it) for a scope, for the processes started inside it; the
// value before comes back at the end.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (before)
            ::setenv(name.c_str(), before->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name;
    std::optional<std::string> before;
};

// Runs the program with the arguments (each quoted for the shell).
inline ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    static int counter = 0;
    const auto base = std::filesystem::temp_directory_path() /
                      ("scour-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::string cmd = Quote(program);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(base.string() + ".out") + " 2>" + Quote(base.string() + ".err") + " </dev/null";
    const int status = std::system(cmd.c_str());
    ProcessResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(base.string() + ".out");
    r.err = ReadAll(base.string() + ".err");
    std::filesystem::remove(base.string() + ".out");
    std::filesystem::remove(base.string() + ".err");
    return r;
}

// Runs SCOUR_BINARY with the arguments.
inline ProcessResult RunScour(const std::vector<std::string>& args) {
    return RunProgram(SCOUR_BINARY, args);
}

// SCOUR_BINARY running in the background, for tests that signal it. Its standard output and error go
// to files; standard input is /dev/null. A process still running at destruction is killed.
class RunningScour {
  public:
    explicit RunningScour(const std::vector<std::string>& args) {
        static int counter = 0;
        base = (std::filesystem::temp_directory_path() /
                ("scour-bg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        // Everything the child needs is made before fork: between fork and exec it only calls
        // async-signal-safe functions.
        std::vector<std::string> argv{SCOUR_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        const std::string outFile = base + ".out", errFile = base + ".err";
        pid = ::fork();
        if (pid == 0) {
            // The test runner may have ignored or blocked these; the game starts as from a shell.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0) ::_exit(126);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    ~RunningScour() {
        if (pid > 0 && !finished) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove(base + ".out");
        std::filesystem::remove(base + ".err");
    }
    RunningScour(const RunningScour&) = delete;
    RunningScour& operator=(const RunningScour&) = delete;

    bool Started() const { return pid > 0; }
    std::string Err() const { return ReadAll(base + ".err"); }

    // True once standard error holds the text; false if the process ended or time ran out first.
    bool WaitForErr(const std::string& text, std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (Err().find(text) != std::string::npos) return true;
            if (!finished && ::waitpid(pid, &status, WNOHANG) == pid) finished = true;
            if (finished) return Err().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void Signal(int signal) const { ::kill(pid, signal); }

    // Waits for the end (killing the process after the timeout). exitCode is -1 unless it exited by
    // itself; `signalled` is true when a signal ended it.
    ProcessResult Finish(std::chrono::milliseconds timeout, bool* signalled = nullptr) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!finished && std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                finished = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!finished) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            finished = true;
            status = -1;
        }
        ProcessResult r;
        r.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (signalled) *signalled = status != -1 && WIFSIGNALED(status);
        r.out = ReadAll(base + ".out");
        r.err = ReadAll(base + ".err");
        return r;
    }

  private:
    std::string base;
    pid_t pid = -1;
    int status = 0;
    bool finished = false;
};

}  // namespace testing_support
