// Program entry: the application, its title, the main window with its feature panels, and
// the event loop until the main window closes.

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/QtDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "features/Features.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEXO Receiver Manager by the VEXO team"));

    TQtDialogs dialogs;
    TQtShellLauncher shell;
    TSystemMusicPlayer music;
    TMainWindow form({dialogs, shell, music, {}}, InstallFeatures);
    form.show();
    return application.exec();
}
