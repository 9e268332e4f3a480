#pragma once

#include <array>
#include <cstdint>

// One terminal row: a text byte and an attribute byte per cell. A row always holds
// TLine::Cells cells whatever the column count, so a cursor that runs past the shown
// columns still writes into storage that exists.
struct TLine {
    static constexpr int Cells = 161;
    static constexpr uint8_t Blank = 32;
    static constexpr uint8_t DefaultAttr = 7;

    std::array<uint8_t, Cells> Txt;
    std::array<uint8_t, Cells> Att;

    TLine() { Clear(DefaultAttr); }

    // All text bytes become spaces and all attribute bytes become `attr`.
    void Clear(uint8_t attr) {
        Txt.fill(Blank);
        Att.fill(attr);
    }
};
