#include "Core/Loop/QuitRequest.h"

#include "Core/Loop/FrameWait.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignalNumber = 0;
volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t closing = 0;

const int kStopSignals[] = {SIGINT, SIGTERM};

extern "C" void stopOnSignal(int signalNumber)
{
    QuitRequest::requestStop(signalNumber);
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
