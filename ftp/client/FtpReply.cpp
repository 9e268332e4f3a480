/*
 * Holds one FTP reply as code text, text lines and a layout flag. ParseLines takes the lines that
 * ReadReplyLines gathered, strips the code prefix from each line and keeps the code, which SetCode
 * checks. FormattedLines rebuilds the wire form from these parts, and JoinedText gives the message
 * of a refused reply.
 */
#include "ftp/client/FtpReply.h"

#include "ftp/client/FtpExceptions.h"

namespace {

int CodeNumber(const QString& code) {
    bool ok = false;
    // Blank or non-numeric text gives 0, which NumericCode reports as "no code".
    const int number = code.trimmed().toInt(&ok);
    return ok ? number : 0;
}

} // namespace

void TFtpReply::SetCode(const QString& code) {
    const int number = CodeNumber(code);
    // A blank code is allowed; "abc" (number 0) or "42" both throw.
    if (!code.trimmed().isEmpty() && (number < 100 || number > 999))
        throw ENetException(QStringLiteral("Reply Code is not valid: %1").arg(code));
    m_code = code;
}

int TFtpReply::NumericCode() const {
    return CodeNumber(m_code);
}

QStringList TFtpReply::FormattedLines() const {
    if (NumericCode() < 1)
        return m_text;
    if (m_text.isEmpty())
        return {m_code};
    QStringList lines;
    const qsizetype last = m_text.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        // Only middle lines can be indented. For code 211 and text [a, b, c]: "211-a", then " b"
        // (or "211-b"), then "211 c".
        if (m_format == rfIndentMidLines && i > 0)
            lines.append(QLatin1Char(' ') + m_text[i]);
        else
            lines.append(m_code + QLatin1Char('-') + m_text[i]);
    }
    lines.append(m_code + QLatin1Char(' ') + m_text[last]);
    return lines;
}

QString TFtpReply::JoinedText() const {
    QString joined;
    for (const QString& line : m_text)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

void TFtpReply::Assign(const TFtpReply& other) {
    // Copies the code through its number, as a reply assignment does.
    const int number = other.NumericCode();
    // The code is normalized through its number, so " 220" becomes "220" and a non-numeric code
    // becomes empty.
    m_code = number > 0 ? QString::number(number) : QString();
    m_format = other.m_format;
    m_text = other.m_text;
}

void TFtpReply::Clear() {
    m_code.clear();
    m_text.clear();
    m_format = rfNormal;
}

void TFtpReply::ParseLines(const QStringList& lines) {
    Clear();
    if (lines.isEmpty())
        return;
    const QString& first = lines.first();
    QString code = first.left(4).trimmed();
    // For "230-Welcome", the code becomes "230" and mid(4) gives "Welcome". A first line whose
    // first four characters are not a number makes SetCode throw.
    if (code.size() == 4 && code[3] == QLatin1Char('-'))
        code.truncate(3);
    SetCode(code);
    m_text.append(first.mid(code.size() + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A later line that starts with the code loses the code and one separator character; any
        // other line is kept as it is.
        m_text.append(!code.isEmpty() && line.startsWith(code) ? line.mid(code.size() + 1) : line);
    }
}
