#pragma once

// A receiver as VEXO reaches it: its address, the ports of its FTP server, telnet server and
// web interface, and the user and password all three take. A plain value: the window fills it
// from its fields, the command line from the settings file and its options.

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TReceiver {
    QString address;
    QString user = QStringLiteral("root");
    QString password;
    quint16 ftpPort = 21;
    quint16 telnetPort = 23;
    quint16 webPort = 80;

    friend bool operator==(const TReceiver&, const TReceiver&) = default;
};

namespace ReceiverSettings {

// The receiver the lines of a settings file describe (address, user, password, FTP port,
// telnet port, WebControl port, one a line). Missing lines and ports that are not numbers
// from 1 to 65535 keep the defaults above.
TReceiver FromLines(const QStringList& lines);

// The lines with the receiver written into its six; lines beyond the sixth are kept as they
// are, and missing ones are added.
QStringList IntoLines(const TReceiver& receiver, QStringList lines);

} // namespace ReceiverSettings
