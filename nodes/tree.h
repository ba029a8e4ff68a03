// The node tree: seg lists are divided until each may stand as a subsector;
// subsectors are stored as they are made, nodes numbered once the tree is
// complete (right subtree, left subtree, then the node: the root last).
#pragma once

#include <cstdint>

#include "nodes/tables.h"

// True when the list must be divided: its segs face more than one sector, or
// some seg has another seg touching the left of its line.
bool needsNode(const SegList& list);

// Builds the whole tree over the level's seg list (always at least one node)
// and returns the root's index in buildNodes. Iterative, so that a deep tree
// cannot exhaust the stack.
int32_t buildNode(const SegList& list);

// Stores the list's segs into SEGS and a subsector for them; returns its index.
int32_t makeSubsector(const SegList& list);

// Fills NODES from the tree under `root`.
void numberNodes(int32_t root);

// Child fields hold 15-bit indexes.
constexpr size_t maxNodes = 32767;
constexpr size_t maxSubsectors = 32767;
