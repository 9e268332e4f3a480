#pragma once

#include <cstddef>
#include <string>

// Deterministic terminal output streams for the benchmarks (same bytes on every run).
enum class StreamKind {
    Plain,  // shell text, lines of words ending CR LF
    Colour, // the same with an SGR sequence every few characters
    Cursor, // full-screen repaints: CSI H, CSI K, scrolling regions, clears
};

std::string GenerateStream(StreamKind kind, size_t bytes);
const char* StreamName(StreamKind kind);
