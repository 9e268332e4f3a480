#pragma once

// The Upload Channel List panel: a channel list kept in a local folder sent to the receiver
// on the browsing session by the channel upload job (receiver/jobs/ChannelUploadJob.h). Every
// listed file goes to "/etc/enigma2/", "satellites.xml" also to "/etc/tuxbox/"; the upload is
// offered only for a folder holding "lamedb". Afterwards the receiver's web interface is asked
// to reload its lists, so no power cycle is needed.

#include <QObject>

class QLabel;
class QListWidget;
class QPushButton;
class TMainWindow;
class TLocalBrowser;
struct TReloadResult;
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
    // The upload job on the browsing session; the uploaded-files list fills as files arrive.
    void Upload();
    // The closing box's text: whether the new list is live.
    static QString ClosingText(const TReloadResult& reload);
    TWebInterfaceAddress WebInterface() const;

    TMainWindow& m_window;
    TLocalBrowser* m_local = nullptr;
    QPushButton* m_upload = nullptr;
    QListWidget* m_written = nullptr;
    QLabel* m_status = nullptr;
};
