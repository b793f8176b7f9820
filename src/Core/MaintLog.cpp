#include "Core/MaintLog.h"

#include "Core/Files/FileLayout.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

const char* const kMaintenanceLogName = "Maintenance.log";

namespace {

const char* severityLabel(int severity)
{
    switch (severity) {
    case Inform: return "Inform";
    case Warning: return "Warning";
    case Error: return "*Error";
    case Fatal: return "*FATAL ERROR";
    case Debug: return "++ DEBUG ++";
    default: return "*** Unknown Severity";
    }
}

// month/day/year hours:minutes:seconds, two digits each. The text of the
// last second is kept: lines come in bursts within one second.
std::string timeStamp()
{
    static std::time_t stampedAt = -1;
    static char text[32] = "";
    const std::time_t now = std::time(nullptr);
    if (now != stampedAt) {
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
        stampedAt = now;
    }
    return text;
}

void appendFormatted(std::string& line, const char* format, va_list args)
{
    char text[512];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        line.append(text, static_cast<std::size_t>(length));
    } else if (length > 0) {
        const std::size_t start = line.size();
        line.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&line[start], static_cast<std::size_t>(length) + 1, format, copy);
        line.resize(start + static_cast<std::size_t>(length));
    }
    va_end(copy);
}

std::map<std::string, std::unique_ptr<MaintLog>>& registry()
{
    // Leaked on purpose: logs outlive every static object that might write.
    static auto* logs = new std::map<std::string, std::unique_ptr<MaintLog>>;
    return *logs;
}

const int kStreamSeverities[] = {Inform, Warning, Error, Fatal, Debug};

} // namespace

MaintLog::MaintLog(const std::string& fileName) : fileName_(fileName)
{
    std::remove(fileName.c_str());
    for (int severity : kStreamSeverities) {
        auto buffer = boost::shared_ptr<zel::MaintLogStreamBuf<char>>(
            new zel::MaintLogStreamBuf<char>(*this, severity));
        streamBuffers_[severity] = buffer;
        streams_[severity] = boost::shared_ptr<std::ostream>(new std::ostream(buffer.get()));
    }
}

MaintLog& MaintLog::get(const std::string& fileName)
{
    auto& logs = registry();
    auto found = logs.find(fileName);
    if (found == logs.end())
        found = logs.emplace(fileName, std::unique_ptr<MaintLog>(new MaintLog(fileName))).first;
    return *found->second;
}

int MaintLog::write(int severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeV(severity, format, args);
    va_end(args);
    return severity;
}

int MaintLog::writeV(int severity, const char* format, va_list args)
{
    if ((severity & mask) == 0 && severity != Fatal)
        return severity;
    // Decoding threads log their refusals too; lines never interleave.
    static std::mutex* const writing = new std::mutex;
    std::lock_guard<std::mutex> oneAtATime(*writing);
    if (!file_)
        file_ = std::fopen(fileName_.c_str(), "w");

    // The line is made once and written whole: one write to the file, which
    // is flushed at once so that a crash keeps every line written before
    // it, and one to standard error, which has no buffer, when the terminal
    // is to show lines of this severity.
    std::string line = timeStamp();
    line += " - ";
    line += severityLabel(severity);
    line += ": ";
    appendFormatted(line, format, args);
    line += '\n';
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
    if ((severity & terminalMask) != 0 || severity == Fatal)
        std::fwrite(line.data(), 1, line.size(), stderr);

    if (severity == Fatal)
        std::exit(-1);
    return severity;
}

std::ostream* MaintLog::stream(int severity)
{
    auto found = streams_.find(severity);
    return found == streams_.end() ? nullptr : found->second.get();
}

void MaintLog::flush()
{
    if (file_)
        std::fflush(file_);
}

MaintLog& gameLog()
{
    return MaintLog::get(FileLayout::current().logFile());
}

int maintLog(int severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    gameLog().writeV(severity, format, args);
    va_end(args);
    return severity;
}

int maintLog(int severity, const std::string& text)
{
    return gameLog().write(severity, "%s", text.c_str());
}

std::string intToString(int value)
{
    return std::to_string(value);
}
