// Partition choice and seg splitting: picks the seg whose line divides a seg
// list best and divides the list along it, cutting the segs that cross it.
#pragma once

#include <cstdint>
#include <memory>

#include "nodes/tables.h"
#include "nodes/worker_pool.h"

// Box over both ends of every seg; an empty list gives the starting box
// (left = bottom = 32767, right = top = -32767).
BoundingBox boundingBox(const SegList& list);

// The seg (an index into workSegs) whose line is the best partition of the
// list: lowest cost max(right, left) + 8 x cuts, the earliest on equal cost.
// When no candidate has segs on both sides: the first seg of nonzero length.
int32_t choosePartition(const SegList& list);

struct Division {
    int32_t partition;  // the partition seg
    SegList right, left;
};
// Divides a non-empty list; the segs of `list` move into the two sides.
Division divideSegs(const SegList& list);

// Offset of a seg made by a cut: its distance from the vertex where its side
// of the linedef begins.
int32_t splitOffset(const WorkSeg& seg);

// Vertex indexes are int16 in the output records.
constexpr size_t maxVertexes = 32768;

// The threads that evaluate partition candidates (set up for each run).
extern std::unique_ptr<WorkerPool> partitionWorkers;
