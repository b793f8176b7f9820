/*
 * Runs an Xvfb child process whose life is tied to the object. start() forks it, lets it inherit
 * the write end of a pipe and blocks until the server reports its display number there; stop()
 * ends and reaps it, and is also called by the destructor and before each new start.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

const char* const kServerProgram = "Xvfb";
const int kStartTimeoutMilliseconds = 30000;
} // namespace

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(int width, int height, const std::string& logPath)
{
    stop();
    error_.clear();
    int channel[2];
    if (pipe(channel) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Everything the child needs is prepared before fork.
    const std::string readyFd = std::to_string(channel[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The originals of both files close at exec, while their copies on the standard descriptors
    // stay open. The pipe has no such flag, as the server must inherit its write end.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_ = fork();
    if (pid_ == 0) {
        close(channel[0]);
        if (nothing >= 0)
            dup2(nothing, STDIN_FILENO);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        execlp(kServerProgram, kServerProgram, "-displayfd", readyFd.c_str(), "-screen", "0",
               screen.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when the program cannot be run; _exit skips the exit handlers and buffered
        // output copied from the parent.
        _exit(127);
    }
    // While the parent held this end, the read below would not see end of file when the server
    // dies before answering.
    close(channel[1]);
    if (log >= 0)
        close(log);
    if (nothing >= 0)
        close(nothing);
    if (pid_ < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(channel[0]);
        return false;
    }

    // Without a display number the server takes the first free one and
    // writes it, with a newline, once it accepts clients.
    std::string reply;
    pollfd ready = {channel[0], POLLIN, 0};
    while (reply.empty() || reply.back() != '\n') {
        if (poll(&ready, 1, kStartTimeoutMilliseconds) <= 0)
            break;
        char c;
        if (read(channel[0], &c, 1) != 1)
            break;
        reply += c;
    }
    close(channel[0]);
    // The shortest valid reply is one digit and a newline: "3\n" gives ":3".
    if (reply.size() < 2 || reply.back() != '\n') {
        error_ = std::string(kServerProgram) + " did not start; see " + logPath;
        stop();
        return false;
    }
    reply.pop_back();
    display_ = ":" + reply;
    return true;
}

void XvfbServer::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        // A signal can interrupt the wait; repeating it gets the child reaped.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    display_.clear();
}

} // namespace testing_support
