// SHA-256 of a byte string, as lower-case hex (for the golden outputs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string sha256Hex(const std::vector<uint8_t>& bytes);
