#include "nodes/tree.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "nodes/geometry.h"
#include "nodes/partition.h"
#include "nodes/segs.h"
#include "nodes/services.h"

bool needsNode(const SegList& list) {
    if (list.empty()) return false;
    const int16_t sector = segSector(list.front());
    for (const WorkSeg& s : list)
        if (segSector(s) != sector) return true;
    for (size_t a = 0; a < list.size(); ++a) {
        const PartitionLine line = partitionLine(segEnds(list[a]));
        for (size_t b = 0; b < list.size(); ++b)
            if (b != a && touchesLeft(classifySeg(line, segEnds(list[b])))) return true;
    }
    return false;
}

namespace {

struct PlannedNode;

// One side of a planned node: a subtree, or the segs of a subsector.
struct PlannedSide {
    std::unique_ptr<PlannedNode> node;
    SegList segs;
    std::unique_ptr<CandidateCounts> counts;  // for its division, when its list was left nearly whole
};

// A division as planned, with what it will add to the tables once numbered.
struct PlannedNode {
    WorkSeg partition;
    size_t listSize;  // segs divided: the spinner turns twice per seg
    std::vector<Cut> cuts;
    BoundingBox rightBox, leftBox;
    PlannedSide right, left;
};

// Nodes planned so far: a hostile level that would need more than the node
// format holds stops the planning there.
std::atomic<size_t> plannedNodes{0};

std::unique_ptr<PlannedNode> planDivision(SegList list, Sharing* workers,
                                          std::unique_ptr<CandidateCounts> counts = nullptr) {
    auto n = std::make_unique<PlannedNode>();
    n->listSize = list.size();
    Division d = divideSegs(std::move(list), workers, std::move(counts));
    plannedNodes.fetch_add(1);
    n->partition = d.partition;
    n->cuts = std::move(d.cuts);
    n->leftBox = boundingBox(d.left);
    n->rightBox = boundingBox(d.right);
    n->left.segs = std::move(d.left);
    n->right.segs = std::move(d.right);
    n->left.counts = std::move(d.leftCounts);
    n->right.counts = std::move(d.rightCounts);
    return n;
}

bool planningStopped() { return plannedNodes.load() > maxNodes; }

// Ends a run whose planning has broken a limit: like every fatal error, the
// text comes after a turn of the spinner.
[[noreturn]] void planningFailed(const char* format, size_t limit) {
    spin();
    fatalError(format, static_cast<unsigned long>(limit));
}

// Cut vertexes are never undone, so once the planned divisions hold more
// than the vertex table takes, no tree can be numbered: planning ends there
// instead of going on to the node limit (the large lists of a hostile level
// can go on cutting for thousands of divisions). Tested only with the cuts of
// the shared lists (below), which are divided one after another in the same
// order for any number of threads, so that the outcome does not depend on
// them.
void stopOnCertainOverflow(size_t sharedCuts) {
    if (vertexes.size() + sharedCuts > maxVertexes) planningFailed("Too many vertices (more than %lu)", maxVertexes);
}

// Divides a pending side's list, or leaves it the segs of a subsector: false
// then.
bool planSide(PlannedSide& side, Sharing* workers) {
    if (!needsNode(side.segs)) {
        side.counts.reset();
        return false;
    }
    side.node = planDivision(std::move(side.segs), workers, std::move(side.counts));
    return true;
}

// Plans the subtree of a side whose list is pending, on this thread alone.
void planSubtree(PlannedSide& top) {
    std::vector<PlannedSide*> pending{&top};
    while (!pending.empty() && !planningStopped()) {
        PlannedSide* side = pending.back();
        pending.pop_back();
        if (!planSide(*side, nullptr)) continue;
        pending.push_back(&side->node->right);
        pending.push_back(&side->node->left);
    }
}

// Lists at least this long are divided one at a time with all threads on
// their candidates; shorter ones become subtrees planned side by side. Since
// the threads plan subtrees while such lists are divided, a list of a few
// thousand segs is done sooner by one thread while the others go on with
// theirs than by all of them meeting for it (measured against 2,048, 4,096,
// 16,384 and the root's list alone).
constexpr size_t sharedListSize = 8192;

// Below the root's division, divides the lists of sharedListSize segs or
// more one after another, in the same order for any number of threads, and
// hands every shorter side to `handOff` as soon as it is made.
template <typename HandOff>
void planSharedLists(PlannedNode& root, Sharing* workers, const HandOff& handOff) {
    size_t divisions = 1, cuts = root.cuts.size();  // the shared lists' own, whatever the other threads plan
    stopOnCertainOverflow(cuts);
    std::vector<PlannedSide*> pending{&root.right, &root.left};
    while (!pending.empty() && divisions <= maxNodes) {
        PlannedSide* side = pending.back();
        pending.pop_back();
        if (side->segs.size() < sharedListSize) {
            handOff(side);
        } else if (planSide(*side, workers)) {
            ++divisions;
            cuts += side->node->cuts.size();
            stopOnCertainOverflow(cuts);
            pending.push_back(&side->node->right);
            pending.push_back(&side->node->left);
        }
    }
}

bool largerList(const PlannedSide* a, const PlannedSide* b) { return a->segs.size() > b->segs.size(); }

// Subtree lists at least this long are divided once by the thread that takes
// them, their sides going back among the others; shorter ones are planned
// whole by that thread.
constexpr size_t splitListSize = 512;

// Plans a tree on all threads in one go. Thread 0 leads: it divides the root
// and the shared lists, the candidates of each shared out among the threads
// (share), and hands every shorter side to a pool of subtrees at once. The
// other threads plan those subtrees in the meantime, the largest list first
// (thread 0 too, once no shared list is left), and take part in a shared
// list's candidates as soon as they are done with the list in hand. So they
// are kept at work while thread 0 does the parts of a division that are not
// shared out (the top of the list's box tree, its distinct candidates, the
// walk that divides it), and meet only here, never for a division of their
// own. Planning is pure: which thread plans what changes nothing that is
// planned.
class TreePlanner final : public Sharing {
public:
    // Thread 0's part: the root's list, the shared lists, then the pool.
    void lead(SegList& list, std::unique_ptr<PlannedNode>& root) {
        try {
            root = planDivision(std::move(list), this);
            planSharedLists(*root, this, [this](PlannedSide* side) { handOff(side); });
        } catch (...) {
            stop();
            throw;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            leading_ = false;
        }
        changed_.notify_all();
        help(0);
    }

    // The other threads' part: the leader's shared loops and the pool, until
    // both are done.
    void help(int number) {
        std::unique_lock<std::mutex> lock(mutex_);
        unsigned seenJob = jobNumber_;
        for (;;) {
            changed_.wait(lock, [&] {
                return (job_ && jobNumber_ != seenJob) || !pool_.empty() || failed_ || (!leading_ && busy_ == 0);
            });
            if (job_ && jobNumber_ != seenJob) {
                seenJob = jobNumber_;
                joinJob(lock, number);
                continue;
            }
            if (failed_ || pool_.empty() || planningStopped()) return;
            std::pop_heap(pool_.begin(), pool_.end(), largerList);
            PlannedSide* side = pool_.back();
            pool_.pop_back();
            ++busy_;
            lock.unlock();
            const bool divided = planUnit(*side);
            lock.lock();
            if (divided) {
                for (PlannedSide* s : {&side->node->right, &side->node->left}) {
                    pool_.push_back(s);
                    std::push_heap(pool_.begin(), pool_.end(), largerList);
                }
            }
            if (--busy_ == 0 && !leading_ && pool_.empty()) changed_.notify_all();  // the end
            if (divided) changed_.notify_all();
        }
    }

    void share(const std::function<void(int)>& work) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &work;
            ++jobNumber_;
        }
        changed_.notify_all();
        std::exception_ptr failure;
        try {
            work(0);
        } catch (...) {
            failure = std::current_exception();
        }
        // No thread may still be in `work` once this returns.
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = nullptr;
        jobDone_.wait(lock, [&] { return inJob_ == 0; });
        if (!failure) failure = std::exchange(jobFailure_, nullptr);
        jobFailure_ = nullptr;
        if (failure) std::rethrow_exception(failure);
    }

private:
    void handOff(PlannedSide* side) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pool_.push_back(side);
            std::push_heap(pool_.begin(), pool_.end(), largerList);
        }
        changed_.notify_one();
    }

    // Runs the leader's current shared loop on this thread too; a failure is
    // the leader's to report.
    void joinJob(std::unique_lock<std::mutex>& lock, int number) {
        const std::function<void(int)>* work = job_;
        ++inJob_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*work)(number);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !jobFailure_) jobFailure_ = failure;
        if (--inJob_ == 0 && !job_) jobDone_.notify_one();
    }

    // Plans a list taken from the pool: a short one whole, a long one divided
    // once (true then: its sides go back to the pool).
    bool planUnit(PlannedSide& side) {
        try {
            if (side.segs.size() >= splitListSize) return planSide(side, nullptr);
            planSubtree(side);
            return false;
        } catch (...) {
            stop();
            throw;
        }
    }

    // A thread has failed (out of memory, or a limit): the others stop too.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            failed_ = true;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;  // a shared loop, a list in the pool, or the end
    std::condition_variable jobDone_;  // the last helper has left a closed shared loop
    std::vector<PlannedSide*> pool_;   // a heap, the largest list on top
    size_t busy_ = 0;                  // threads at work on a list from the pool
    bool leading_ = true;              // thread 0 is still on the shared lists
    bool failed_ = false;
    const std::function<void(int)>* job_ = nullptr;  // the shared loop open now
    unsigned jobNumber_ = 0;
    int inJob_ = 0;  // helpers in a shared loop
    std::exception_ptr jobFailure_;
};

std::unique_ptr<PlannedNode> planTree(SegList list) {
    WorkerPool* workers = partitionWorkers.get();
    plannedNodes.store(0);
    std::unique_ptr<PlannedNode> root;
    if (workers && workers->threads() > 1) {
        TreePlanner planner;
        workers->run([&](int number) {
            if (number == 0)
                planner.lead(list, root);
            else
                planner.help(number);
        });
    } else {
        root = planDivision(std::move(list), workers);
        std::vector<PlannedSide*> subtrees;
        planSharedLists(*root, workers, [&](PlannedSide* side) { subtrees.push_back(side); });
        for (PlannedSide* side : subtrees) planSubtree(*side);
    }
    if (planningStopped()) planningFailed("Too many nodes (more than %lu)", maxNodes);
    return root;
}

// --- Numbering the planned tree in depth-first order

std::vector<int32_t> cutIndexes;  // cut number -> vertex index

int32_t vertexIndex(int32_t reference) {
    return reference >= 0 ? reference : cutIndexes[static_cast<size_t>(cutNumber(reference))];
}

void appendCutVertex(const Cut& cut) {
    if (vertexes.size() >= maxVertexes)
        fatalError("Too many vertices (more than %lu)", static_cast<unsigned long>(maxVertexes));
    cutIndexes[static_cast<size_t>(cut.vertex)] = static_cast<int32_t>(vertexes.size());
    vertexes.push_back(cut.at);
}

// What the division did to the tables, in its order: a spin per candidate,
// then per seg walked a spin, its cut vertex and the offset warning.
void replayDivision(const PlannedNode& n) {
    spinTimes(static_cast<int64_t>(n.listSize));
    auto cut = n.cuts.begin();
    for (size_t step = 0; step < n.listSize; ++step) {
        spin();
        for (; cut != n.cuts.end() && cut->step == step; ++cut) {
            appendCutVertex(*cut);
            // Kept as the program always printed it: the line names no point, only that one was met.
            if (cut->offsetTrouble) print("Trouble in SplitDist %f,%f\n", 0.0, 0.0);
        }
    }
}

int32_t numberDivision(const PlannedNode& n) {
    replayDivision(n);
    if (buildNodes.size() >= maxNodes)
        fatalError("Too many nodes (more than %lu)", static_cast<unsigned long>(maxNodes));
    const WorkSeg& p = n.partition;
    const int32_t dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    if (dx != static_cast<int16_t>(dx) || dy != static_cast<int16_t>(dy))
        fatalError("Partition line of linedef %ld is too long for a node (%ld,%ld)", static_cast<long>(p.linedef),
                   static_cast<long>(dx), static_cast<long>(dy));
    BuildNode b;
    b.node = {static_cast<int16_t>(p.x1),
              static_cast<int16_t>(p.y1),
              static_cast<int16_t>(dx),
              static_cast<int16_t>(dy),
              n.rightBox,
              n.leftBox,
              0,
              0};
    buildNodes.push_back(b);
    return static_cast<int32_t>(buildNodes.size() - 1);
}

struct PendingSide {
    const PlannedSide* side;
    int32_t parent;
    bool right;
};

int32_t numberTree(const PlannedNode& root) {
    cutIndexes.assign(static_cast<size_t>(cutCount.load()), -1);
    const int32_t rootIndex = numberDivision(root);
    std::vector<PendingSide> pending{{&root.right, rootIndex, true}, {&root.left, rootIndex, false}};
    while (!pending.empty()) {
        const PendingSide p = pending.back();
        pending.pop_back();
        if (p.side->node) {
            const int32_t child = numberDivision(*p.side->node);
            BuildNode& parent = buildNodes[static_cast<size_t>(p.parent)];
            (p.right ? parent.rightNode : parent.leftNode) = child;
            pending.push_back({&p.side->node->right, child, true});
            pending.push_back({&p.side->node->left, child, false});
        } else {
            const auto child = static_cast<uint16_t>(makeSubsector(p.side->segs) | subsectorChild);
            Node& parent = buildNodes[static_cast<size_t>(p.parent)].node;
            (p.right ? parent.rightChild : parent.leftChild) = child;
        }
    }
    cutIndexes = {};
    return rootIndex;
}

// Frees a planned tree without recursing once per level (a degenerate
// level's tree can be thousands of levels deep).
void releaseTree(std::unique_ptr<PlannedNode> root) {
    std::vector<std::unique_ptr<PlannedNode>> left;
    left.push_back(std::move(root));
    while (!left.empty()) {
        std::unique_ptr<PlannedNode> n = std::move(left.back());
        left.pop_back();
        for (PlannedSide* side : {&n->right, &n->left})
            if (side->node) left.push_back(std::move(side->node));
    }
}

}  // namespace

int32_t buildNode(SegList list) {
    cutCount.store(0);
    std::unique_ptr<PlannedNode> root = planTree(std::move(list));
    const int32_t index = numberTree(*root);
    releaseTree(std::move(root));
    return index;
}

int32_t makeSubsector(const SegList& list) {
    if (subsectors.size() >= maxSubsectors)
        fatalError("Too many subsectors (more than %lu)", static_cast<unsigned long>(maxSubsectors));
    const size_t first = segs.size();
    if (first > 32767 || list.size() > 32767)
        fatalError("Too many segs for the SSECTORS table (%lu)", static_cast<unsigned long>(first + list.size()));
    for (const WorkSeg& w : list) {
        if (w.offset > 32767)
            fatalError("Seg offset %ld too large on linedef %ld", static_cast<long>(w.offset),
                       static_cast<long>(w.linedef));
        segs.push_back({static_cast<int16_t>(vertexIndex(w.startVertex)),
                        static_cast<int16_t>(vertexIndex(w.endVertex)), w.angle, static_cast<int16_t>(w.linedef),
                        w.direction, static_cast<int16_t>(w.offset)});
    }
    subsectors.push_back({static_cast<int16_t>(list.size()), static_cast<int16_t>(first)});
    return static_cast<int32_t>(subsectors.size() - 1);
}

void numberNodes(int32_t root) {
    // Post-order with the right subtree first is the reverse of a pre-order
    // that visits the node, then its left subtree, then its right subtree.
    std::vector<int32_t> preorder, stack{root};
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        preorder.push_back(n);
        const BuildNode& b = buildNodes[static_cast<size_t>(n)];
        if (b.rightNode >= 0) stack.push_back(b.rightNode);
        if (b.leftNode >= 0) stack.push_back(b.leftNode);
    }
    nodes.assign(preorder.size(), Node{});
    for (size_t i = 0; i < preorder.size(); ++i)
        buildNodes[static_cast<size_t>(preorder[i])].index = static_cast<int32_t>(preorder.size() - 1 - i);
    for (BuildNode& b : buildNodes) {
        if (b.index < 0) continue;
        if (b.rightNode >= 0)
            b.node.rightChild = static_cast<uint16_t>(buildNodes[static_cast<size_t>(b.rightNode)].index);
        if (b.leftNode >= 0)
            b.node.leftChild = static_cast<uint16_t>(buildNodes[static_cast<size_t>(b.leftNode)].index);
        nodes[static_cast<size_t>(b.index)] = b.node;
    }
}
