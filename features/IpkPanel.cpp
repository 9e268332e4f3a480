/*
 * Builds the IPK Installer group into the main window: a file name field with a "..." button, an
 * upload-and-install button with a label beside it, and a fifteen-row telnet terminal underneath.
 * The constructor only creates controls and connects no handler; m_form keeps the window.
 */
#include "features/IpkPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"
#include "app/FormGeometry.h"
#include "app/KeyFilter.h"
#include "app/TerminalFactory.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TIpkPanel::TIpkPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("IPK_Panel"), QStringLiteral("IPK Installer"));
    group->setObjectName(QStringLiteral("GroupBox9"));
    NewLabel(group, "Label15", QStringLiteral("IPK Filename:"), {8, 23});
    auto* fileName = NewControl<QLineEdit>(group, "Edit7", {96, 20, 526, 21});
    InstallKeyFilter(fileName, TKeyFilterKind::kfNothing);
    NewControl<QPushButton>(group, "Button20", {628, 20, 36, 21}, QStringLiteral("..."));
    NewControl<QPushButton>(group, "Button21", {8, 48, 220, 25},
                            QStringLiteral("Upload and Install IPK File"));
    NewControl<QLabel>(group, "Label14", {240, 52, 424, 18}, QStringLiteral("Label14"));

    TTerminalSpec terminal;
    terminal.name = QStringLiteral("TelnetTerminal3");
    // The top at 80 clears the button row at 48 to 73. The height is taken from the same 15 as
    // rows, so a change to one needs the same change to the other.
    terminal.geometry = {FormGeometry::kGroupInnerLeft, 80, FormGeometry::kTerminalWidth,
                         FormGeometry::TerminalHeight(15)};
    terminal.rows = 15;
    // Unlike the HDD panel's terminal, which sets backRows to 0, this one sets it to 20.
    terminal.backRows = 20;
    terminal.backColor = vtsGreen;
    terminal.localEcho = true;
    terminal.autoLF = true;
    terminal.autoCR = true;
    terminal.monoChrome = true;
    CreateTelnetTerminal(terminal, group);
}
