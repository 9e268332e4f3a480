// Start-up of the program as a user meets it: the same steps as VEXO's entry (application,
// main window with every panel, creation steps reading VEXO.ini), ended at the window's first
// paint. Prints the wall-clock time of that paint in nanoseconds since the epoch, so the run
// script measures from before the process starts to the window on the screen.

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/QtDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "features/InstallFeatures.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// Quits at the window's first paint, noting the moment.
class TFirstPaint : public QObject {
public:
    using QObject::QObject;
    long long paintedAt = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt == 0) {
            // The paint is delivered after this returns; the moment is taken when it is done.
            QTimer::singleShot(0, this, [this] {
                paintedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEXO start-up benchmark"));
    TQtDialogs dialogs;
    TQtShellLauncher shell;
    TSystemMusicPlayer music;
    TFirstPaint firstPaint;
    TMainWindow form({dialogs, shell, music, {}}, InstallFeatures);
    form.installEventFilter(&firstPaint);
    form.show();
    application.exec();
    std::printf("%lld\n", firstPaint.paintedAt);
    return firstPaint.paintedAt > 0 ? 0 : 1;
}
