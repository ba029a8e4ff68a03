// A fixed set of worker threads that run one task together and wait for each
// other: partition candidates are evaluated on all cores this way.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // `threads` counts the calling thread too; 1 means no extra thread.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs task(worker number) on every thread, the caller being worker 0,
    // and returns when all have finished.
    void run(const std::function<void(int)>& task);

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
// else the number of cores it may run on, at most 8.
int partitionThreadCount();
