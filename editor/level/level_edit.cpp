/*
 * Adds and deletes level records while keeping the indexes between linedefs, sidedefs, vertexes
 * and sectors in step. Removing a record can move another into its slot, so each deletion of a
 * vertex, sidedef or sector then changes references from the moved record's old index to the freed
 * one. Linedef and sector deletions go through deleteSidedef, so a sidedef index read before such
 * a call may be stale after it.
 */
#include "editor/level/level_edit.h"

#include "editor/level/level.h"
#include "wad/lump_name.h"

namespace {

template <class A, class R>
int16_t addTo(A* array, const R& record) {
    return array ? array->add(record) : -1;
}

// Every linedef reference to sidedef `from` becomes `to`.
void repointSidedef(int16_t from, int16_t to) {
    for (Linedef& l : level.linedefs->records()) {
        if (l.rightSidedef == from) l.rightSidedef = to;
        if (l.leftSidedef == from) l.leftSidedef = to;
    }
}

// The sector field of a sidedef that some linedef refers to and that exists.
int16_t* sectorOfSide(int16_t s) {
    Sidedef* side = level.sidedefs->at(s);
    return side ? &side->sector : nullptr;
}

}  // namespace

int16_t addThing(int16_t templateThing, int16_t x, int16_t y) {
    if (!level.things) return -1;
    const Thing* model = level.things->at(templateThing);
    Thing t = model ? *model : Thing{0, 0, 0, 1, thingLevels12 | thingLevel3 | thingLevels45};
    t.x = x;
    t.y = y;
    return level.things->add(t);
}

void deleteThing(int16_t t) {
    if (level.things) level.things->remove(t);
}

int16_t addVertex(int16_t x, int16_t y) { return addTo(level.vertexes, Vertex{x, y}); }

void deleteVertex(int16_t v) {
    if (!level.vertexes) return;
    // The result is the old index of the record that moved into v, negative when none moved. With
    // 10 vertexes, deleting 3 moves 9 into 3, and linedefs naming 9 then name 3.
    const int16_t moved = level.vertexes->remove(v);
    if (moved < 0 || !level.linedefs) return;
    for (Linedef& l : level.linedefs->records()) {
        if (l.startVertex == moved) l.startVertex = v;
        if (l.endVertex == moved) l.endVertex = v;
    }
}

int16_t addSidedef() {
    Sidedef s{};
    setLumpName(s.upperTexture, "-");
    setLumpName(s.lowerTexture, "-");
    setLumpName(s.middleTexture, "STARTAN3");
    s.sector = -1;
    return addTo(level.sidedefs, s);
}

void deleteSidedef(int16_t s) {
    if (!level.sidedefs || !level.sidedefs->at(s)) return;
    // Must come before the removal: afterwards s can name the moved record, and clearing then
    // would cut that record's users off too.
    if (level.linedefs) repointSidedef(s, -1);
    const int16_t moved = level.sidedefs->remove(s);
    if (moved >= 0 && level.linedefs) repointSidedef(moved, s);
}

int16_t addLinedef(int16_t a, int16_t b) {
    // Fullness is tested before the sidedef is made, so a refused linedef leaves no unused sidedef
    // behind.
    if (!level.linedefs || level.linedefs->isFull()) return -1;
    for (const Linedef& l : level.linedefs->records())
        if ((l.startVertex == a && l.endVertex == b) || (l.startVertex == b && l.endVertex == a)) return -1;
    const int16_t right = addSidedef();
    return level.linedefs->add(Linedef{a, b, linedefImpassable, 0, 0, right, -1});
}

void deleteLinedef(int16_t L) {
    if (!level.linedefs || !level.linedefs->at(L)) return;
    // When both sides share one sidedef, this call sets both references to -1 and the next one
    // does nothing.
    deleteSidedef(level.linedefs->at(L)->rightSidedef);
    // Read again: removing the right side may have moved the left one.
    deleteSidedef(level.linedefs->at(L)->leftSidedef);
    level.linedefs->remove(L);
}

int16_t addSector() {
    Sector s{};
    s.floorHeight = 0;
    s.ceilingHeight = 128;
    setLumpName(s.floorFlat, "FLOOR4_8");
    setLumpName(s.ceilingFlat, "CEIL3_5");
    s.lightLevel = 255;
    return addTo(level.sectors, s);
}

void deleteSector(int16_t c) {
    if (!level.sectors || !level.sectors->at(c)) return;
    if (level.linedefs && level.sidedefs) {
        for (int16_t i = 0; i < level.linedefs->count(); ++i) {
            int16_t* right = sectorOfSide(level.linedefs->at(i)->rightSidedef);
            // A sidedef serving both sides of this line loses its sector here, so the left test
            // below no longer matches and the sidedef is kept.
            if (right && *right == c) *right = -1;
            const int16_t left = level.linedefs->at(i)->leftSidedef;
            const int16_t* leftSector = sectorOfSide(left);
            if (leftSector && *leftSector == c) deleteSidedef(left);
        }
    }
    const int16_t moved = level.sectors->remove(c);
    if (moved < 0 || !level.linedefs || !level.sidedefs) return;
    // Only sides that some linedef uses are re-pointed.
    for (const Linedef& l : level.linedefs->records()) {
        for (int16_t s : {l.rightSidedef, l.leftSidedef}) {
            // A shared side may be met more than once; after the first change its sector is c, so
            // later visits leave it alone.
            int16_t* sector = sectorOfSide(s);
            if (sector && *sector == moved) *sector = c;
        }
    }
}
