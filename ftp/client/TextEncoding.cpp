/*
 * Converts between QString and wire bytes for the three encodings. The eight-bit and ASCII forms
 * work per UTF-16 unit, so a character outside the BMP becomes two bytes.
 */
#include "ftp/client/TextEncoding.h"

QByteArray EncodeText(const QString& text, TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::teUtf8:
        return text.toUtf8();
    case TTextEncoding::teEightBit: {
        // The low 8 bits of each UTF-16 code: characters up to U+00FF go out unchanged.
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            bytes[i] = static_cast<char>(text[i].unicode() & 0xFF);
        return bytes;
    }
    case TTextEncoding::teAscii7:
        break;
    }
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[i] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    return bytes;
}

QString DecodeText(const char* data, qsizetype size, TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::teUtf8:
        return QString::fromUtf8(data, size);
    case TTextEncoding::teEightBit:
        // Latin-1 maps each byte to the code of equal value, which undoes the eight-bit encoding
        // for U+0000 to U+00FF.
        return QString::fromLatin1(data, size);
    case TTextEncoding::teAscii7:
        break;
    }
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text[i] = QChar(byte < 0x80 ? byte : '?');
    }
    return text;
}
