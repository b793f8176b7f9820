/*
 * Checks that jobs run on worker threads, that finish is called on the thread that delivers, and
 * that cancelled, throwing and abandoned jobs are accounted for. A NumberJob squares its number in
 * run, hands the square over in finish and counts its steps in a Journal that outlives the pool. A
 * Door holds a job inside run, so that a test can cancel it or close the pool while it is known to
 * be busy. Finished work reaches the Journal through deliver, which deliverAll repeats under a
 * time limit.
 */
#include "Core/Loop/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using zel::WorkerJob;
using zel::WorkerPool;

/// What happened to the jobs of one test, written by the jobs.
struct Journal {
    // Raised on worker threads, hence atomic; the vectors below are written in finish on the
    // test's thread and need no lock.
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
    std::vector<int> finished;
    std::vector<bool> finishedFailed;
    std::atomic<bool> ranOnMainThread{false};
    // Taken when the Journal is built, so a Journal has to be created on the thread that will
    // deliver.
    std::thread::id mainThread = std::this_thread::get_id();
};

/// A door jobs wait at until the test opens it.
struct Door {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    // Counts arrivals and never goes down, so a test can tell that a job got here even after it
    // has passed.
    std::atomic<int> waiting{0};

    void pass(const WorkerJob& job)
    {
        std::unique_lock<std::mutex> guard(lock);
        ++waiting;
        // The wait ends when the door opens, the job is cancelled or ten seconds pass, so a missed
        // wake-up fails a test instead of hanging it.
        opened.wait_for(guard, std::chrono::seconds(10), [&] { return open || job.cancelled(); });
    }
    void openUp()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            open = true;
        }
        opened.notify_all();
    }
    /// Wakes the waiting jobs to look at their cancelled flag.
    void nudge()
    {
        { std::lock_guard<std::mutex> guard(lock); }
        // The lock taken and released just before closes a gap: the cancelled flag changes outside
        // this lock, and a job that had read it but was not yet asleep would miss the
        // notification.
        opened.notify_all();
    }
};

class NumberJob : public WorkerJob {
public:
    NumberJob(Journal& journal, int number, Door* door = nullptr, bool throws = false)
        : journal_(journal), number_(number), door_(door), throws_(throws)
    {
    }
    ~NumberJob() override { ++journal_.destroyed; }
    void run() override
    {
        if (std::this_thread::get_id() == journal_.mainThread)
            journal_.ranOnMainThread = true;
        // Counted before the door and the throw, so runs includes jobs that were cancelled midway
        // or failed.
        ++journal_.runs;
        if (door_)
            door_->pass(*this);
        if (throws_)
            throw std::runtime_error("broken photo");
        // A job cancelled at the door still gets here, so only the pool can keep its square out of
        // the Journal. A throwing job never does and keeps -1.
        square_ = number_ * number_;
    }
    void finish() override
    {
        EXPECT_EQ(std::this_thread::get_id(), journal_.mainThread);
        journal_.finished.push_back(square_);
        journal_.finishedFailed.push_back(failed());
    }

private:
    Journal& journal_;
    int number_;
    Door* door_;
    bool throws_;
    int square_ = -1;
};

/// Delivers until nothing is outstanding or ten seconds have passed.
void deliverAll(WorkerPool& pool)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool.outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
        pool.waitForFinished(100);
        pool.deliver();
    }
}

/// Waits until count jobs wait at the door, at most ten seconds.
bool waitAtDoor(Door& door, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (door.waiting < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return door.waiting >= count;
}

TEST(WorkerPoolTest, EveryJobRunsOnAWorkerAndIsFinishedOnceOnTheDeliveringThread)
{
    Journal journal;
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.threadCount(), 3);
        std::vector<WorkerPool::Ticket> tickets;
        for (int i = 1; i <= 40; ++i)
            tickets.push_back(pool.submit(std::make_unique<NumberJob>(journal, i)));
        // A null job gets ticket 0, which stands for no job: cancelling 0 below is refused.
        EXPECT_EQ(pool.submit(nullptr), 0u);
        deliverAll(pool);
        EXPECT_EQ(pool.outstanding(), 0u);
        // Delivered jobs are done: they cannot be cancelled any more.
        EXPECT_FALSE(pool.cancel(tickets.front()));
        EXPECT_FALSE(pool.cancel(0));
    }
    EXPECT_FALSE(journal.ranOnMainThread);
    EXPECT_EQ(journal.runs, 40);
    EXPECT_EQ(journal.destroyed, 40);
    ASSERT_EQ(journal.finished.size(), 40u);
    long long sum = 0;
    for (int square : journal.finished)
        sum += square;
    // Three workers may end jobs in any order, so the test compares the sum of the squares 1 to
    // 40, n(n+1)(2n+1)/6 = 22140.
    EXPECT_EQ(sum, 40LL * 41 * 81 / 6);
}

TEST(WorkerPoolTest, ACancelledJobIsNeverFinishedWhetherItWaitedRanOrHadEnded)
{
    Journal journal;
    Door door;
    {
        // With a single worker the first job blocks at the door and the other two are certain to
        // be still queued.
        WorkerPool pool(1);
        const auto running = pool.submit(std::make_unique<NumberJob>(journal, 2, &door));
        const auto waiting = pool.submit(std::make_unique<NumberJob>(journal, 3));
        const auto kept = pool.submit(std::make_unique<NumberJob>(journal, 4));
        // Without this wait the first job might be cancelled while queued, and the running case
        // would go untested.
        ASSERT_TRUE(waitAtDoor(door, 1));
        EXPECT_TRUE(pool.cancel(waiting));
        EXPECT_FALSE(pool.cancel(waiting));
        EXPECT_TRUE(pool.cancel(running));
        EXPECT_FALSE(pool.cancel(running));
        door.nudge();
        deliverAll(pool);
        // Only number 4 was left alone, and 4 * 4 is 16.
        ASSERT_EQ(journal.finished, std::vector<int>{16});
        EXPECT_FALSE(pool.cancel(kept));

        // Ended but not delivered yet: dropped as well.
        const auto ended = pool.submit(std::make_unique<NumberJob>(journal, 5));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the job to end without delivering it, which leaves it in the state between run
        // and finish.
        while (!pool.waitForFinished(100) && std::chrono::steady_clock::now() < deadline) {
        }
        EXPECT_TRUE(pool.cancel(ended));
        EXPECT_EQ(pool.deliver(), 0);
        EXPECT_EQ(pool.outstanding(), 0u);
    }
    EXPECT_EQ(journal.finished, std::vector<int>{16});
    // The waiting job never ran; every job was destroyed once.
    EXPECT_EQ(journal.runs, 3);
    // Numbers 2, 4 and 5 ran; number 3 was dropped from the queue but is destroyed all the same.
    EXPECT_EQ(journal.destroyed, 4);
}

TEST(WorkerPoolTest, AJobThatThrowsIsFinishedAsFailedAndTheWorkersGoOn)
{
    Journal journal;
    {
        WorkerPool pool(2);
        pool.submit(std::make_unique<NumberJob>(journal, 7, nullptr, true));
        for (int i = 0; i < 6; ++i)
            pool.submit(std::make_unique<NumberJob>(journal, 3));
        deliverAll(pool);
    }
    ASSERT_EQ(journal.finished.size(), 7u);
    int failures = 0;
    // The two vectors are filled together in finish, so an index pairs a square with its failed
    // flag whatever the order of delivery.
    for (std::size_t i = 0; i < journal.finished.size(); ++i) {
        if (journal.finishedFailed[i]) {
            ++failures;
            EXPECT_EQ(journal.finished[i], -1);
        } else {
            EXPECT_EQ(journal.finished[i], 9);
        }
    }
    EXPECT_EQ(failures, 1);
}

TEST(WorkerPoolTest, ClosingThePoolDropsWaitingWorkAndLetsTheRunningJobEnd)
{
    Journal journal;
    Door door;
    {
        auto pool = std::make_unique<WorkerPool>(1);
        pool->submit(std::make_unique<NumberJob>(journal, 2, &door));
        for (int i = 0; i < 5; ++i)
            pool->submit(std::make_unique<NumberJob>(journal, 3));
        // The job must be inside run before the pool closes, or it could be dropped with the queue
        // and runs would be 0.
        ASSERT_TRUE(waitAtDoor(door, 1));
        // Closing tells the running job; the door only has to let it look.
        std::atomic<bool> closed{false};
        // The test's thread is held in reset until the running job ends, so another thread has to
        // wake the job. It repeats because a single nudge could come before the job is marked
        // cancelled.
        std::thread nudger([&] {
            while (!closed) {
                door.nudge();
                std::this_thread::yield();
            }
        });
        pool.reset();
        closed = true;
        nudger.join();
    }
    EXPECT_EQ(journal.runs, 1);
    EXPECT_EQ(journal.destroyed, 6);
    // Closing delivers nothing: even the job that ran to its end gets no finish call.
    EXPECT_TRUE(journal.finished.empty());
}

TEST(WorkerPoolTest, TheDefaultUsesTheCoresUpToFour)
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // The standard lets hardware_concurrency return 0 when the count is unknown, which gives 1
    // here; 2 cores give 2 and 16 give 4.
    const int expected = cores < 1 ? 1 : (cores > 4 ? 4 : cores);
    EXPECT_EQ(WorkerPool::defaultThreadCount(), expected);
    // A request for 0 threads is raised to 1, since a pool without workers could never run a job.
    EXPECT_EQ(WorkerPool(0).threadCount(), 1);
}

} // namespace
