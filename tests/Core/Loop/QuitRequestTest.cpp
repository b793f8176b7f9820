/*
 * Checks two separate ways of ending the game. A window close request is held until the frame and
 * then told to the close listener, which decides what to do; a signal sets a stop that ends
 * running loops by itself. The tests send real signals to their own process and read the installed
 * handlers back with sigaction. The stop state and the handlers belong to the whole process, so
 * tests that repeat a case clear the one and install the other anew each round.
 */
#include "Core/Loop/QuitRequest.h"

#include "Core/Loop/CloseListener.h"
#include "Core/Loop/ZK_Game.h"
#include "GameFixture.h"
#include "UI/DialogBox.h"
#include "DialogRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

using testing_support::GameFixture;

namespace {

class QuitRequestTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Comes after the base SetUp, so that nothing done there to the signal handlers can
        // replace these.
        QuitRequest::installSignalHandlers();
    }
};

/// Counts the close requests it is told about.
class CloseCounter : public CloseListener {
public:
    void closeRequested() override { ++requests; }
    int requests = 0;
};

void pushQuitEvent()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

TEST_F(QuitRequestTest, TheWindowsCloseRequestReachesTheCloseListenerOnceAfterTheFrame)
{
    CloseCounter counter;
    game->closeListener = &counter;
    game->update();
    EXPECT_EQ(counter.requests, 0);

    pushQuitEvent();
    pushQuitEvent();
    game->update();
    EXPECT_EQ(counter.requests, 1) << "two requests before one frame ask once";
    game->update();
    EXPECT_EQ(counter.requests, 1);
    EXPECT_FALSE(QuitRequest::stopRequested()) << "closing asks; it does not stop";

    game->closeListener = nullptr;
    pushQuitEvent();
    game->update();
    game->closeListener = &counter;
    // A listener is set again, but the request from the frame before was not kept for it, so the
    // count stays at 1.
    game->update();
    EXPECT_EQ(counter.requests, 1) << "without a listener the request is dropped";
}

TEST_F(QuitRequestTest, SignalsRequestAStopThatEndsAModalLoop)
{
    struct Case {
        int signalNumber;
    };
    for (const Case& c : {Case{SIGTERM}, Case{SIGHUP}, Case{SIGINT}}) {
        SCOPED_TRACE(c.signalNumber);
        // Both calls are needed in each round: the first stop would keep its signal number, and a
        // handler that has caught its signal is no longer installed.
        QuitRequest::clear();
        QuitRequest::installSignalHandlers();
        ASSERT_EQ(raise(c.signalNumber), 0);
        EXPECT_TRUE(QuitRequest::stopRequested());
        EXPECT_EQ(QuitRequest::stopSignal(), c.signalNumber);

        DialogBox dialog;
        EXPECT_EQ(testing_support::runDialogScreen(dialog), DialogBox::kNoResult) << "the loop runs no frame";
        EXPECT_TRUE(ui().modals().empty());
    }
    // SIGINT from the last round is still recorded, and this later request does not overwrite it.
    QuitRequest::requestStop(0);
    EXPECT_EQ(QuitRequest::stopSignal(), SIGINT) << "the first request names the stop";
}

TEST_F(QuitRequestTest, TheHandlersInterruptAWaitAndASecondSignalIsNotCaught)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        QuitRequest::clear();
        QuitRequest::installSignalHandlers();
        struct sigaction installed {};
        ASSERT_EQ(sigaction(signalNumber, nullptr, &installed), 0);
        EXPECT_EQ(installed.sa_flags & SA_RESTART, 0);
        EXPECT_NE(installed.sa_flags & SA_RESETHAND, 0);

        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        // The signal is aimed at this thread, since one delivered to the sender would not
        // interrupt the poll. The 50 ms pause gives the poll time to start, and nothing is ever
        // written to the pipe, so only the signal or the timeout can end it.
        const pthread_t waiter = pthread_self();
        std::thread sender([waiter, signalNumber] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pthread_kill(waiter, signalNumber);
        });
        pollfd readable{channel[0], POLLIN, 0};
        const int result = poll(&readable, 1, 20000);
        // Saved at once, because join and close may change errno.
        const int error = errno;
        sender.join();
        close(channel[0]);
        close(channel[1]);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, EINTR) << "the signal ends the wait, not its timeout";
        EXPECT_TRUE(QuitRequest::stopRequested());
        EXPECT_EQ(QuitRequest::stopSignal(), signalNumber);

        // SA_RESETHAND puts the default action back on delivery, so the handler read here differs
        // from the one read above.
        ASSERT_EQ(sigaction(signalNumber, nullptr, &installed), 0);
        EXPECT_EQ(installed.sa_handler, SIG_DFL) << "a second signal of the kind ends the process";
    }
}

// Its body does not matter: it only has to be a handler other than the default.
extern "C" void someoneElsesHandler(int)
{
}

TEST_F(QuitRequestTest, APipeSignalDoesNothingAndAWriteToAClosedPipeFails)
{
    ASSERT_EQ(raise(SIGPIPE), 0) << "the process goes on";
    EXPECT_FALSE(QuitRequest::stopRequested());

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // With no reader left, the write raises SIGPIPE and, as the process survives that, returns -1
    // with EPIPE.
    close(channel[0]);
    const char byte = 'x';
    const ssize_t written = write(channel[1], &byte, 1);
    const int error = errno;
    close(channel[1]);
    EXPECT_EQ(written, -1);
    EXPECT_EQ(error, EPIPE);
    EXPECT_FALSE(QuitRequest::stopRequested());

    struct sigaction installed {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &installed), 0);
    EXPECT_NE(installed.sa_handler, SIG_IGN) << "a program started from the game gets the default back at exec";
    EXPECT_NE(installed.sa_handler, SIG_DFL);
}

TEST_F(QuitRequestTest, TheQuitSignalKeepsItsDefaultCoreDump)
{
    // SDL_Init's parachute, or any other handler, is put back to the default.
    struct sigaction other {};
    other.sa_handler = someoneElsesHandler;
    sigemptyset(&other.sa_mask);
    ASSERT_EQ(sigaction(SIGQUIT, &other, nullptr), 0);
    QuitRequest::installSignalHandlers();
    struct sigaction installed {};
    ASSERT_EQ(sigaction(SIGQUIT, nullptr, &installed), 0);
    EXPECT_EQ(installed.sa_handler, SIG_DFL);
}

} // namespace
