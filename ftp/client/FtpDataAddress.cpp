/*
 * Turns the address parts of passive-mode replies into a host and port, and builds the PORT
 * argument from a dotted address and a port. PASV takes its fields from the first parenthesized
 * text, or else from the word after the last space. EPSV needs the parentheses.
 */
#include "ftp/client/FtpDataAddress.h"

#include "ftp/client/FtpExceptions.h"

#include <QStringList>

namespace {

int ToInteger(const QString& text) {
    bool ok = false;
    // Base 10 after trimming, so " 12" gives 12 while "0x1" raises EConvertError.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
    return value;
}

// The text between the first "(" and the first ")", or null when they are not both there.
QString Parenthesized(const QString& line) {
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = line.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0)
        return {};
    // For example, "(1,2)" has open 0 and close 4, giving "1,2".
    return line.mid(open + 1, close - open - 1);
}

} // namespace

TFtpDataAddress ParsePasvReply(const QString& firstTextLine) {
    const QString line = firstTextLine.trimmed();
    QString fields = Parenthesized(line);
    if (fields.isNull())
        fields = line.mid(line.lastIndexOf(QLatin1Char(' ')) + 1);
    const QStringList parts = fields.split(QLatin1Char(','));
    TFtpDataAddress address;
    // Missing parts only shorten the host. Missing port fields come back empty from value(), and
    // ToInteger then rejects them.
    address.host = parts.mid(0, 4).join(QLatin1Char('.'));
    const QString high = parts.value(4);
    const QString low = parts.value(5);
    // Port fields wrap modulo 256, so 300,1 gives 11265.
    const int port = (ToInteger(high) % 256) * 256 + (ToInteger(low) % 256);
    // A negative field keeps its sign through %, so this check also refuses negative ports. For
    // example, 0,0 gives 0 and is refused.
    if (port <= 0 || port > 65535)
        throw EFtpInvalidPort(QString::number(port));
    address.port = static_cast<quint16>(port);
    return address;
}

TFtpDataAddress ParseEpsvReply(const QString& firstTextLine) {
    const QString inside = Parenthesized(firstTextLine.trimmed());
    // For example, "|||6446|" split on '|' gives "", "", "", "6446", "". The host is therefore
    // empty and the port is the fourth field.
    const QStringList fields = inside.isEmpty() ? QStringList() : inside.split(inside.front());
    TFtpDataAddress address;
    address.host = fields.value(2);
    const QString portText = fields.value(3);
    bool ok = false;
    const int port = portText.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw EFtpInvalidPort(portText);
    address.port = static_cast<quint16>(port);
    return address;
}

QString PortArgument(const QString& address, quint16 port) {
    return QString(address).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(",%1,%2").arg(port / 256).arg(port % 256);
}
