#include "nodes/partition.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "nodes/fill_vector.h"
#include "nodes/geometry.h"
#include "nodes/seg_tree.h"
#include "nodes/services.h"

std::unique_ptr<WorkerPool> partitionWorkers;
std::atomic<int32_t> cutCount{0};

BoundingBox boundingBox(const SegList& list) {
    int32_t top = -32767, bottom = 32767, left = 32767, right = -32767;
    for (const WorkSeg& s : list) {
        left = std::min({left, s.x1, s.x2});
        right = std::max({right, s.x1, s.x2});
        bottom = std::min({bottom, s.y1, s.y2});
        top = std::max({top, s.y1, s.y2});
    }
    return {static_cast<int16_t>(top), static_cast<int16_t>(bottom), static_cast<int16_t>(left),
            static_cast<int16_t>(right)};
}

namespace {

// The list's segs as flat arrays, for the quadratic scans.
struct ListGeometry {
    FillVector<SegEnds> ends;  // in list order
    FillVector<int16_t> directions;
    FillVector<PartitionLine> lines;  // of every seg (no slope terms for a zero-length seg)
};

bool zeroLength(const SegEnds& e) { return e.x1 == e.x2 && e.y1 == e.y2; }

// Lists at least this long have their geometry made on several threads, in
// pieces of this many segs.
constexpr size_t sharedGeometrySize = 4096;
constexpr size_t geometryPiece = 512;

ListGeometry listGeometry(const SegList& list, Sharing* workers = nullptr) {
    ListGeometry g;
    g.ends.resize(list.size());
    g.directions.resize(list.size());
    g.lines.resize(list.size());
    const auto make = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            g.ends[i] = segEnds(list[i]);
            g.directions[i] = list[i].direction;
            g.lines[i] = partitionLine(g.ends[i]);
        }
    };
    sharePieces(list.size() >= sharedGeometrySize ? workers : nullptr, list.size(), geometryPiece, make);
    return g;
}

// A candidate's result packed as cost * 2^32 + position in the list, so that
// the smaller of two is the better under the tie rule (lower cost, then
// earlier). Costs of 32767 or more never win.
using Score = uint64_t;
constexpr int64_t costLimit = 32767;
Score score(int64_t cost, size_t position) {
    return (static_cast<uint64_t>(std::min<int64_t>(cost, costLimit)) << 32) | position;
}

// The least cost a candidate can still end with, after counting `counted`
// segs of `total`: sides and cuts only grow, and every seg still to count adds
// at least one to a side, so the larger side ends at least at half of all
// that the sides will hold.
int64_t leastCost(int64_t right, int64_t left, int64_t counted, int64_t total) {
    const int64_t cuts = right + left - counted;
    const int64_t half = (right + left + (total - counted) + 1) / 2;
    return std::max({right, left, half}) + 8 * cuts;
}

// A candidate's count of the list: segs to its right, to its left (a cut seg
// on both), and how many have been counted.
struct SideCount {
    int64_t right = 0, left = 0, counted = 0;
};

// Adds a seg with side flags `flags` to the sides of the line of a candidate
// whose direction value is `candidateDirection`. The candidate itself needs
// no case of its own: it is collinear with its line and runs its way (a
// candidate has a length), so it goes right.
inline void addFlags(int flags, const PartitionLine& line, int16_t candidateDirection, const SegEnds& seg,
                     int16_t segDirection, int64_t& right, int64_t& left) {
    if (isCut(flags)) {
        ++right;
        ++left;
    } else if (isCollinear(flags)) {
        (collinearGoesRight(line, seg, segDirection, candidateDirection) ? right : left) += 1;
    } else {
        if (touchesLeft(flags)) ++left;
        if (touchesRight(flags)) ++right;
    }
}

// Adds one seg to the sides of the line of a candidate.
inline void addSeg(const PartitionLine& line, int16_t candidateDirection, const SegEnds& seg, int16_t segDirection,
                   int64_t& right, int64_t& left) {
    addFlags(classifySeg(line, seg), line, candidateDirection, seg, segDirection, right, left);
}

// Adds a seg that crosses the line strictly, or lies on it, to the count of
// candidate q: a crossing seg is cut unless an end lies within 2 units of the
// cut point. Its own line's terms come from the list's lines.
void countSpecialSeg(const PartitionLine& line, const ListGeometry& g, size_t q, const SegEnds& seg, size_t position,
                     SideCount& c) {
    ++c.counted;
    addFlags(classifySeg(line, seg, g.lines[position]), line, g.directions[q], seg, g.directions[position], c.right,
             c.left);
}

// Four side values at a time (GCC's vector extension, which clang shares;
// SSE2 on x86-64) and their comparisons as masks of all ones or zeros.
using Floats = float __attribute__((vector_size(16)));
using Masks = int32_t __attribute__((vector_size(16)));
using Bits = uint32_t __attribute__((vector_size(16)));
constexpr uint32_t lanes = 4;
static_assert(SegTree::slotGroup % lanes == 0);
inline Floats loadFloats(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Below this, whole numbers are exact in float, and so are their sums and
// differences up to twice as much.
constexpr int64_t floatExact = int64_t{1} << 23;

// Counts the segs of one leaf that lie wholly on one side of the line
// (touching it or not), without a branch: the side values of all their ends
// come first. Returns the others, those that cross the line or lie on it, as
// bits (seg leaf.begin + i is bit i), to be classified one by one.
//
// The side values are worked out from the leaf's corner: d = d0 - a x' + b y'
// with x' and y' the offsets from it. When |a| w + |b| h (w and h the leaf
// box's sides) and |d0| are below 2^23, every product and sum is a whole
// number below 2^24, exact in float; otherwise (a long line against a wide
// leaf, seldom) the side values are worked out in 64 bits, seg by seg.
uint64_t countLeaf(const PartitionLine& line, const SegTree& tree, const SegTree::TreeNode& leaf, SideCount& c) {
    const uint32_t n = leaf.end - leaf.begin;
    const SegTree::Box& box = leaf.box;
    const int64_t d0 = sideValue(line, box.xmin, box.ymin);
    const int64_t spread = std::abs(line.a) * (box.xmax - box.xmin) + std::abs(line.b) * (box.ymax - box.ymin);
    if (spread > floatExact || std::abs(d0) > floatExact) {
        uint64_t special = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const SegEnds& e = tree.leafEnds()[leaf.begin + i];
            const int64_t d1 = sideValue(line, e.x1, e.y1), d2 = sideValue(line, e.x2, e.y2);
            const bool toRight = d1 > 0 || d2 > 0, toLeft = d1 < 0 || d2 < 0;
            if (toRight == toLeft) {
                special |= uint64_t{1} << i;
            } else {
                c.right += toRight;
                c.left += toLeft;
                ++c.counted;
            }
        }
        return special;
    }
    const SegTree::EndArrays& e = tree.leafEndArrays();
    const auto a = static_cast<float>(line.a), b = static_cast<float>(line.b), k = static_cast<float>(d0);
    const float *x1 = e.x1.data() + leaf.slot, *y1 = e.y1.data() + leaf.slot;
    const float *x2 = e.x2.data() + leaf.slot, *y2 = e.y2.data() + leaf.slot;
    const Floats zero{};
    Masks right{}, left{}, oneSided{};
    // Up to 32 segs from `first` on; the padding's NaNs compare false: on
    // neither side, marked special, and masked off below.
    const auto count = [&](uint32_t first, uint32_t end) {
        Bits special{}, bits{1, 2, 4, 8};
        for (uint32_t i = first; i < end; i += lanes) {
            const Floats d1 = k - a * loadFloats(x1 + i) + b * loadFloats(y1 + i);
            const Floats d2 = k - a * loadFloats(x2 + i) + b * loadFloats(y2 + i);
            const Floats greater = d1 > d2 ? d1 : d2, less = d1 < d2 ? d1 : d2;
            const Masks toRight = greater > zero, toLeft = less < zero;
            const Masks oneSide = toRight ^ toLeft;  // else both (a crossing) or neither (on the line)
            right -= toRight & oneSide;
            left -= toLeft & oneSide;
            oneSided -= oneSide;
            special |= std::bit_cast<Bits>(~oneSide) & bits;
            bits <<= lanes;
        }
        return uint64_t{special[0] | special[1] | special[2] | special[3]};
    };
    const uint32_t half = std::min(n, 32u);
    const uint64_t special = count(0, half) | (count(half, n) << 32);
    c.right += right[0] + right[1] + right[2] + right[3];
    c.left += left[0] + left[1] + left[2] + left[3];
    c.counted += oneSided[0] + oneSided[1] + oneSided[2] + oneSided[3];
    return special & (~uint64_t{0} >> (64 - n));
}

// The cost at which candidate q no longer beats `best`: the best cost, or one
// more when the best is of a later candidate (the earlier one wins a tie).
int64_t costToBeat(size_t q, const std::atomic<Score>& best) {
    const Score b = best.load(std::memory_order_relaxed);
    return static_cast<int64_t>(b >> 32) + (q < (b & 0xFFFFFFFFu) ? 1 : 0);
}

bool cannotWin(const SideCount& c, int64_t total, size_t q, const std::atomic<Score>& best) {
    return leastCost(c.right, c.left, c.counted, total) >= costToBeat(q, best);
}

// The same while no seg has been found on both sides (the counting of boxes
// and of the segs wholly on one side): then there are no cuts, and the larger
// side ends at least at half of all segs.
bool cannotWinUncut(const SideCount& c, int64_t total, size_t q, const std::atomic<Score>& best) {
    return std::max({c.right, c.left, (total + 1) / 2}) >= costToBeat(q, best);
}

// Counts the list against candidate q into `c`; false as soon as the
// candidate can no longer beat `best`. The boxes wholly on one side are
// counted first, so that a lopsided candidate is given up before any seg is
// classified; then the segs of the boxes the line passes through.
bool countCandidate(const ListGeometry& g, const SegTree& tree, size_t q, const std::atomic<Score>& best,
                    SideCount& c) {
    const PartitionLine& line = g.lines[q];
    const auto total = static_cast<int64_t>(g.ends.size());
    const SegTree::TreeNode* treeNodes = tree.treeNodes().data();
    const BoxSides sides(line);
    // Boxes the line passes through: leaves wait in touchedLeaves, inner
    // boxes in a queue, so that the walk goes down the tree level by level
    // (the larger boxes first). Each box enters at most once.
    thread_local std::vector<int32_t> openBoxes, touchedLeaves;
    const size_t boxCount = tree.treeNodes().size();
    if (openBoxes.size() <= boxCount) {
        openBoxes.resize(boxCount + 1);
        touchedLeaves.resize(boxCount + 1);
    }
    int32_t* const open = openBoxes.data();
    int32_t* const leaves = touchedLeaves.data();
    size_t openFirst = 0, openEnd = 0, leafCount = 0;
    // Counts a box wholly on one side at once, or keeps it for later, without
    // a branch: the box is written at the end of both lists, and the list it
    // belongs to grows by one.
    auto place = [&](int32_t index) {
        const SegTree::TreeNode& node = treeNodes[index];
        const int64_t segsHere = node.end - node.begin;
        const int64_t right = sides.least(node.box) > 0;    // every end strictly right
        const int64_t left = sides.greatest(node.box) < 0;  // every end strictly left
        c.right += right * segsHere;
        c.left += left * segsHere;
        c.counted += (right + left) * segsHere;
        const auto touched = static_cast<size_t>(1 - right - left);
        const size_t leaf = node.first < 0;
        leaves[leafCount] = index;
        leafCount += touched & leaf;
        open[openEnd] = index;
        openEnd += touched & (leaf ^ 1);
    };
    place(0);
    while (openFirst != openEnd) {
        if (cannotWinUncut(c, total, q, best)) return false;
        const int32_t first = treeNodes[open[openFirst++]].first;
        place(first);
        place(first + 1);
    }
    // The segs that cross the line or lie on it cost the most to classify:
    // they come after all the others, so that a candidate given up on those
    // never classifies them.
    thread_local std::vector<uint64_t> leafSpecials;
    if (leafSpecials.size() <= boxCount) leafSpecials.resize(boxCount + 1);
    for (size_t k = 0; k < leafCount; ++k) {
        if (cannotWinUncut(c, total, q, best)) return false;
        leafSpecials[k] = countLeaf(line, tree, treeNodes[leaves[k]], c);
    }
    for (size_t k = 0; k < leafCount; ++k) {
        const uint32_t begin = treeNodes[leaves[k]].begin;
        for (uint64_t rest = leafSpecials[k]; rest != 0; rest &= rest - 1) {
            if (cannotWin(c, total, q, best)) return false;
            const uint32_t i = begin + static_cast<uint32_t>(std::countr_zero(rest));
            countSpecialSeg(line, g, q, tree.leafEnds()[i], tree.leafPositions()[i], c);
        }
    }
    return true;
}

// The score of a candidate with `right` and `left` segs of a list of `total`;
// a candidate with no seg on one side never wins.
Score candidateScore(int64_t right, int64_t left, int64_t total, size_t q) {
    if (right == 0 || left == 0) return score(costLimit, q);
    return score(std::max(right, left) + 8 * (right + left - total), q);
}

void offer(Score mine, std::atomic<Score>& best) {
    Score current = best.load(std::memory_order_relaxed);
    while (mine < current && !best.compare_exchange_weak(current, mine, std::memory_order_relaxed)) {
    }
}

// Counts the list against candidate q and offers its score to `best`,
// giving up as soon as it can no longer beat it.
void evaluateCandidate(const ListGeometry& g, const SegTree& tree, size_t q, std::atomic<Score>& best) {
    SideCount c;
    if (countCandidate(g, tree, q, best, c))
        offer(candidateScore(c.right, c.left, static_cast<int64_t>(g.ends.size()), q), best);
}

// Two candidates classify every seg alike when they lie on one line, run
// the same way, carry the same direction value (it decides collinear segs at
// right angles to the line) and give the same terms of the crossing point:
// collinear segs compute those from their own ends and can round them
// differently, and then may cut or spare a seg differently. A later such
// candidate ends with the earlier one's cost and loses the tie, so it need
// not be evaluated.
bool sameCount(const PartitionLine& p, int16_t pDirection, const PartitionLine& q, int16_t qDirection) {
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return pDirection == qDirection && bits(p.m1) == bits(q.m1) && bits(p.mc1) == bits(q.mc1) &&
           bits(p.k1) == bits(q.k1) && bits(p.kc1) == bits(q.kc1) && sideValue(p, q.x1, q.y1) == 0 &&
           sideValue(p, q.x1 + q.dx, q.y1 + q.dy) == 0 &&
           static_cast<int64_t>(p.dx) * q.dx + static_cast<int64_t>(p.dy) * q.dy > 0;
}

uint64_t lineHash(const PartitionLine& line, int16_t direction) {
    uint64_t h = static_cast<uint16_t>(direction);
    for (const double v : {line.m1, line.mc1, line.k1, line.kc1})
        h = (h ^ std::bit_cast<uint64_t>(v)) * 0x9E3779B97F4A7C15u;
    return h;
}

// The slot of an open-addressed table of lines (entries are an index + 1, 0
// when empty; 2^bits slots) that holds the line counting like (line,
// direction), or the empty slot where it would go. entry(k) gives the line
// and direction of index k.
template <typename Entry>
size_t lineSlot(const std::vector<uint32_t>& table, int bits, const PartitionLine& line, int16_t direction,
                const Entry& entry) {
    const size_t mask = table.size() - 1;
    size_t slot = lineHash(line, direction) >> (64 - bits);  // the well mixed high bits
    for (; table[slot] != 0; slot = (slot + 1) & mask) {
        const auto [other, otherDirection] = entry(table[slot] - 1);
        if (sameCount(other, otherDirection, line, direction)) break;
    }
    return slot;
}

// The candidates worth evaluating, in list order: every seg of nonzero length
// that counts unlike every earlier one (a table of the first of each kind).
std::vector<uint32_t> distinctCandidates(const ListGeometry& g) {
    const size_t n = g.ends.size();
    int bits = 4;
    while ((size_t{1} << bits) < 2 * n) ++bits;
    thread_local std::vector<uint32_t> table;
    table.assign(size_t{1} << bits, 0);
    const auto entry = [&](uint32_t p) { return std::pair{std::cref(g.lines[p]), g.directions[p]}; };
    std::vector<uint32_t> distinct;
    distinct.reserve(n);
    for (uint32_t q = 0; q < n; ++q) {
        if (zeroLength(g.ends[q])) continue;
        const size_t slot = lineSlot(table, bits, g.lines[q], g.directions[q], entry);
        if (table[slot] != 0) continue;  // repeats an earlier candidate
        table[slot] = q + 1;
        distinct.push_back(q);
    }
    return distinct;
}

// Lists shorter than this are evaluated on the calling thread alone.
constexpr size_t parallelListSize = 128;

// Runs task(k) for every k below `count`, shared out among the workers'
// threads in chunks when the list is long enough to be worth it.
template <typename Task>
void forEachCandidate(size_t count, size_t listSize, Sharing* workers, const Task& task) {
    sharePieces(listSize >= parallelListSize ? workers : nullptr, count, 16, [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) task(k);
    });
}

// The chosen position for the best score found; when no candidate has segs
// on both sides, the first seg of nonzero length.
size_t chosenPosition(Score best, const SegList& list) {
    if ((best >> 32) < static_cast<uint64_t>(costLimit)) return best & 0xFFFFFFFFu;
    for (size_t q = 0; q < list.size(); ++q)
        if (!zeroLength(segEnds(list[q]))) return q;
    return 0;
}

// The line of `counts` that a seg of that line and direction counts like,
// added when there is none (not counted yet, no member).
uint32_t lineFor(CandidateCounts& counts, const PartitionLine& line, int16_t direction) {
    const auto entry = [&](uint32_t k) {
        return std::pair{std::cref(counts.lines[k].line), counts.lines[k].direction};
    };
    if (2 * (counts.lines.size() + 1) > counts.table.size()) {  // keep the table at most half full
        counts.bits = std::max(counts.bits + 1, 4);
        while ((size_t{1} << counts.bits) < 4 * (counts.lines.size() + 1)) ++counts.bits;
        counts.table.assign(size_t{1} << counts.bits, 0);
        for (uint32_t k = 0; k < counts.lines.size(); ++k)
            counts.table[lineSlot(counts.table, counts.bits, counts.lines[k].line, counts.lines[k].direction, entry)] =
                k + 1;
    }
    const size_t slot = lineSlot(counts.table, counts.bits, line, direction, entry);
    if (counts.table[slot] != 0) return counts.table[slot] - 1;
    counts.lines.push_back({line, direction, 0, 0, 0, false});
    counts.table[slot] = static_cast<uint32_t>(counts.lines.size());
    return static_cast<uint32_t>(counts.lines.size() - 1);
}

// A seg joins its line: a line that had no member is counted afresh.
void joinLine(CandidateCounts& counts, uint32_t k) {
    CandidateCount& c = counts.lines[k];
    if (c.members++ == 0) c.counted = false;
}

// The lines of every seg of the list, for a list that carries none yet.
void findLines(const ListGeometry& g, CandidateCounts& counts) {
    counts.lineOf.assign(g.ends.size(), CandidateCounts::noLine);
    for (size_t q = 0; q < g.ends.size(); ++q) {
        if (zeroLength(g.ends[q])) continue;
        counts.lineOf[q] = lineFor(counts, g.lines[q], g.directions[q]);
        joinLine(counts, counts.lineOf[q]);
    }
}

// Fewer new lines than this are counted without the box tree.
constexpr size_t plainlyCounted = 64;

// Counts the list against the lines of `fresh` (each given with the position
// of its first seg): a few lines (the pieces of the last division's cuts) seg
// by seg, which costs less than building the box tree; many through the box
// tree, shared among the threads. The lists that carry counts lose a few segs
// at each division, so there is too little work between two divisions to be
// worth waking the threads for.
void countLines(const SegList& list, const ListGeometry* geometry, Sharing* workers,
                const std::vector<std::pair<uint32_t, uint32_t>>& fresh, CandidateCounts& counts) {
    if (fresh.size() < plainlyCounted) {
        for (const auto& [k, first] : fresh) {
            CandidateCount& c = counts.lines[k];
            c.right = c.left = 0;
            for (const WorkSeg& s : list) addSeg(c.line, c.direction, segEnds(s), s.direction, c.right, c.left);
        }
    } else {
        const ListGeometry made = geometry ? ListGeometry{} : listGeometry(list);
        const ListGeometry& g = geometry ? *geometry : made;
        const SegTree tree(g.ends);
        const std::atomic<Score> noBound{~Score{0}};
        forEachCandidate(fresh.size(), list.size(), workers, [&](size_t u) {
            SideCount full;
            countCandidate(g, tree, fresh[u].second, noBound, full);
            counts.lines[fresh[u].first].right = full.right;
            counts.lines[fresh[u].first].left = full.left;
        });
    }
    for (const auto& [k, first] : fresh) counts.lines[k].counted = true;
}

// The partition chosen from every candidate's full count: the candidates are
// the first seg of each line in list order (as in distinctCandidates), their
// counts carried or made here.
size_t chooseCountedPartition(const SegList& list, Sharing* workers, CandidateCounts& counts) {
    std::unique_ptr<ListGeometry> geometry;
    if (counts.lineOf.empty()) {
        geometry = std::make_unique<ListGeometry>(listGeometry(list));
        findLines(*geometry, counts);
    }
    std::vector<bool> seen(counts.lines.size());
    std::vector<uint32_t> candidates;  // positions
    std::vector<std::pair<uint32_t, uint32_t>> fresh;
    for (uint32_t q = 0; q < list.size(); ++q) {
        const uint32_t k = counts.lineOf[q];
        if (k == CandidateCounts::noLine || seen[k]) continue;
        seen[k] = true;
        candidates.push_back(q);
        if (!counts.lines[k].counted) fresh.push_back({k, q});
    }
    countLines(list, geometry.get(), workers, fresh, counts);
    Score best = score(costLimit, 0);
    for (const uint32_t q : candidates) {
        const CandidateCount& c = counts.lines[counts.lineOf[q]];
        best = std::min(best, candidateScore(c.right, c.left, static_cast<int64_t>(list.size()), q));
    }
    return chosenPosition(best, list);
}

}  // namespace

size_t choosePartition(const SegList& list, Sharing* workers) {
    if (list.empty()) return noPartition;
    const ListGeometry g = listGeometry(list, workers);
    const SegTree tree(g.ends, workers);
    const std::vector<uint32_t> candidates = distinctCandidates(g);
    std::atomic<Score> best{score(costLimit, 0)};
    forEachCandidate(candidates.size(), list.size(), workers,
                     [&](size_t k) { evaluateCandidate(g, tree, candidates[k], best); });
    return chosenPosition(best.load(), list);
}

int32_t splitOffset(const WorkSeg& seg, bool& trouble) {
    const Linedef& l = linedefs[static_cast<size_t>(seg.linedef)];
    const Vertex& r = vertexes[static_cast<size_t>(seg.direction == 0 ? l.startVertex : l.endVertex)];
    const double dx = r.x - seg.x1, dy = r.y - seg.y1;
    trouble = dx == 0 && dy == 0;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// Cuts seg s at p: s keeps the piece from its start; the new seg, returned,
// runs from p to s's old end.
static WorkSeg cutSeg(WorkSeg& s, Point p, size_t step, std::vector<Cut>& cuts) {
    const int32_t number = cutCount.fetch_add(1);
    WorkSeg piece = s;
    piece.startVertex = cutVertexReference(number);
    piece.x1 = p.x;
    piece.y1 = p.y;
    bool trouble = false;
    piece.offset = splitOffset(piece, trouble);
    s.endVertex = piece.startVertex;
    s.x2 = p.x;
    s.y2 = p.y;
    cuts.push_back({step, number, {p.x, p.y}, trouble});
    return piece;
}

namespace {

// A seg's ends and direction value: what it adds to a count.
struct CountedSeg {
    SegEnds ends;
    int16_t direction;
};
CountedSeg countedSeg(const WorkSeg& s) { return {segEnds(s), s.direction}; }

// Corrects the counts of the lines still counted for a side: the segs of the
// list that it lost (moved to the other side or cut) no longer count, the
// pieces it gained do.
void correctCounts(CandidateCounts& counts, const std::vector<CountedSeg>& lost,
                   const std::vector<CountedSeg>& gained) {
    for (CandidateCount& c : counts.lines) {
        if (!c.counted || c.members == 0) continue;
        int64_t lostRight = 0, lostLeft = 0;
        for (const CountedSeg& s : lost) addSeg(c.line, c.direction, s.ends, s.direction, lostRight, lostLeft);
        for (const CountedSeg& s : gained) addSeg(c.line, c.direction, s.ends, s.direction, c.right, c.left);
        c.right -= lostRight;
        c.left -= lostLeft;
    }
}

// What a division did to each seg of its list, for correcting the counts.
struct DivisionTrace {
    std::vector<bool> wentLeft;                       // per step, segs not cut
    std::vector<bool> cut;                            // per step
    std::vector<CountedSeg> cutOriginals;             // in walk order
    std::vector<std::pair<bool, CountedSeg>> pieces;  // (on the left, piece) of each cut
};

// Drops the lines that no seg of the list is on any more, once they are as
// many as the others: every division leaves a few, and walking them would
// soon cost more than the counting.
void dropEmptyLines(CandidateCounts& counts) {
    size_t kept = 0;
    for (const CandidateCount& c : counts.lines) kept += c.members > 0;
    if (counts.lines.size() < 2 * kept + 64) return;
    std::vector<uint32_t> renumbered(counts.lines.size(), CandidateCounts::noLine);
    std::vector<CandidateCount> lines;
    lines.reserve(kept);
    for (size_t k = 0; k < counts.lines.size(); ++k) {
        if (counts.lines[k].members == 0) continue;
        renumbered[k] = static_cast<uint32_t>(lines.size());
        lines.push_back(counts.lines[k]);
    }
    for (uint32_t& k : counts.lineOf)
        if (k != CandidateCounts::noLine) k = renumbered[k];
    counts.lines = std::move(lines);
    counts.table.clear();  // rebuilt by the next lineFor
    counts.bits = 0;
}

// Hands the counts on to a side left nearly whole: its lines and their
// counts, corrected, when the list was divided from counts; else empty (its
// division finds its lines and counts them in full).
void handOnCounts(Division& d, const SegList& list, const DivisionTrace& trace,
                  std::unique_ptr<CandidateCounts> counts) {
    const bool wholeLeft = d.left.size() > d.right.size();
    const SegList& whole = wholeLeft ? d.left : d.right;
    const size_t other = (wholeLeft ? d.right : d.left).size();
    if (whole.size() < countedListSize || other * 16 > list.size()) return;
    std::unique_ptr<CandidateCounts>& handed = wholeLeft ? d.leftCounts : d.rightCounts;
    if (!counts) {
        handed = std::make_unique<CandidateCounts>();
        return;
    }
    // The side's segs in its order: those of the list that stayed, and the
    // pieces of cut segs on this side, each where its original was.
    std::vector<CountedSeg> lost = trace.cutOriginals, gained;
    std::vector<uint32_t> lineOf;
    lineOf.reserve(whole.size());
    auto leave = [&](uint32_t k) {
        if (k != CandidateCounts::noLine) --counts->lines[k].members;
    };
    for (size_t step = 0, cut = 0; step < list.size(); ++step) {
        const uint32_t k = counts->lineOf[step];
        if (trace.cut[step]) {
            leave(k);
            for (const auto& [left, piece] : {trace.pieces[2 * cut], trace.pieces[2 * cut + 1]}) {
                if (left != wholeLeft) continue;
                gained.push_back(piece);
                lineOf.push_back(lineFor(*counts, partitionLine(piece.ends), piece.direction));
                joinLine(*counts, lineOf.back());
            }
            ++cut;
        } else if (trace.wentLeft[step] == wholeLeft) {
            lineOf.push_back(k);
        } else {
            leave(k);
            lost.push_back(countedSeg(list[step]));
        }
    }
    correctCounts(*counts, lost, gained);
    counts->lineOf = std::move(lineOf);
    dropEmptyLines(*counts);
    handed = std::move(counts);
}

}  // namespace

Division divideSegs(SegList list, Sharing* workers, std::unique_ptr<CandidateCounts> counts) {
    if (list.empty()) fatalError("Couldn't pick nodeline!");
    const size_t q = counts ? chooseCountedPartition(list, workers, *counts) : choosePartition(list, workers);
    Division d{list[q], {}, {}, {}, {}, {}};
    const PartitionLine line = partitionLine(segEnds(d.partition));
    // Only counts handed on need to know where each seg went.
    DivisionTrace trace;
    if (counts) trace = {std::vector<bool>(list.size()), std::vector<bool>(list.size()), {}, {}};
    size_t partitionOnRight = 0;
    for (size_t step = 0; step < list.size(); ++step) {
        WorkSeg& s = list[step];
        if (step == q) {
            partitionOnRight = d.right.size();
            d.right.push_back(s);
            continue;
        }
        const SegEnds ends = segEnds(s);
        Point cut{};
        const int flags = classifySeg(line, ends, &cut);
        if (isCut(flags)) {
            const CountedSeg original = countedSeg(s);
            const WorkSeg piece = cutSeg(s, cut, step, d.cuts);
            ((flags & startLeft) ? d.left : d.right).push_back(s);
            ((flags & endLeft) ? d.left : d.right).push_back(piece);
            if (counts) {
                trace.cut[step] = true;
                trace.cutOriginals.push_back(original);
                trace.pieces.push_back({(flags & startLeft) != 0, countedSeg(s)});
                trace.pieces.push_back({(flags & endLeft) != 0, countedSeg(piece)});
            }
        } else {
            const bool right = isCollinear(flags) ? collinearGoesRight(line, ends, s.direction, d.partition.direction)
                                                  : !touchesLeft(flags);
            if (counts) trace.wentLeft[step] = !right;
            (right ? d.right : d.left).push_back(s);
        }
    }
    if (d.left.empty()) {  // nothing on the left: the partition seg alone goes there
        d.left.push_back(d.right[partitionOnRight]);
        d.right.erase(d.right.begin() + static_cast<std::ptrdiff_t>(partitionOnRight));
        if (counts) trace.wentLeft[q] = true;
    }
    handOnCounts(d, list, trace, std::move(counts));
    return d;
}
