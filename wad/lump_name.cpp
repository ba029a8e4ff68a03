/*
 * Compares, stores and converts names in fixed 8-byte fields that may lack a terminator. Each loop
 * therefore stops at 8 as well as at a NUL.
 */
#include "wad/lump_name.h"

#include <cstring>

const char* const levelLumpOrder[levelLumpCount] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                                    "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

bool lumpNameEquals(const char* entryName, const char* wanted) {
    for (int i = 0; i < lumpNameLength; ++i) {
        // Must come before the NUL test: it also rejects an entry that ends early or runs on.
        if (entryName[i] != wanted[i]) return false;
        if (wanted[i] == '\0') return true;
    }
    return true;
}

bool lumpNameHasPrefix(const char* entryName, const char* prefix, int n) {
    // Does not stop at a NUL, so n must not exceed 8 or the prefix's own length.
    return std::memcmp(entryName, prefix, static_cast<size_t>(n)) == 0;
}

void setLumpName(char* field, const char* name) {
    int i = 0;
    for (; i < lumpNameLength && name[i] != '\0'; ++i) field[i] = name[i];
    for (; i < lumpNameLength; ++i) field[i] = '\0';
}

std::string lumpNameString(const char* field) {
    size_t n = 0;
    while (n < lumpNameLength && field[n] != '\0') ++n;
    return std::string(field, n);
}
