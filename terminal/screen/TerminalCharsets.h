#pragma once

#include <array>
#include <cstdint>

using TCharTable = std::array<uint8_t, 256>;

// Table A: ISO 8859-1 mapped onto code page 437; 128..159 become spaces.
const TCharTable& CharTableA();
// Table B: table A with the DEC special-graphics letters mapped to box-drawing characters.
const TCharTable& CharTableB();
