#pragma once

// The settings file "VEXO.ini": plain text, one value per line, no keys or sections.
//
// Reading: a leading byte-order mark selects UTF-8 or UTF-16 (either byte order); without one
// the bytes are in the platform's local 8-bit encoding. A line ends at CR LF, at a lone CR or
// at a lone LF; the end of the last line needs no line break.
// Bytes that are not valid in the encoding read as ISO 8859-1 instead, which maps every byte
// to one character and back, so an 8-bit password or a binary line after the sixth survives
// a start and a close unchanged.
// Writing: the encoding the file was read in (the local 8-bit encoding for Unicode files), no
// byte-order mark, every line followed by CR LF.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <optional>

namespace SettingsFile {

// Which line holds which connection setting (1-based, as the file is documented).
enum TLine {
    slIpAddress = 1,
    slUserName = 2,
    slPassword = 3,
    slFtpPort = 4,
    slTelnetPort = 5,
    slWebControlPort = 6,
};
constexpr int kSettingLineCount = 6;

// The lines of a file and the encoding to write them back in: the local 8-bit encoding, or
// ISO 8859-1 for a file whose bytes were not valid text in it.
struct TContents {
    QStringList lines;
    QStringConverter::Encoding encoding = QStringConverter::System;
};

TContents Decode(const QByteArray& bytes);
// Lines that ISO 8859-1 cannot hold (a character beyond U+00FF typed into a field) make the
// whole file go out in the local encoding instead, so no character is turned into "?".
QByteArray Encode(const QStringList& lines,
                  QStringConverter::Encoding encoding = QStringConverter::System);

// Only a regular file (or a link to one) is a settings file: a named pipe or a device would
// block or never end, so they count as missing.
bool IsSettingsFile(const QString& path);

// The file's contents, or nothing when it is not a settings file or cannot be read.
std::optional<TContents> Read(const QString& path);
// Rewrites the whole file; false when it could not be written.
bool Write(const QString& path, const QStringList& lines,
           QStringConverter::Encoding encoding = QStringConverter::System);

} // namespace SettingsFile
