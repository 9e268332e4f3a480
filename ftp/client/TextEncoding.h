#pragma once

// The text encodings of an FTP connection: how command and listing text becomes bytes on the
// wire and back.

#include <QByteArray>
#include <QString>

enum class TTextEncoding {
    teAscii7,   // 7-bit ASCII: anything else becomes '?'
    teEightBit, // one byte per character, the low 8 bits of its code (ISO 8859-1 both ways)
    teUtf8,     // UTF-8 path names once the server announced or accepted UTF8
};

QByteArray EncodeText(const QString& text, TTextEncoding encoding);
QString DecodeText(const char* data, qsizetype size, TTextEncoding encoding);
inline QString DecodeText(const QByteArray& bytes, TTextEncoding encoding) {
    return DecodeText(bytes.constData(), bytes.size(), encoding);
}
