/*
 * Gathers the lines of one reply from a line source supplied by the caller. Each line is trimmed
 * of control characters, blank lines are skipped, and reading stops at the first line shaped like
 * a reply end. The count of lines read, blank ones included, is capped.
 */
#include "ftp/client/FtpReplyReader.h"

#include "ftp/client/FtpExceptions.h"

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

QString TrimControl(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Every character at or below the space counts, so tabs, CR and LF are stripped as well.
    while (begin < end && line[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && line[end - 1].unicode() <= ' ')
        --end;
    return line.mid(begin, end - begin);
}

bool IsReplyEndLine(const QString& line) {
    // "226" ends a reply. "226-" has four characters and fails the space test, so it starts a
    // continuation.
    if (line.size() <= 3)
        return IsNumber(line);
    return IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) && line[3] == QLatin1Char(' ');
}

QStringList ReadReplyLines(const std::function<QString()>& readLine) {
    QStringList lines;
    int linesRead = 0;
    for (;;) {
        // The cap is checked before reading, so the 1001st read throws even for a blank line.
        if (++linesRead > kMaxReplyLines)
            throw EMaxLineCountExceeded();
        const QString line = TrimControl(readLine());
        if (line.isEmpty())
            continue;
        lines.append(line);
        if (IsReplyEndLine(line))
            return lines;
    }
}
