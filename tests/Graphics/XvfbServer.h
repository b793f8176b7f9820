#pragma once

#include <string>

#include <sys/types.h>

namespace testing_support {

/// A private X server (Xvfb, software rendering with GLX) for tests that need
/// a real window, such as an OpenGL context. Each server takes the first
/// free display number, so parallel test processes never share one.
class XvfbServer {
public:
    XvfbServer() = default;
    /// Stops the server if it still runs.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// Starts the server with one screen of the given size and 24-bit
    /// colour and waits until it accepts clients. False when it does not
    /// come up; error() then says why. The server's output goes to logPath.
    /// It does not reset when its last client leaves (a reset would turn
    /// the next client away for a moment).
    bool start(int width, int height, const std::string& logPath = "xvfb.log");
    void stop();

    /// The DISPLAY value of the running server, e.g. ":3".
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

} // namespace testing_support
