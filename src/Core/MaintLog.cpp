#include "Core/MaintLog.h"

#include <cstdlib>
#include <ctime>
#include <memory>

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

// month/day/year hours:minutes:seconds, two digits each.
std::string timeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
    return text;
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
    if (!file_)
        file_ = std::fopen(fileName_.c_str(), "w");

    std::string stamp = timeStamp();
    const char* label = severityLabel(severity);
    va_list copy;
    va_copy(copy, args);
    if (file_) {
        std::fprintf(file_, "%s - %s: ", stamp.c_str(), label);
        std::vfprintf(file_, format, args);
        std::fputc('\n', file_);
    }
    std::fprintf(stderr, "%s - %s: ", stamp.c_str(), label);
    std::vfprintf(stderr, format, copy);
    std::fputc('\n', stderr);
    va_end(copy);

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

int maintLog(int severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    MaintLog::get(kMaintenanceLogName).writeV(severity, format, args);
    va_end(args);
    return severity;
}

int maintLog(int severity, const std::string& text)
{
    return MaintLog::get(kMaintenanceLogName).write(severity, "%s", text.c_str());
}

std::string intToString(int value)
{
    return std::to_string(value);
}
