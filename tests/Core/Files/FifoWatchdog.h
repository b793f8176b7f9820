#pragma once

#include <condition_variable>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

/// Makes a FIFO at path (no writer ever comes) and guards the test that
/// reads near it: should the test still be running at the deadline, the
/// watchdog opens the FIFO for writing and closes it again, which lets a
/// reader stuck in open() go on to an empty read. A regression then fails
/// (rescued() is true) instead of hanging the suite.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const std::string& path, std::chrono::seconds deadline = std::chrono::seconds(60))
        : path_(path), made_(::mkfifo(path.c_str(), 0644) == 0)
    {
        thread_ = std::thread([this, deadline] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (finished_.wait_for(lock, deadline, [this] { return done_; }))
                return;
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        });
    }

    ~FifoWatchdog() { stop(); }

    /// Ends the watch; true when a reader had to be let go.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

    bool made() const { return made_; }

    /// True while some reader holds the FIFO open: opening it for writing
    /// without blocking succeeds only then.
    bool heldOpenByAReader() const
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

private:
    std::string path_;
    bool made_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

} // namespace testing_support
