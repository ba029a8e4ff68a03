#include "nodes/worker_pool.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

// How long a thread watches for what it waits for before it sleeps.
static constexpr auto watchTime = std::chrono::microseconds(5);

// A thread that cannot be started (a limit on the process's memory or
// threads) leaves the pool with those that could: the output is the same
// for any number of threads, only slower to come.
WorkerPool::WorkerPool(int threads) {
    try {
        for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
    } catch (const std::system_error&) {
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void WorkerPool::run(const std::function<void(int)>& task) {
    if (workers_.empty()) {
        task(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        running_.store(static_cast<int>(workers_.size()));
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    runCatching(task, 0);
    // The others usually finish within moments of the caller; past that, the
    // caller sleeps until the last one tells it, instead of taking a core
    // from them (or from the user's other programs) by watching.
    const auto deadline = std::chrono::steady_clock::now() + watchTime;
    while (running_.load() != 0 && std::chrono::steady_clock::now() < deadline) {
    }
    if (running_.load() != 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return running_.load() == 0; });
    }
    task_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// A task that throws (out of memory, most likely) on a worker must not end
// the process there: the first failure is handed to the caller of run().
void WorkerPool::runCatching(const std::function<void(int)>& task, int number) {
    try {
        task(number);
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
    }
}

// Tasks come in quick succession while a tree is built, so a worker first
// watches for the next one for a moment before it sleeps.
void WorkerPool::workerLoop(int number) {
    unsigned seen = 0;
    for (;;) {
        const auto deadline = std::chrono::steady_clock::now() + watchTime;
        while (generation_.load() == seen && std::chrono::steady_clock::now() < deadline) {
        }
        const std::function<void(int)>* task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generation_.load() != seen; });
            if (stopping_) return;
            seen = generation_.load();
            task = task_;
        }
        runCatching(*task, number);
        if (running_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);  // the caller may be between its test and its wait
            finished_.notify_one();
        }
    }
}

// Beyond this many threads a level is built hardly sooner, and the threads'
// meetings cost CPU time that the user's other programs could have had.
static constexpr int defaultThreadLimit = 8;

// Under a limit on the process's address space (ulimit -v), no more threads
// than half of it holds: each one beyond the first takes 8 MB of it for its
// stack and 64 MB for its heap. A level that one thread builds in 12 MB ran
// out of memory on eight threads under limits of 16 to 60 MB.
static int threadsWithinAddressSpace() {
    constexpr rlim_t perThread = rlim_t{72} << 20;
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return defaultThreadLimit;
    return static_cast<int>(std::min<rlim_t>(1 + space.rlim_cur / 2 / perThread, defaultThreadLimit));
}

int partitionThreadCount() {
    if (const char* value = std::getenv("PEX11_THREADS")) {
        const int n = std::atoi(value);
        if (n > 0) return n;
    }
    // The cores this process may run on (taskset, cgroups' cpusets), not all
    // the machine has: more threads than that only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) cores = CPU_COUNT(&allowed);
    return std::clamp(std::min(cores, threadsWithinAddressSpace()), 1, defaultThreadLimit);
}
