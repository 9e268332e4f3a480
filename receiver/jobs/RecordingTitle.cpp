#include "receiver/jobs/RecordingTitle.h"

#include <QFile>
#include <QStringDecoder>

namespace RecordingTitle {

namespace {

// UTF-8 as receivers write it; bytes that are no UTF-8 are taken as Latin-1, so an older
// receiver's title still reads.
QString DecodeLine(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (utf8.hasError())
        text = QString::fromLatin1(line);
    return text;
}

bool HasControlCharacters(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

QString FromMeta(const QByteArray& meta) {
    if (meta.contains('\0')) // binary, not a receiver's text file
        return {};
    const QList<QByteArray> lines = meta.split('\n');
    if (lines.size() < 2)
        return {};
    QByteArray line = lines.at(1);
    if (line.endsWith('\r'))
        line.chop(1);
    const QString title = DecodeLine(line).trimmed();
    if (HasControlCharacters(title))
        return {};
    return title.left(kTitleLengthLimit);
}

QString MetaFileOf(const TRecordingSet& set) {
    const QString meta = set.name + QStringLiteral(".meta");
    return set.members.size() > 1 && set.members.contains(meta) ? meta : QString();
}

QString FromLocalFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMetaBytesLimit)
        return {};
    return FromMeta(file.read(kMetaBytesLimit));
}

} // namespace RecordingTitle
