/*
 * Builds shell command lines for the receiver and reads their exit status back. QuoteWord makes
 * one shell word, and WithExitMarker and WithMarkers wrap a command in echoed markers.
 * TExitMarkerScanner finds the exit marker in data fed in blocks, keeping only a short tail
 * between calls. OutcomeLine turns the scanned status into a log line.
 */
#include "receiver/ShellCommand.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Longer than any marker, so a marker cut at a block border is still whole in the tail.
constexpr qsizetype kTailBytes = 32;

bool IsPlainCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'+' || c == u'-';
}

const QRegularExpression& MarkerPattern() {
    static const QRegularExpression pattern(QStringLiteral("<vexo-exit:([0-9]{1,3})>"));
    return pattern;
}

} // namespace

namespace ShellCommand {

QString QuoteWord(const QString& word) {
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), IsPlainCharacter))
        return word;
    QString quoted = word;
    // Inside single quotes only the quote itself is special, so each quote closes the quoting,
    // adds an escaped quote and reopens it: it's becomes 'it'\''s', and an empty word becomes ''.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString WithExitMarker(const QString& command) {
    // $? expands inside the double quotes, so a command that fails with status 2 prints
    // <vexo-exit:2>.
    return command + QStringLiteral("; echo \"<vexo-exit:$?>\"");
}

QString WithMarkers(const QString& command) {
    return QStringLiteral("echo \"<vexo-\"\"begin>\"; ") + WithExitMarker(command);
}

} // namespace ShellCommand

QString OutcomeLine(std::optional<int> status, const QString& success, const QString& failure) {
    if (!status)
        return failure + QStringLiteral(" failed: no answer from the receiver");
    if (*status == 0)
        return success;
    return failure + QStringLiteral(" failed (exit status %1)").arg(*status);
}

void TExitMarkerScanner::Reset() {
    m_tail.clear();
    m_status.reset();
}

void TExitMarkerScanner::Feed(const char* data, int len) {
    // The first marker wins: after a status is found, further data is ignored until Reset.
    if (m_status || len <= 0)
        return;
    m_tail.append(data, len);
    // Latin-1 maps each byte to one character, so any bytes convert without failure.
    const QRegularExpressionMatch match = MarkerPattern().match(QString::fromLatin1(m_tail));
    if (match.hasMatch()) {
        m_status = match.captured(1).toInt();
        m_tail.clear();
        return;
    }
    // 32 bytes is more than the longest marker, <vexo-exit:999> at 15 bytes, so a marker split
    // across two blocks is still whole after the next Feed.
    if (m_tail.size() > kTailBytes)
        m_tail = m_tail.right(kTailBytes);
}
