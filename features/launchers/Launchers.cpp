#include "features/launchers/Launchers.h"

#include "app/Branding.h"
#include "app/FieldCheck.h"
#include "app/MainWindow.h"
#include "app/platform/ShellLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

#ifdef Q_OS_WIN
const QString kClientFile = QStringLiteral("filezilla.exe");
#else
const QString kClientFile = QStringLiteral("filezilla");
#endif

QString Encoded(const QString& part) {
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

QString FtpClientAddress(const QString& user, const QString& password, const QString& host,
                         const QString& port) {
    return QStringLiteral("ftp://") + Encoded(user) + u':' + Encoded(password) + u'@' + host +
           u':' + port;
}

// In the system's own form ("\" separators on Windows), as the shell is given it.
QString FindFtpClientProgram(const QString& programFolder) {
    const QFileInfo shipped(programFolder + QStringLiteral("FileZilla/") + kClientFile);
    if (shipped.isFile() && shipped.isExecutable())
        return QDir::toNativeSeparators(shipped.filePath());
    return QDir::toNativeSeparators(QStandardPaths::findExecutable(QStringLiteral("filezilla")));
}

TLaunchers::TLaunchers(TMainWindow& form)
    : QObject(&form)
    , m_window(form) {
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button2")),
                 [this] { OnFtpClientClicked(); });
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button15")),
                 [this] { OnWebControlClicked(); });
    form.OnClick(form.Control<QPushButton>(QStringLiteral("Button28")),
                 [this] { OnWebSiteClicked(); });
}

// The client gets the address as its one argument; without a client the desktop's handler
// for ftp:// addresses gets it. What was started is not looked at.
void TLaunchers::OnFtpClientClicked() {
    if (!m_window.CheckConnectionFields())
        return;
    const QString address = FtpClientAddress(
        m_window.Control<QLineEdit>(QStringLiteral("Edit2"))->text(),
        m_window.Control<QLineEdit>(QStringLiteral("Edit3"))->text(),
        m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text(), m_window.SavedFtpPort());
    const QString program = FindFtpClientProgram(m_window.ProgramFolder());
    if (!program.isEmpty())
        m_window.Shell().StartDetached(program, {address});
    else
        m_window.Shell().OpenUrl(QUrl(address, QUrl::StrictMode));
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}

// Its own tests, in this order; the first that fails is logged and ends the handler. The
// user name is not tested here.
void TLaunchers::OnWebControlClicked() {
    const QString ip = m_window.Control<QLineEdit>(QStringLiteral("Edit1"))->text();
    const QString port = m_window.Control<QLineEdit>(QStringLiteral("Edit4"))->text();
    if (ip.isEmpty())
        return m_window.Log(QStringLiteral("IP Address field is empty"));
    if (!FieldCheck::IsDottedIPv4(ip))
        return m_window.Log(QStringLiteral("IP Address is incorrect"));
    if (port.isEmpty())
        return m_window.Log(QStringLiteral("WebControl Port Number is empty"));
    if (port.size() < 2)
        return m_window.Log(QStringLiteral("WebControl Port Number has to be at least 2 digits"));
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
    m_window.Shell().OpenUrl(
        QUrl(QStringLiteral("http://") + ip + u':' + m_window.SavedWebControlPort()));
}

void TLaunchers::OnWebSiteClicked() {
    m_window.Shell().OpenUrl(QUrl(Branding::WebSiteAddress()));
}
