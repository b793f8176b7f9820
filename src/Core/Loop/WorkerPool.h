#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace zel {

/// One piece of work for the worker pool. run is called on a worker thread
/// and may use only what the job holds itself; finish is called afterwards
/// on the thread that delivers (the main thread, in a think tick), where the
/// job may hand its result to its owner. A job that is cancelled is never
/// finished, only destroyed, on whichever thread lets go of it last, so its
/// destructor frees what run made and touches nothing else.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    virtual void run() = 0;
    virtual void finish() = 0;

    /// Set when the job was cancelled while it ran; run may stop early.
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    /// run ended with an exception (logged); finish still comes.
    bool failed() const { return failed_; }

private:
    friend class WorkerPool;
    std::atomic<bool> cancelled_{false};
    bool failed_ = false;
};

/// A few threads that run jobs off the main thread, first come first run.
/// Everything shared between the threads lies behind one lock; a job itself
/// is only ever used by one thread at a time (a worker while it runs, then
/// the deliverer). Submitting, cancelling and delivering are for one thread,
/// the owner's. A job that throws is logged and finished as failed; the
/// worker goes on with the next one.
class WorkerPool {
public:
    using Ticket = std::uint64_t;

    /// threads below 1 count as 1.
    explicit WorkerPool(int threads = defaultThreadCount());
    /// Drops the waiting and finished jobs, lets the running ones end and
    /// joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// As many threads as the machine has cores, at most four.
    static int defaultThreadCount();
    /// The pool of the process, made on first use with the default count.
    static WorkerPool& shared();

    /// Queues job (null is ignored, ticket 0) and returns its ticket.
    Ticket submit(std::unique_ptr<WorkerJob> job);
    /// The job will not be finished: a waiting or finished one is dropped at
    /// once, a running one is told (WorkerJob::cancelled) and dropped when
    /// it ends. False for a ticket that is done or unknown.
    bool cancel(Ticket ticket);
    /// Finishes the jobs that have run, in the order they ended; returns
    /// how many. With settled delivery it first waits (at most
    /// kSettleTimeoutMs) until no job waits or runs.
    int deliver();
    /// Makes delivery wait for the jobs submitted before it, so that what a
    /// tick asked for arrives in the next tick, however busy the machine:
    /// for whoever counts frames (a test fixture, a recording).
    void setSettledDelivery(bool settled) { settled_ = settled; }
    static constexpr int kSettleTimeoutMs = 10000;
    /// Waits until a job is ready to deliver or none is outstanding, at most
    /// timeoutMs; true when one is ready.
    bool waitForFinished(int timeoutMs);
    /// Waits until no job waits or runs, at most timeoutMs; true when so.
    /// The finished ones are still to be delivered.
    bool waitUntilDone(int timeoutMs);
    /// Jobs submitted and neither delivered nor cancelled.
    std::size_t outstanding() const;
    int threadCount() const { return static_cast<int>(threads_.size()); }

private:
    struct Entry {
        Ticket ticket = 0;
        std::unique_ptr<WorkerJob> job;
    };

    void work();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::deque<Entry> waiting_;
    std::vector<Entry> running_;
    std::deque<Entry> finished_;
    bool stopping_ = false;
    std::atomic<bool> settled_{false};
    Ticket next_ = 1;
    std::vector<std::thread> threads_;
};

} // namespace zel
