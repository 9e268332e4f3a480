#pragma once

#include <QChar>
#include <cstdint>

// The character a cell byte is drawn as: code page 437 for an OEM font, Windows-1252 for
// an ANSI font.
QChar CellGlyph(uint8_t byte, bool oem);
