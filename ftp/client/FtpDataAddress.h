#pragma once

// Where the server's data port is: the address parts of PASV (227) and EPSV (229) replies.

#include <QString>

struct TFtpDataAddress {
    QString host; // empty from EPSV: use the control connection's host
    quint16 port = 0;
};

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)"; without parentheses the fields after the
// last space. EConvertError when a port field is not a number, EFtpInvalidPort for port 0.
TFtpDataAddress ParsePasvReply(const QString& firstTextLine);

// "229 Entering Extended Passive Mode (|||port|)": the first character inside the parentheses
// delimits the fields. EFtpInvalidPort when the port is not 1 to 65535.
TFtpDataAddress ParseEpsvReply(const QString& firstTextLine);

// "h1,h2,h3,h4,p1,p2" for PORT.
QString PortArgument(const QString& address, quint16 port);
