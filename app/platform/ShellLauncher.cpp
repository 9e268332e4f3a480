/*
 * Offers a Qt-backed launcher and a recording one. The recording launcher appends each request, in
 * call order, and always returns the result fixed at construction.
 */
#include "app/platform/ShellLauncher.h"

#include <QDesktopServices>
#include <QProcess>

bool TQtShellLauncher::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool TQtShellLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool TRecordingShellLauncher::OpenUrl(const QUrl& url) {
    // A URL is stored as its string form with no arguments.
    m_requests.append({url.toString(), {}});
    return m_result;
}

bool TRecordingShellLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    m_requests.append({program, arguments});
    return m_result;
}
