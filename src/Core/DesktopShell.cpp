#include "Core/DesktopShell.h"

#include "Core/MaintLog.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kHandler = "xdg-open";
const char* const kStartFailedFormat = "Unable to start %s for %s";
const int kExecFailedStatus = 127;

} // namespace

namespace zel {

bool openWithDesktop(const std::string& target)
{
    if (target.empty())
        return false;
    // Built before forking: between fork and exec the child of a process
    // with other threads may only make async-signal-safe calls.
    char* const arguments[] = {const_cast<char*>(kHandler), const_cast<char*>(target.c_str()),
                               nullptr};
    sigset_t unblocked;
    sigemptyset(&unblocked);

    // The intermediate child starts the handler and exits at once, so the
    // handler is adopted by init and never left behind as a zombie, and the
    // wait below returns immediately.
    const pid_t child = fork();
    if (child < 0) {
        maintLog(Warning, kStartFailedFormat, kHandler, target.c_str());
        return false;
    }
    if (child == 0) {
        const pid_t handler = fork();
        if (handler == 0) {
            sigprocmask(SIG_SETMASK, &unblocked, nullptr);
            execvp(kHandler, arguments);
            _exit(kExecFailedStatus);
        }
        _exit(handler < 0 ? kExecFailedStatus : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        maintLog(Warning, kStartFailedFormat, kHandler, target.c_str());
        return false;
    }
    return true;
}

} // namespace zel
