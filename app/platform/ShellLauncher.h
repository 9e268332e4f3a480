#pragma once

// The shell's "open" action: web addresses go to the default browser, programs are started
// detached with their arguments. Behind an interface so tests see what would have started.

#include <QString>
#include <QStringList>
#include <QUrl>

class TShellLauncher {
public:
    virtual ~TShellLauncher() = default;

    // True when the address was handed to a browser.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // True when the program was started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// QDesktopServices::openUrl and QProcess::startDetached.
class TQtShellLauncher : public TShellLauncher {
public:
    bool OpenUrl(const QUrl& url) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};

// Records every request and starts nothing; answers with a fixed result.
class TRecordingShellLauncher : public TShellLauncher {
public:
    struct TRequest {
        QString target; // the address, or the program
        QStringList arguments;
        bool operator==(const TRequest&) const = default;
    };

    explicit TRecordingShellLauncher(bool result = true)
        : m_result(result) {}

    const QList<TRequest>& Requests() const { return m_requests; }

    bool OpenUrl(const QUrl& url) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;

private:
    bool m_result;
    QList<TRequest> m_requests;
};
