#pragma once

// The outside launchers of the Control Panel: "FTP" starts the outside FTP client logged in
// to the receiver, "WebControl" opens the receiver's web interface in the browser, and the
// web-site button opens the project's page. Nothing is reported when no FTP client or no
// browser is there.

#include <QObject>
#include <QString>

class TMainWindow;

// "ftp://" + user + ":" + password + "@" + host + ":" + port, with user name and password
// percent-encoded, so ":", "@", "/" and "%" in them cannot change where the address leads.
QString FtpClientAddress(const QString& user, const QString& password, const QString& host,
                         const QString& port);

// The outside FTP client to start: "FileZilla/filezilla" (".exe" on Windows) in the program
// folder, else "filezilla" on the PATH; empty when there is neither.
QString FindFtpClientProgram(const QString& programFolder);

class TLaunchers : public QObject {
public:
    explicit TLaunchers(TMainWindow& form);

    void OnFtpClientClicked();  // FTP
    void OnWebControlClicked(); // WebControl
    void OnWebSiteClicked();    // web site

private:
    TMainWindow& m_window;
};
