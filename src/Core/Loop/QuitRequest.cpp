#include "Core/Loop/QuitRequest.h"

#include "Core/Loop/FrameWait.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignalNumber = 0;
volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t closing = 0;

// SIGHUP comes when the terminal goes away or at a logout: the game in
// progress is kept as for SIGTERM.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void stopOnSignal(int signalNumber)
{
    QuitRequest::requestStop(signalNumber);
}

extern "C" void ignoreSignal(int)
{
}

} // namespace

namespace QuitRequest {

void installSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = stopOnSignal;
    sigemptyset(&action.sa_mask);
    // A second signal of the same kind ends the process at once, as usual.
    action.sa_flags = SA_RESETHAND;
    for (int signalNumber : kStopSignals)
        sigaction(signalNumber, &action, nullptr);
    // A write to a closed pipe or socket (the log's echo on a standard error
    // whose reader has gone) fails with EPIPE instead of ending the process.
    // A handler that does nothing, not SIG_IGN: programs the game starts
    // (a link's browser) get the default back at exec.
    struct sigaction ignore {};
    ignore.sa_handler = ignoreSignal;
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &ignore, nullptr);
    // SDL_Init's parachute catches SIGQUIT; it keeps its default, a core
    // dump, for whoever asks for one.
    std::signal(SIGQUIT, SIG_DFL);
}

void requestStop(int signalNumber)
{
    if (!stopping)
        stopSignalNumber = signalNumber;
    stopping = 1;
    // The signal may reach another thread than the one waiting for frames.
    FrameWait::wake();
}

bool stopRequested()
{
    return stopping != 0;
}

int stopSignal()
{
    return stopSignalNumber;
}

void requestClose()
{
    closing = 1;
    FrameWait::wake();
}

bool takeCloseRequest()
{
    if (!closing)
        return false;
    closing = 0;
    return true;
}

void clear()
{
    stopping = 0;
    stopSignalNumber = 0;
    closing = 0;
}

} // namespace QuitRequest
