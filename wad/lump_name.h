// Lump names: 8 bytes, NUL-padded, no terminator when all 8 are used.
#pragma once

#include <string>

constexpr int lumpNameLength = 8;

// True when the entry's bytes equal `wanted` up to and including wanted's
// terminating NUL, comparing at most 8 bytes. Case is significant.
bool lumpNameEquals(const char* entryName, const char* wanted);

// True when the first n bytes of the entry equal the first n bytes of prefix.
bool lumpNameHasPrefix(const char* entryName, const char* prefix, int n);

// The lumps that follow a level marker, in the order the game's files and
// saved levels list them.
constexpr int levelLumpCount = 10;
extern const char* const levelLumpOrder[levelLumpCount];

// Stores `name` into an 8-byte field: at most 8 characters, the rest NUL.
void setLumpName(char* field, const char* name);

// The field as a string: up to its first NUL, or all 8 characters.
std::string lumpNameString(const char* field);
