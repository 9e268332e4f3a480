#pragma once

// The Upload Channel List panel: a channel list kept in a local folder sent to the receiver
// on the browsing session. Every listed file goes to "/etc/enigma2/", "satellites.xml" also to
// "/etc/tuxbox/"; the upload is offered only for a folder holding "lamedb". Afterwards the
// receiver's web interface is asked to reload its lists, so no power cycle is needed.

#include <QObject>

class QLabel;
class QListWidget;
class QPushButton;
class TMainWindow;
class TLocalBrowser;
struct TWebInterfaceAddress;

class TChannelPanel : public QObject {
    Q_OBJECT
public:
    explicit TChannelPanel(TMainWindow& form);

    // The handlers, public so tests can drive them like the event loop does.
    void OnFilesChanged();
    void OnUploadClicked(); // "Upload Channel List"

    TLocalBrowser& LocalFiles() const { return *m_local; }

private:
    void Build();
    void Upload();
    void UploadToEnigma2(const QString& localFolder, const QString& name);
    void UploadSatellites(const QString& localFolder);
    // Asks for the reload; the closing box's text says how it went.
    QString ReloadLists();
    TWebInterfaceAddress WebInterface() const;

    TMainWindow& m_window;
    TLocalBrowser* m_local = nullptr;
    QPushButton* m_upload = nullptr;
    QListWidget* m_written = nullptr;
    QLabel* m_status = nullptr;
};
