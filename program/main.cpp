// Program entry: the application, its title, the main window with its feature panels, and
// the event loop until the main window closes.

#include "app/MainWindow.h"
#include "app/MusicPlayer.h"
#include "app/platform/QtDialogs.h"
#include "app/platform/ShellLauncher.h"
#include "features/InstallFeatures.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The short name is what the user's data folder (~/.local/share/VEXO, %APPDATA%\VEXO),
    // the window class and the desktop entry go by; the boxes carry the full title.
    QApplication::setApplicationName(QStringLiteral("VEXO"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vexo"));
    // One style on every system: the controls are drawn with the metrics the fixed layout was
    // checked with, and the classic Windows style left the fields' text undrawn under Wine.
    QApplication::setStyle(QStringLiteral("Fusion"));

    TQtDialogs dialogs(QStringLiteral("VEXO Receiver Manager by the VEXO team"));
    TQtShellLauncher shell;
    TSystemMusicPlayer music;
    TMainWindow form({dialogs, shell, music, {}}, InstallFeatures);
    form.show();
    return application.exec();
}
