#pragma once

// TFtpReply: one parsed FTP reply, a three-digit code and its text lines.

#include <QString>
#include <QStringList>

enum TReplyFormat { rfNormal, rfIndentMidLines };

class TFtpReply {
public:
    // The code text; blank or a number from 100 to 999, else ENetException
    // "Reply Code is not valid: <code>".
    const QString& Code() const { return m_code; }
    void SetCode(const QString& code);
    // The code as a number; 0 when it is blank or not a number.
    int NumericCode() const;

    const QStringList& Text() const { return m_text; }
    void SetText(const QStringList& text) { m_text = text; }

    TReplyFormat ReplyFormat() const { return m_format; }
    void SetReplyFormat(TReplyFormat format) { m_format = format; }

    // The reply rebuilt in wire form from code, text and format, regenerated at every call.
    QStringList FormattedLines() const;

    // The text lines, each followed by CR LF: the message of a refused reply.
    QString JoinedText() const;

    void Assign(const TFtpReply& other);
    void Clear();

    // Fills the reply from the trimmed, non-blank lines of one reply as read off the wire.
    void ParseLines(const QStringList& lines);

private:
    QString m_code;
    QStringList m_text;
    TReplyFormat m_format = rfNormal;
};
