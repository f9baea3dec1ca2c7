#pragma once
// Runs the real rally program as a child process, its standard output and errors in files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// The exit code of `rally args...`, or -1 when it did not exit normally (a signal).
inline int RunRally(std::vector<std::string> args, const std::filesystem::path& out, const std::filesystem::path& err) {
    args.insert(args.begin(), RALLY_EXE);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(RALLY_EXE, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A test of runs of the program in a folder of its own under the temporary directory, named
/// after `prefix` and the process; kept when the test failed, so its files can be looked at.
class RallyRunTest : public ::testing::Test {
protected:
    explicit RallyRunTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;

private:
    std::string prefix_;
};
