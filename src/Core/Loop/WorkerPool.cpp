/*
 * Runs jobs on worker threads and hands them back to the thread that calls deliver. An entry moves
 * from waiting_ to running_ to finished_ under lock_, while run and finish themselves are called
 * without it. wake_ tells workers of new jobs or of the stop; ended_ tells waiting callers that a
 * job has left running_ or been delivered.
 */
#include "Core/Loop/WorkerPool.h"

#include "Core/MaintLog.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace zel {

namespace {

const int kMostThreads = 4;
const char* const kJobFailedMessage = "A background job failed: %s";

template <typename Entries>
auto findTicket(Entries& entries, WorkerPool::Ticket ticket)
{
    return std::find_if(entries.begin(), entries.end(), [ticket](const auto& entry) { return entry.ticket == ticket; });
}

} // namespace

WorkerPool::WorkerPool(int threads)
{
    const int count = std::max(threads, 1);
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        threads_.emplace_back(&WorkerPool::work, this);
}

WorkerPool::~WorkerPool()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // The waiting jobs are destroyed when this destructor's body ends, after the lock is
        // released and the threads are joined.
        dropped.swap(waiting_);
        for (Entry& entry : running_)
            entry.job->cancelled_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    finished_.clear();
}

int WorkerPool::defaultThreadCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 cores
    // become 4.
    return std::clamp(static_cast<int>(cores), 1, kMostThreads);
}

WorkerPool& WorkerPool::shared()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::Ticket WorkerPool::submit(std::unique_ptr<WorkerJob> job)
{
    if (!job)
        return 0;
    Ticket ticket = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        ticket = next_++;
        waiting_.push_back(Entry{ticket, std::move(job)});
    }
    wake_.notify_one();
    return ticket;
}

bool WorkerPool::cancel(Ticket ticket)
{
    // Declared before the guard, so it is destroyed after the guard has unlocked and the job's
    // destructor runs without the lock.
    std::unique_ptr<WorkerJob> dropped;
    std::lock_guard<std::mutex> guard(lock_);
    if (auto found = findTicket(waiting_, ticket); found != waiting_.end()) {
        dropped = std::move(found->job);
        waiting_.erase(found);
        return true;
    }
    if (auto found = findTicket(finished_, ticket); found != finished_.end()) {
        dropped = std::move(found->job);
        finished_.erase(found);
        return true;
    }
    if (auto found = findTicket(running_, ticket); found != running_.end()) {
        // A second cancel of the same running job reports false.
        if (found->job->cancelled_)
            return false;
        found->job->cancelled_ = true;
        return true;
    }
    return false;
}

int WorkerPool::deliver()
{
    if (settled_)
        waitUntilDone(kSettleTimeoutMs);
    std::deque<Entry> ready;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Taking the whole queue lets finish submit or cancel jobs without deadlock. These jobs
        // are now in no list, so cancel returns false for their tickets.
        ready.swap(finished_);
    }
    for (Entry& entry : ready)
        entry.job->finish();
    if (!ready.empty())
        ended_.notify_all();
    return static_cast<int>(ready.size());
}

bool WorkerPool::waitForFinished(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(lock_);
    ended_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                    [this] { return !finished_.empty() || (waiting_.empty() && running_.empty()); });
    return !finished_.empty();
}

bool WorkerPool::waitUntilDone(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(lock_);
    return ended_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [this] { return waiting_.empty() && running_.empty(); });
}

std::size_t WorkerPool::outstanding() const
{
    std::lock_guard<std::mutex> guard(lock_);
    std::size_t running = 0;
    // Cancelled jobs need skipping only here, since cancel removes waiting and finished ones at
    // once.
    for (const Entry& entry : running_)
        if (!entry.job->cancelled())
            ++running;
    return waiting_.size() + running + finished_.size();
}

void WorkerPool::work()
{
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        running_.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
        const Ticket ticket = running_.back().ticket;
        // Other workers may shift the entries of running_ meanwhile, but the job stays where it is
        // on the heap. That is why the entry is looked up again by ticket afterwards.
        WorkerJob* job = running_.back().job.get();
        guard.unlock();
        bool failed = false;
        // An exception leaving a thread's function would end the process.
        try {
            job->run();
        } catch (const std::exception& problem) {
            failed = true;
            maintLog(Error, kJobFailedMessage, problem.what());
        } catch (...) {
            failed = true;
            maintLog(Error, kJobFailedMessage, "unknown exception");
        }
        guard.lock();
        auto found = findTicket(running_, ticket);
        Entry entry = std::move(*found);
        running_.erase(found);
        entry.job->failed_ = failed;
        // Read under the lock, so a cancel comes either before this check and drops the job here,
        // or after it and finds the job in finished_.
        if (entry.job->cancelled()) {
            // Destroyed outside the lock: freeing a large result takes time.
            guard.unlock();
            entry.job.reset();
            guard.lock();
        } else {
            finished_.push_back(std::move(entry));
        }
        ended_.notify_all();
    }
}

} // namespace zel
