// The connection settings between runs: the current receiver's six loaded into the Network
// panel's fields at start, written back from them at shutdown, followed by the list of
// receivers. Other lines after the sixth are kept as they were.

#include "app/MainWindow.h"
#include "receiver/DataFolder.h"
#include "receiver/SettingsFile.h"

#include <QLineEdit>
#include <stdexcept>

namespace {

// A settings line and the field it fills.
struct TLineField {
    int line;
    QLineEdit* field;
};

} // namespace

// Without a settings file the user is told where it belongs, at start and again at shutdown.
// Something other than a regular file at its place (a named pipe would block the start for
// good) is treated as no file, and left as it is.
bool TMainWindow::ReportMissingSettingsFile() const {
    if (SettingsFile::IsSettingsFile(SettingsFilePath()))
        return false;
    m_dialogs.ShowInformation(QStringLiteral("Error VEXO.ini file missing in ") + m_programFolder);
    return true;
}

// A first start (nothing at the settings file's place yet) writes the defaults and opens on
// them.
void TMainWindow::LoadSettings() {
    DataFolder::WriteDefaultSettings(m_programFolder);
    if (ReportMissingSettingsFile())
        return;
    const QString path = SettingsFilePath();
    const std::optional<SettingsFile::TContents> contents = SettingsFile::Read(path);
    if (!contents)
        throw std::runtime_error("Cannot read the settings file " + path.toStdString());
    m_settingsLines = contents->lines;
    m_settingsEncoding = contents->encoding;
    const TLineField fields[] = {
        {SettingsFile::slIpAddress, m_ipAddressEdit},
        {SettingsFile::slUserName, m_userNameEdit},
        {SettingsFile::slPassword, m_passwordEdit},
        {SettingsFile::slWebControlPort, m_webControlPortEdit},
        {SettingsFile::slFtpPort, m_ftpPortEdit},
        {SettingsFile::slTelnetPort, m_telnetPortEdit},
    };
    for (const TLineField& entry : fields) {
        if (entry.line <= m_settingsLines->size())
            entry.field->setText(m_settingsLines->at(entry.line - 1));
    }
    // A short file is completed with the form texts of the missing lines; the write-back at
    // shutdown then stores all six.
    while (m_settingsLines->size() < SettingsFile::kSettingLineCount)
        m_settingsLines->append(QString());
    m_receivers = TReceiverList::FromLines(*m_settingsLines);
    ShowReceivers();
}

void TMainWindow::WriteBackSettings() {
    if (ReportMissingSettingsFile() || !m_settingsLines)
        return;
    const QString path = SettingsFilePath();
    m_receivers.Current().connection = ReceiverFromFields();
    QStringList& lines = *m_settingsLines;
    lines = m_receivers.IntoLines(lines);
    // The six lines keep the fields' texts as they stand, also what is not a port number.
    lines[SettingsFile::slIpAddress - 1] = m_ipAddressEdit->text();
    lines[SettingsFile::slUserName - 1] = m_userNameEdit->text();
    lines[SettingsFile::slPassword - 1] = m_passwordEdit->text();
    lines[SettingsFile::slFtpPort - 1] = m_ftpPortEdit->text();
    lines[SettingsFile::slTelnetPort - 1] = m_telnetPortEdit->text();
    lines[SettingsFile::slWebControlPort - 1] = m_webControlPortEdit->text();
    const bool written = SettingsFile::Write(path, lines, m_settingsEncoding);
    m_settingsLines.reset();
    if (!written)
        throw std::runtime_error("Cannot write the settings file " + path.toStdString());
}
