// A fixed set of worker threads that run one task together and wait for each
// other: a tree is planned on all cores this way (nodes/tree.cpp), and a
// pool can also share out a single loop, such as a list's candidates.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads among which a loop is shared out: share(work) runs work(thread
// number) on the caller, as number 0, and on every other thread free to take
// part, and returns once all of them are done. The loop hands out its own
// steps, so a thread that comes late may find none left.
class Sharing {
public:
    virtual void share(const std::function<void(int)>& work) = 0;

protected:
    ~Sharing() = default;
};

// Runs work(begin, end) over [0, count) in pieces of `piece`, each piece
// taken by the next thread of `workers` that is free; without workers, all
// of them on this thread.
template <typename Work>
void sharePieces(Sharing* workers, size_t count, size_t piece, const Work& work) {
    std::atomic<size_t> next{0};
    const auto take = [&](int) {
        for (size_t begin; (begin = next.fetch_add(piece)) < count;) work(begin, std::min(count, begin + piece));
    };
    if (workers)
        workers->share(take);
    else
        take(0);
}

class WorkerPool final : public Sharing {
public:
    // `threads` counts the calling thread too; 1 means no extra thread. Fewer
    // are started when the system refuses more.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs task(worker number) on every thread, the caller being worker 0,
    // and returns when all have finished.
    void run(const std::function<void(int)>& task);
    void share(const std::function<void(int)>& work) override { run(work); }

private:
    void workerLoop(int number);
    void runCatching(const std::function<void(int)>& task, int number);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;  // the last worker of a task is done
    const std::function<void(int)>* task_ = nullptr;
    std::atomic<unsigned> generation_{0};
    std::atomic<int> running_{0};  // workers still on the current task
    bool stopping_ = false;
    std::exception_ptr failure_;
};

// The thread count of a run: $PEX11_THREADS when it is a positive number,
// else the number of cores it may run on, at most 8, and fewer under a tight
// limit on the address space.
int partitionThreadCount();
