#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

/// Severities of a log message; each is one bit of MaintLog::mask.
enum Severity {
    Inform = 1,
    Warning = 2,
    Error = 4,
    Fatal = 8,
    Debug = 16,
};

class MaintLog;

namespace zel {

/// Stream buffer without a put area: every character reaches overflow, which
/// collects a line and hands it to the owning log when the newline arrives.
template <class CharT, class Traits = std::char_traits<CharT>>
class MaintLogStreamBuf : public std::basic_streambuf<CharT, Traits> {
public:
    MaintLogStreamBuf(MaintLog& log, int severity) : log_(log), severity_(severity) {}

protected:
    typename Traits::int_type overflow(typename Traits::int_type c) override;

private:
    std::vector<CharT> line_;
    MaintLog& log_;
    int severity_;
};

} // namespace zel

/// One log file. Logs live in a process-wide registry keyed by file name and
/// are never closed. Every line reaches the file as it is written, so a
/// crash or a kill keeps all lines written before it.
class MaintLog {
public:
    /// Returns the log for fileName, creating it on first request. Creation
    /// deletes any file of that name left by an earlier run.
    static MaintLog& get(const std::string& fileName);

    /// Writes one line if severity shares a bit with the mask (Fatal always)
    /// to the file, and also to standard error when it shares a bit with
    /// terminalMask (Fatal always). A Fatal line ends the process with
    /// status -1. Returns severity.
    int write(int severity, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int writeV(int severity, const char* format, va_list args);

    /// The output stream for one of the five severities: every completed line
    /// becomes one message, taken literally. Null for any other value.
    std::ostream* stream(int severity);

    void flush();

    const std::string& fileName() const { return fileName_; }

    /// Severities that are written; Error | Fatal when the log is created.
    int mask = Error | Fatal;
    /// Of the lines written, the severities that standard error shows too:
    /// Warning and above, so a terminal stays quiet on a normal run while
    /// the file keeps everything. kEverySeverity shows every line.
    int terminalMask = Warning | Error | Fatal;
    static constexpr int kEverySeverity = ~0;

private:
    explicit MaintLog(const std::string& fileName);

    std::FILE* file_ = nullptr;
    std::string fileName_;
    std::map<int, boost::shared_ptr<zel::MaintLogStreamBuf<char>>> streamBuffers_;
    std::map<int, boost::shared_ptr<std::ostream>> streams_;
};

/// The game's own log, "Maintenance.log" at the place the file layout gives
/// it (FileLayout::logFile).
MaintLog& gameLog();

/// Writes a printf-style message to the game's log.
int maintLog(int severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Writes text verbatim to the game's log; it is never read as a format.
int maintLog(int severity, const std::string& text);

/// The decimal text of value, as "%d" prints it.
std::string intToString(int value);

extern const char* const kMaintenanceLogName;

namespace zel {

template <class CharT, class Traits>
typename Traits::int_type MaintLogStreamBuf<CharT, Traits>::overflow(typename Traits::int_type c)
{
    if (Traits::eq_int_type(c, Traits::eof()))
        return Traits::not_eof(c);
    if (log_.mask == 0 || severity_ == 0)
        return Traits::not_eof(c);
    CharT ch = Traits::to_char_type(c);
    if (ch == CharT('\n')) {
        std::string text(line_.begin(), line_.end());
        line_.clear();
        log_.write(severity_, "%s", text.c_str());
    } else {
        line_.push_back(ch);
    }
    return Traits::not_eof(c);
}

} // namespace zel
