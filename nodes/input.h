// Level input: the input WAD's header and directory, the five level lumps,
// and the renumbering that drops vertexes no linedef uses.
#pragma once

#include <cstdint>
#include <string>

void openInput(const std::string& fileName);
// Index of the first directory entry with that name; fatal when there is none.
int32_t findLump(const char* name);
void loadThings();
void loadLinedefs();
void loadVertexes();  // after loadLinedefs: it renumbers their vertex references
void loadSidedefs();
void loadSectors();
// Every sidedef reference of a linedef and every sector reference of a used
// sidedef must lie in its table; fatal, naming the record, otherwise.
void checkReferences();

// Seg records keep the linedef index as int16.
constexpr int64_t maxLinedefs = 32768;
