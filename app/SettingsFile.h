#pragma once

// The settings file "VEXO.ini": plain text, one value per line, no keys or sections.
//
// Reading: a leading byte-order mark selects UTF-8 or UTF-16 (either byte order); without one
// the bytes are in the platform's local 8-bit encoding. A line ends at CR LF, at a lone CR or
// at a lone LF; the end of the last line needs no line break.
// Writing: the local 8-bit encoding, no byte-order mark, every line followed by CR LF.

#include <QByteArray>
#include <QString>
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

QStringList Decode(const QByteArray& bytes);
QByteArray Encode(const QStringList& lines);

// The file's lines, or nothing when it cannot be read.
std::optional<QStringList> Read(const QString& path);
// Rewrites the whole file; false when it could not be written.
bool Write(const QString& path, const QStringList& lines);

} // namespace SettingsFile
