#pragma once

// The Upload Channel List panel: a channel list kept in a local folder sent to the receiver
// on the browsing session. Every listed file goes to "/etc/enigma2/", "satellites.xml" also to
// "/etc/tuxbox/"; the upload is offered only for a folder holding "lamedb".

#include <QObject>

class QLabel;
class QListWidget;
class QPushButton;
class TMainWindow;
class TLocalBrowser;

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

    TMainWindow& m_window;
    TLocalBrowser* m_local = nullptr;
    QPushButton* m_upload = nullptr;
    QListWidget* m_written = nullptr;
    QLabel* m_status = nullptr;
};
