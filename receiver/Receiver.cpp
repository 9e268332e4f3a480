/*
 * Reads and writes a receiver's connection settings as fixed lines of the settings file, each
 * SettingsFile::TLine naming one line counted from 1.
 */
#include "receiver/Receiver.h"

#include "receiver/SettingsFile.h"

namespace ReceiverSettings {

namespace {

// Line numbers start at 1; value() gives an empty string for a line past the end, so a short file
// reads as blanks.
QString Line(const QStringList& lines, SettingsFile::TLine line) {
    return lines.value(line - 1);
}

quint16 Port(const QStringList& lines, SettingsFile::TLine line, quint16 fallback) {
    bool ok = false;
    // Example: " 2121 " gives 2121, while "0", "70000" or "ftp" keep the fallback.
    const uint port = Line(lines, line).trimmed().toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : fallback;
}

} // namespace

TReceiver FromLines(const QStringList& lines) {
    TReceiver receiver;
    receiver.address = Line(lines, SettingsFile::slIpAddress).trimmed();
    // A file too short to have the user line keeps the default user, while a present but empty
    // line gives an empty user.
    if (lines.size() >= SettingsFile::slUserName)
        receiver.user = Line(lines, SettingsFile::slUserName);
    receiver.password = Line(lines, SettingsFile::slPassword);
    receiver.ftpPort = Port(lines, SettingsFile::slFtpPort, receiver.ftpPort);
    receiver.telnetPort = Port(lines, SettingsFile::slTelnetPort, receiver.telnetPort);
    receiver.webPort = Port(lines, SettingsFile::slWebControlPort, receiver.webPort);
    return receiver;
}

QStringList IntoLines(const TReceiver& receiver, QStringList lines) {
    // Padding first keeps the indexed writes below in range.
    while (lines.size() < SettingsFile::kSettingLineCount)
        lines << QString();
    lines[SettingsFile::slIpAddress - 1] = receiver.address;
    lines[SettingsFile::slUserName - 1] = receiver.user;
    lines[SettingsFile::slPassword - 1] = receiver.password;
    lines[SettingsFile::slFtpPort - 1] = QString::number(receiver.ftpPort);
    lines[SettingsFile::slTelnetPort - 1] = QString::number(receiver.telnetPort);
    lines[SettingsFile::slWebControlPort - 1] = QString::number(receiver.webPort);
    return lines;
}

} // namespace ReceiverSettings
