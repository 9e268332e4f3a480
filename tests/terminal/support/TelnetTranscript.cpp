/*
 * Turns telnet byte streams and parser actions into short strings for comparisons and logs.
 * Describe walks the bytes, gathering plain bytes into a data run that is emitted as a single
 * "data '...'" entry whenever a command starts or the input ends. Verb, OptionName and Printable
 * supply names for verbs and options and escapes for non-printable bytes. DescribeEvents lists the
 * non-data actions, and DataOf joins the data actions.
 */
#include "TelnetTranscript.h"

namespace transcript {

namespace {

// Only 251 to 254 have names; any other byte is printed as its decimal value.
QString Verb(unsigned char b) {
    switch (b) {
    case 251:
        return QStringLiteral("WILL");
    case 252:
        return QStringLiteral("WONT");
    case 253:
        return QStringLiteral("DO");
    case 254:
        return QStringLiteral("DONT");
    default:
        return QString::number(b);
    }
}

// Bytes 32 to 126 are kept as is, and every other byte becomes two lowercase hex digits, so 255
// prints as \xff.
QString Printable(const QByteArray& bytes) {
    QString out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127)
            out += QChar(b);
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QChar(u'0'));
    }
    return out;
}

} // namespace

// Each value is truncated to a char, so 255 becomes the byte 0xff.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int b : values)
        out.append(static_cast<char>(b));
    return out;
}

QString OptionName(unsigned char option) {
    switch (option) {
    case 0:
        return QStringLiteral("TRANSMIT-BINARY");
    case 1:
        return QStringLiteral("ECHO");
    case 3:
        return QStringLiteral("SUPPRESS-GO-AHEAD");
    case 5:
        return QStringLiteral("STATUS");
    case 23:
        return QStringLiteral("SEND-LOCATION");
    case 24:
        return QStringLiteral("TERMINAL-TYPE");
    case 25:
        return QStringLiteral("END-OF-RECORD");
    case 31:
        return QStringLiteral("NAWS");
    case 32:
        return QStringLiteral("TSPEED");
    case 33:
        return QStringLiteral("LFLOW");
    case 34:
        return QStringLiteral("LINEMODE");
    case 35:
        return QStringLiteral("XDISPLOC");
    case 37:
        return QStringLiteral("AUTHENTICATION");
    case 38:
        return QStringLiteral("ENCRYPT");
    case 39:
        return QStringLiteral("NEW-ENVIRON");
    default:
        return QString::number(option);
    }
}

QStringList Describe(const QByteArray& bytes) {
    QStringList out;
    QByteArray data;
    const auto flush = [&] {
        if (!data.isEmpty())
            out << QStringLiteral("data '%1'").arg(Printable(data));
        data.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A 255 in the last position has no command after it and is kept as data.
        if (b != 255 || i + 1 >= bytes.size()) {
            data.append(bytes[i]);
            continue;
        }
        const auto cmd = static_cast<unsigned char>(bytes[++i]);
        // A verb needs an option byte after it; without one, "255 253" at the end falls through to
        // the last branch and prints as "IAC 253".
        if (cmd >= 251 && i + 1 < bytes.size()) {
            flush();
            out << QStringLiteral("IAC %1 %2")
                       .arg(Verb(cmd), OptionName(static_cast<unsigned char>(bytes[++i])));
        } else if (cmd == 250) {
            flush();
            // The body runs from after SB up to IAC SE, or to the end if SE is missing; for 255
            // 250 24 1 255 240, end is 4 and the body is {24, 1}.
            const qsizetype end = bytes.indexOf("\xff\xf0", i);
            const QByteArray body = bytes.mid(i + 1, end < 0 ? -1 : end - i - 1);
            QString text = QStringLiteral("IAC SB");
            if (!body.isEmpty())
                text += u' ' + OptionName(static_cast<unsigned char>(body[0]));
            // TERMINAL-TYPE carries a code (IS 0, SEND 1) before its text.
            const qsizetype textAt = !body.isEmpty() && body[0] == 24 ? 2 : 1;
            // That body gives "IAC SB TERMINAL-TYPE 1 IAC SE", with no text because it has only
            // two bytes.
            if (textAt == 2 && body.size() > 1)
                text += u' ' + QString::number(static_cast<unsigned char>(body[1]));
            if (body.size() > textAt)
                text += QStringLiteral(" '%1'").arg(Printable(body.mid(textAt)));
            out << text + QStringLiteral(" IAC SE");
            // Setting i to the SE byte lets the loop's ++i continue after it; if there is no SE,
            // scanning stops.
            i = end < 0 ? bytes.size() : end + 1;
        } else if (cmd == 255) {
            // IAC IAC stands for a single data byte 255.
            data.append(bytes[i]);
        } else {
            // Any other command is printed as its number, so 255 239 prints as "IAC 239".
            flush();
            out << QStringLiteral("IAC %1").arg(cmd);
        }
    }
    flush();
    return out;
}

QStringList DescribeEvents(const std::vector<TelnetAction>& actions) {
    QStringList out;
    for (const TelnetAction& a : actions) {
        switch (a.kind) {
        // Data actions are skipped here because DataOf collects them.
        case TelnetAction::Data:
            break;
        case TelnetAction::Answer:
            out << QStringLiteral("answer ") + Describe(a.bytes).join(u',');
            break;
        case TelnetAction::EndOfRecord:
            out << QStringLiteral("eor");
            break;
        case TelnetAction::LocalEcho:
            // An empty localEcho gives "echo notify"; a set value gives "echo on" or "echo off".
            out << (a.localEcho ? QStringLiteral("echo %1").arg(*a.localEcho ? "on" : "off")
                                : QStringLiteral("echo notify"));
            break;
        case TelnetAction::SendLocation:
            out << QStringLiteral("send location");
            break;
        case TelnetAction::SendTermType:
            out << QStringLiteral("send termtype");
            break;
        }
    }
    return out;
}

QByteArray DataOf(const std::vector<TelnetAction>& actions) {
    QByteArray data;
    for (const TelnetAction& a : actions) {
        if (a.kind == TelnetAction::Data)
            data += a.bytes;
    }
    return data;
}

} // namespace transcript
