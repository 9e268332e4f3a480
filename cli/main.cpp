// vexo-cli: the command line of VEXO. A console application without a window; its name
// "VEXO" is the window's, so both find the same data folder (~/.local/share/VEXO,
// %APPDATA%\VEXO) when neither runs portable.

#include "cli/CliApplication.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VEXO"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXO_VERSION));
    return RunCommandLine(QCoreApplication::arguments());
}
