/*
 * Turns the receiver list into aligned text rows. Each profile becomes eight cells: the
 * current-receiver mark, the name, the address, the three ports, the user and the way in. Every
 * column but the last is padded to its widest entry plus two spaces. WayInText gives the words for
 * the way in.
 */
#include "cli/ReceiverTable.h"

#include <QList>

namespace ReceiverTable {

namespace {

QStringList Cells(const TReceiverProfile& profile, bool current) {
    const TReceiver& c = profile.connection;
    return {current ? QStringLiteral("*") : QStringLiteral(" "),
            profile.name,
            c.address.isEmpty() ? QStringLiteral("(no address)") : c.address,
            QStringLiteral("ftp %1").arg(c.ftpPort),
            QStringLiteral("telnet %1").arg(c.telnetPort),
            QStringLiteral("web %1").arg(c.webPort),
            QStringLiteral("user ") + c.user,
            WayInText(profile.wayIn)};
}

} // namespace

// Only TWayIn::FtpAndTelnet has a text; any other value falls through to an empty string.
QString WayInText(TWayIn wayIn) {
    switch (wayIn) {
    case TWayIn::FtpAndTelnet:
        return QStringLiteral("ftp and telnet");
    }
    return {};
}

QStringList Lines(const TReceiverList& receivers) {
    QList<QStringList> rows;
    QList<qsizetype> widths;
    for (int i = 0; i < receivers.Profiles().size(); ++i) {
        rows << Cells(receivers.Profiles()[i], i == receivers.CurrentIndex());
        // Cells always gives eight entries. The resize adds zero widths on the first row and keeps
        // them afterwards.
        widths.resize(rows.last().size());
        for (int column = 0; column < rows.last().size(); ++column)
            widths[column] = qMax(widths[column], rows.last()[column].size());
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        for (int column = 0; column < row.size(); ++column) {
            const bool last = column + 1 == row.size();
            // The last column is not padded, so lines carry no trailing spaces. A column whose
            // widest entry is 4 wide takes 6 columns.
            line += last ? row[column] : row[column].leftJustified(widths[column] + 2);
        }
        lines << line;
    }
    return lines;
}

} // namespace ReceiverTable
