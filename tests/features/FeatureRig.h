#pragma once

// A connected main window for the feature tests: a real FTP server on 127.0.0.1 serving a
// fake receiver tree, the window connected to it, and a local folder of the test's own.

#include "../app/AppFixture.h"
#include "../app/WidgetProbes.h"
#include "support/PeerServer.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TFeatureRig {
public:
    explicit TFeatureRig(TPeerKind kind, const TPeerOptions& options = {})
        : peer(kind, options) {
        if (!peer.IsRunning())
            return;
        app.WriteSettings(QStringLiteral("127.0.0.1\r\nroot\r\n%1\r\n%2\r\n23\r\n80\r\n")
                              .arg(peer.Password())
                              .arg(peer.Port())
                              .toUtf8());
        app.Open();
        app.Control<QPushButton>("Button12")->click();
    }

    // Connected: the Control Panel is open.
    bool Ready() const {
        return peer.IsRunning() && app.Control<QPushButton>("Button4")->isEnabled();
    }
    TMainWindow& Form() const { return app.Form(); }
    template <class T> T* Control(const QString& name) const { return app.Control<T>(name); }

    // Chooses a device as the user does in the drop-down list.
    void ChooseDevice(int position) const {
        auto* devices = Control<QComboBox>("ComboBox1");
        devices->setCurrentIndex(position);
        emit devices->activated(position);
    }

    QStringList Log() const { return Lines(Control<QListWidget>("ListBox1")); }

    // The receiver's file for a receiver path.
    QString RemoteFile(const QString& path) const { return peer.Root() + path; }
    QString LocalFile(const QString& name) const { return local.filePath(name); }

    TPeerServer peer;
    TAppFixture app;
    QTemporaryDir local;
};
