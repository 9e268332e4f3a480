#include "receiver/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace SettingsFile {

namespace {

// The encoding a byte-order mark at the start selects, if there is one of ours.
std::optional<QStringConverter::Encoding> MarkedEncoding(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(
        QByteArrayView(bytes.constData(), std::min<qsizetype>(bytes.size(), 4)));
    // UTF-32 marks are not ours to honour.
    if (marked && (*marked == QStringConverter::Utf8 || *marked == QStringConverter::Utf16LE ||
                   *marked == QStringConverter::Utf16BE))
        return marked;
    return std::nullopt;
}

struct TText {
    QString text;
    QStringConverter::Encoding encoding;
};

// Text with a UTF-16 mark is decoded as such; everything else must be valid in its encoding,
// or it is taken byte for byte as ISO 8859-1 (after a UTF-8 mark, which is dropped).
TText DecodeText(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> marked = MarkedEncoding(bytes);
    // Stateless, so a sequence cut off at the end counts as invalid instead of vanishing.
    QStringDecoder decoder(marked.value_or(QStringConverter::System),
                           QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError() || (marked && *marked != QStringConverter::Utf8))
        return {text, QStringConverter::System};
    const qsizetype markLength = marked ? 3 : 0;
    return {QString::fromLatin1(bytes.mid(markLength)), QStringConverter::Latin1};
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines << text.mid(start, i - start);
        i += (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

bool FitsLatin1(const QStringList& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const QString& line) {
        return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    });
}

} // namespace

TContents Decode(const QByteArray& bytes) {
    const TText decoded = DecodeText(bytes);
    return {SplitLines(decoded.text), decoded.encoding};
}

QByteArray Encode(const QStringList& lines, QStringConverter::Encoding encoding) {
    if (encoding == QStringConverter::Latin1 && !FitsLatin1(lines))
        encoding = QStringConverter::System;
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool IsSettingsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

std::optional<TContents> Read(const QString& path) {
    if (!IsSettingsFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Decode(file.readAll());
}

bool Write(const QString& path, const QStringList& lines, QStringConverter::Encoding encoding) {
    // Written to a temporary file and renamed over the old one, so a failed write never
    // leaves a half-written settings file behind; where the folder takes no new files, the
    // file itself is rewritten.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Encode(lines, encoding);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace SettingsFile
