// Writing maintenance log lines: every report of the game goes through it,
// and each line reaches the file and standard error. Standard error goes to
// a file during the run, as it does when the game runs under a process
// manager; the figure is lines per second (items_per_second).

#include "Core/MaintLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kLogName = "bench-maintenance.log";
const char* const kStandardErrorFile = "bench-stderr.txt";

/// Sends standard error to a file for the lifetime of the object.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const char* path)
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0) {
            dup2(file, STDERR_FILENO);
            close(file);
        }
    }
    ~StandardErrorToFile()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int saved_ = -1;
};

void logLines(benchmark::State& state)
{
    MaintLog& log = MaintLog::get(kLogName);
    log.mask = Inform | Warning | Error | Fatal;
    {
        StandardErrorToFile redirect(kStandardErrorFile);
        int line = 0;
        for (auto _ : state)
            log.write(Inform, "Loaded: pak%d.package with %d entries", line++ % 9 + 1, 412);
    }
    state.SetItemsProcessed(state.iterations());
    std::remove(kStandardErrorFile);
    std::remove(kLogName);
}
BENCHMARK(logLines);

} // namespace
