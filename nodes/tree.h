// The node tree: seg lists are divided until each may stand as a subsector.
// The tree is planned first, its subtrees on all threads; then it is
// numbered in the order of a depth-first build, left side first: new
// vertexes, subsectors and their segs are stored, the spinner turns and
// warnings are printed exactly as if one thread had built it. Nodes are
// numbered last (right subtree, left subtree, then the node: the root last).
#pragma once

#include <cstdint>

#include "nodes/tables.h"

// True when the list must be divided: its segs face more than one sector, or
// some seg has another seg touching the left of its line.
bool needsNode(const SegList& list);

// Builds the whole tree over the level's seg list (always at least one node):
// fills vertexes (the cuts), segs, subsectors and buildNodes, and returns the
// root's index in buildNodes.
int32_t buildNode(SegList list);

// Stores the list's segs into SEGS and a subsector for them; returns its index.
int32_t makeSubsector(const SegList& list);

// Fills NODES from the tree under `root`.
void numberNodes(int32_t root);

// Child fields hold 15-bit indexes.
constexpr size_t maxNodes = 32767;
constexpr size_t maxSubsectors = 32767;
