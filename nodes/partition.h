// Partition choice and seg splitting: picks the seg whose line divides a seg
// list best and divides the list along it, cutting the segs that cross it.
// Both are pure functions of the list, so that subtrees can be planned on
// several threads: what a division changes in the process-wide tables (new
// vertexes, the spinner, warnings) is recorded and applied later, in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "nodes/geometry.h"
#include "nodes/tables.h"
#include "nodes/worker_pool.h"

// Box over both ends of every seg; an empty list gives the starting box
// (left = bottom = 32767, right = top = -32767).
BoundingBox boundingBox(const SegList& list);

// Position in the list of the seg whose line is the best partition: lowest
// cost max(right, left) + 8 x cuts, the earliest on equal cost. When no
// candidate has segs on both sides: the first seg of nonzero length. With
// `workers`, the candidates (and a long list's geometry and box tree) are
// shared out among its threads. An empty list has none: noPartition
// (divideSegs stops before with a fatal error).
constexpr size_t noPartition = static_cast<size_t>(-1);
size_t choosePartition(const SegList& list, Sharing* workers = nullptr);

// A cut made while dividing: at which step of the walk over the list, the
// number and place of its new vertex, and whether the new seg's offset could
// not be measured (the cut lies on the side's first vertex).
struct Cut {
    size_t step;
    int32_t vertex;  // cut number
    Vertex at;
    bool offsetTrouble;
};

// A candidate line's count of a list: the segs it puts on its right and on
// its left (a cut seg on both). Candidates that count alike share one line.
struct CandidateCount {
    PartitionLine line;
    int16_t direction;  // the candidate seg's
    int64_t right, left;
    int32_t members;  // segs of the list on this line
    bool counted;     // right and left hold the list's count
};

// The lines of a list's segs, with their counts. A hostile level's large
// lists can lose only a few segs at each division, for thousands of
// divisions, and every candidate is then lopsided, so the search's bound
// gives none up early: such a side is handed its parent's lines and counts,
// corrected by the segs that left it or were cut, and its own division counts
// only the lines that are new. Empty: the division finds the lines and counts
// every one in full.
struct CandidateCounts {
    std::vector<CandidateCount> lines;  // every line met so far; those with no member are dropped
    std::vector<uint32_t> lineOf;       // per seg of the list: its line (noLine: a seg of no length)
    std::vector<uint32_t> table;        // open-addressed index of `lines`: line + 1, 0 when empty
    int bits = 0;                       // the table has 2^bits slots
    static constexpr uint32_t noLine = ~uint32_t{0};
};

struct Division {
    WorkSeg partition;
    SegList right, left;
    std::vector<Cut> cuts;  // in walk order
    // For a side left nearly whole (at most a sixteenth of the list went to
    // the other side, and it holds at least countedListSize segs): the counts
    // its division starts from. Null for every other side.
    std::unique_ptr<CandidateCounts> rightCounts, leftCounts;
};
// Divides a non-empty list, consuming it. New vertexes are numbered from
// cutCount. With `counts`, the partition is chosen from them (the same
// choice as without), and a side left nearly whole gets its counts.
Division divideSegs(SegList list, Sharing* workers = nullptr, std::unique_ptr<CandidateCounts> counts = nullptr);

// Sides smaller than this are not handed counts: their searches are quick.
constexpr size_t countedListSize = 256;

// Offset of a seg made by a cut: its distance from the vertex where its side
// of the linedef begins. `trouble` is set when that vertex is the seg's start.
int32_t splitOffset(const WorkSeg& seg, bool& trouble);

// The cut vertexes made so far in this run (their numbers are 0, 1, ...).
extern std::atomic<int32_t> cutCount;

// The reference a seg holds to a cut vertex, and back.
inline int32_t cutVertexReference(int32_t cut) { return -1 - cut; }
inline int32_t cutNumber(int32_t reference) { return -1 - reference; }

// Vertex indexes are int16 in the output records.
constexpr size_t maxVertexes = 32768;

// The threads that plan a tree (set up for each run).
extern std::unique_ptr<WorkerPool> partitionWorkers;
