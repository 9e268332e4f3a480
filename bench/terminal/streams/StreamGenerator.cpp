/*
 * Builds deterministic terminal output streams. GenerateStream seeds a xorshift generator from the
 * stream kind, then appends whole units (a plain line, a coloured line or a repaint frame) until
 * the requested size is reached, so the result can run past that size by part of one unit. Word
 * draws characters from a fixed alphabet, and every line and frame builder calls it through the
 * one generator passed by reference, so the bytes depend only on the kind and the order of draws.
 * StreamName maps a kind to the name the benchmarks accept on their command line.
 */
#include "StreamGenerator.h"

#include <cstdint>

namespace {

// xorshift64: small, fast, and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed)
        : m_state(seed) {}
    // Shifts the state by 13, 7 and 17, then reduces it modulo bound, so bound must not be zero.
    uint32_t Next(uint32_t bound) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return uint32_t(m_state % bound);
    }

private:
    uint64_t m_state;
};

void Word(std::string& out, Random& random) {
    static const char letters[] = "etaoinshrdlucmfwypvbgkqjxz0123456789._-/";
    // Next(9) yields 0 to 8, so a word is 2 to 10 characters long.
    const uint32_t len = 2 + random.Next(9);
    for (uint32_t i = 0; i < len; ++i)
        out += letters[random.Next(sizeof letters - 1)];
}

void PlainLine(std::string& out, Random& random) {
    // Next(12) yields 0 to 11, so a line has 3 to 14 words.
    const uint32_t words = 3 + random.Next(12);
    for (uint32_t w = 0; w < words; ++w) {
        if (w > 0)
            out += ' ';
        Word(out, random);
    }
    out += "\r\n";
}

void ColourLine(std::string& out, Random& random) {
    const uint32_t words = 3 + random.Next(12);
    for (uint32_t w = 0; w < words; ++w) {
        // One of four SGR forms comes before each word: reset, bold with a foreground colour, a
        // foreground and background pair, or reverse video.
        switch (random.Next(4)) {
        case 0:
            out += "\x1b[0m";
            break;
        case 1:
            out += "\x1b[1;3" + std::to_string(random.Next(8)) + 'm';
            break;
        case 2:
            out += "\x1b[3" + std::to_string(random.Next(8)) + ";4" +
                   std::to_string(random.Next(8)) + 'm';
            break;
        default:
            out += "\x1b[7m";
        }
        Word(out, random);
        out += ' ';
    }
    // The attributes are reset at the line's end, so each line starts from the defaults.
    out += "\x1b[m\r\n";
}

void RepaintFrame(std::string& out, Random& random) {
    // About one frame in ten begins with cursor home and a screen clear.
    if (random.Next(10) == 0)
        out += "\x1b[H\x1b[2J";
    for (int row = 1; row <= 25; ++row) {
        // The text of each of the 25 rows starts at a random column from 1 to 10, and the rest of
        // the row is erased.
        out += "\x1b[" + std::to_string(row) + ";" + std::to_string(1 + random.Next(10)) + 'H';
        Word(out, random);
        out += ' ';
        Word(out, random);
        out += "\x1b[K";
    }
    // A status line kept while the region above it scrolls, as pagers and editors do.
    out += "\x1b[1;24r\x1b[24;1H";
    for (int i = 0; i < 3; ++i) {
        out += '\n';
        Word(out, random);
    }
    // Restores the full-screen scrolling region, then writes a reverse-video status line on row
    // 25.
    out += "\x1b[r\x1b[25;1H\x1b[7m-- status --\x1b[m\x1b[K";
}

} // namespace

std::string GenerateStream(StreamKind kind, size_t bytes) {
    // The seed differs for each kind, so each stream is repeatable but distinct from the others.
    Random random(0x5EED0000u + uint64_t(kind));
    std::string out;
    // The slack leaves room for the last unit, which may run past bytes.
    out.reserve(bytes + 4096);
    // The size is checked before each unit: bytes 0 gives an empty string, and any larger value
    // gives at least one unit.
    while (out.size() < bytes) {
        switch (kind) {
        case StreamKind::Plain:
            PlainLine(out, random);
            break;
        case StreamKind::Colour:
            ColourLine(out, random);
            break;
        case StreamKind::Cursor:
            RepaintFrame(out, random);
            break;
        }
    }
    return out;
}

const char* StreamName(StreamKind kind) {
    switch (kind) {
    case StreamKind::Plain:
        return "plain";
    case StreamKind::Colour:
        return "colour";
    // Any kind other than Plain and Colour is named "cursor".
    default:
        return "cursor";
    }
}
