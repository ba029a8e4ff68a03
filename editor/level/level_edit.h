// The ten operations through which the editing modes add and delete records
// of the level. A deletion never leaves a hole: the array's last record moves
// into the freed slot (move-last removal) and every index that other records
// hold for it is re-pointed. The operations neither draw nor notify; the
// calling mode does that.
//
// Every operation works on the level's current arrays. An index outside its
// array (records from a file may name any index) is never followed: a
// deletion of it changes nothing, a reference to it is passed over. A
// missing array counts as empty. An add returns the new record's index, or
// -1 when its array is missing or full (32767 records).
#pragma once

#include <cstdint>

// A copy of thing `templateThing` at (x, y); with -1, or an index that is not
// a thing, a type 1 thing facing 0 on skill levels 1 to 5.
int16_t addThing(int16_t templateThing, int16_t x, int16_t y);
void deleteThing(int16_t t);

int16_t addVertex(int16_t x, int16_t y);
// The caller removes the linedefs that use v first; linedefs naming the
// vertex that moves into v's slot are re-pointed.
void deleteVertex(int16_t v);

// Offsets 0, textures "-", "-" and "STARTAN3", no sector.
int16_t addSidedef();
// Clears every linedef's reference to s (a shared sidedef leaves every line
// that used it), then removes s.
void deleteSidedef(int16_t s);

// An impassable linedef from a to b with a new right sidedef and no left
// one; -1, with nothing added, when a linedef joins a and b already in
// either direction.
int16_t addLinedef(int16_t a, int16_t b);
// Removes L and its sidedefs; its vertexes and the sectors its sides faced
// stay.
void deleteLinedef(int16_t L);

// Floor 0 "FLOOR4_8", ceiling 128 "CEIL3_5", light 255.
int16_t addSector();
// Right sides that faced c lose their sector; left sides that faced c are
// deleted. Then c is removed.
void deleteSector(int16_t c);
