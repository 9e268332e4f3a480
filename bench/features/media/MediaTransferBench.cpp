// One recording through the media panel as a user moves it: the window offscreen with every
// panel, Connect to the server, "USB HDD" chosen, the file selected, and the download or
// upload handler run with its real progress handler. Prints the handler's wall-clock seconds.
//
//   bench_media_transfer get|put|resume|list HOST PORT USER PASSWORD NAME LOCAL_FOLDER
// The remote file is /media/hdd/movie/NAME; the local one LOCAL_FOLDER/NAME. "resume" is a
// download that continues from LOCAL_FOLDER/NAME.part (the question answered Yes) and prints
// the bytes it moved after the seconds. "list" times the device choice instead (the listing
// and the titles read from the .meta files), once on a fresh window and once more with the
// titles known, and prints both times and the rows of the remote list (NAME is not used).

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/ScriptedDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "features/InstallFeatures.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

class TSilentMusic : public TMusicPlayer {
public:
    void Start(const unsigned char*, std::size_t, int) override {}
    void Stop() override {}
};

void Select(QTreeWidget* list, const QString& name) {
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (FileColumns::FileName(item) == name) {
            list->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
}

// Seconds of one choice of "USB HDD", which lists the device's folder and titles its recordings.
double ChooseDevice(QComboBox* devices) {
    QElapsedTimer clock;
    clock.start();
    devices->setCurrentIndex(1);
    emit devices->activated(1);
    return clock.nsecsElapsed() / 1e9;
}

int Fail(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 8)
        return Fail(
            "usage: bench_media_transfer get|put|resume|list HOST PORT USER PASSWORD NAME FOLDER");
    const bool list = args[1] == "list";
    const bool resume = args[1] == "resume";
    const bool download = args[1] == "get" || resume;
    const QString name = args[6];

    QTemporaryDir programFolder;
    QFile settings(programFolder.filePath("VEXO.ini"));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write(QString("%1\r\n%2\r\n%3\r\n%4\r\n23\r\n80\r\n")
                           .arg(args[2], args[4], args[5], args[3])
                           .toUtf8()) < 0)
        return Fail("cannot write the settings file");
    settings.close();

    TScriptedDialogs dialogs;
    TRecordingShellLauncher shell;
    TSilentMusic music;
    TMainWindow form({dialogs, shell, music, programFolder.path()}, InstallFeatures);
    form.OnConnectClicked();
    auto* panel = form.findChild<TMediaPanel*>();
    form.Control<QPushButton>("Button4")->click();
    panel->LocalFiles().SetFolder(args[7]);
    auto* devices = form.Control<QComboBox>("ComboBox1");
    if (list) {
        const double first = ChooseDevice(devices);
        const double again = ChooseDevice(devices);
        std::printf("%.3f %.3f %d\n", first, again,
                    form.Control<QTreeWidget>("ListBox5")->topLevelItemCount());
        return dialogs.Records().empty() ? 0 : Fail(dialogs.Records().front().text);
    }
    ChooseDevice(devices);
    Select(form.Control<QTreeWidget>(download ? "ListBox5" : "FileListBox1"), name);
    if (resume)
        dialogs.QueueAnswer(true); // continue from the part
    // What a resumed download moved: the file's bytes beyond those its part held.
    const QString local = QDir(args[7]).filePath(name);
    const qint64 kept = QFileInfo(local + ".part").size();

    QElapsedTimer clock;
    clock.start();
    if (download)
        panel->OnDownloadClicked();
    else
        panel->OnUploadClicked();
    const double seconds = clock.nsecsElapsed() / 1e9;
    for (const auto& record : dialogs.Records()) {
        if (record.kind != TScriptedDialogs::TKind::YesNo || !resume)
            return Fail(record.text);
    }
    if (resume)
        std::printf("%.3f %lld\n", seconds, static_cast<long long>(QFileInfo(local).size() - kept));
    else
        std::printf("%.3f\n", seconds);
    return 0;
}
