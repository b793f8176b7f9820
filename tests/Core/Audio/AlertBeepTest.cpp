/*
 * Checks that alertBeep calls the installed sink once per alert, leaves it alone after a null sink
 * is set, and writes nothing to standard error when that is a file.
 */
#include "Core/Audio/AlertBeep.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using testing_support::readFile;

namespace {

int alerts = 0;
void countAlert()
{
    ++alerts;
}

TEST(AlertBeepTest, TheSinkHearsEachAlertUntilItIsTakenAway)
{
    alerts = 0;
    zel::setAlertSink(&countAlert);
    zel::alertBeep();
    zel::alertBeep();
    EXPECT_EQ(alerts, 2);
    zel::setAlertSink(nullptr);
    zel::alertBeep();
    EXPECT_EQ(alerts, 2);
}

TEST(AlertBeepTest, TheBellStaysOutOfStandardErrorWhenItIsAFile)
{
    std::fflush(stderr);
    // The duplicate keeps the original standard error open, so it can be restored before the file
    // is read.
    const int saved = dup(STDERR_FILENO);
    const int file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    zel::alertBeep();
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(readFile("stderr.txt"), "");
}

} // namespace
