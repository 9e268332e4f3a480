#include "app/SettingsFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

namespace SettingsFile {

namespace {

QString DecodeText(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(
        QByteArrayView(bytes.constData(), std::min<qsizetype>(bytes.size(), 4)));
    // Only a byte-order mark selects Unicode; UTF-32 marks are not ours to honour.
    const bool isBom =
        marked && (*marked == QStringConverter::Utf8 || *marked == QStringConverter::Utf16LE ||
                   *marked == QStringConverter::Utf16BE);
    QStringDecoder decoder(isBom ? *marked : QStringConverter::System,
                           QStringConverter::Flag::Default);
    return decoder.decode(bytes);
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

} // namespace

QStringList Decode(const QByteArray& bytes) {
    return SplitLines(DecodeText(bytes));
}

QByteArray Encode(const QStringList& lines) {
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Decode(file.readAll());
}

bool Write(const QString& path, const QStringList& lines) {
    // Written to a temporary file and renamed over the old one, so a failed write never
    // leaves a half-written settings file behind; where the folder takes no new files, the
    // file itself is rewritten.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Encode(lines);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace SettingsFile
