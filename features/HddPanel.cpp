/*
 * Builds the Hard Disk Drive Manager group into the main window: an editable combo box holding one
 * format-and-mount choice under a prompt line, a FORMAT button and a twelve-row telnet terminal
 * below them. The constructor only creates controls and connects no handler; m_form keeps the
 * window.
 */
#include "features/HddPanel.h"

#include "app/Controls.h"
#include "app/Form1.h"
#include "app/FormGeometry.h"
#include "app/TerminalFactory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

THddPanel::THddPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group = form.AddFeaturePanel(QStringLiteral("HDD_Manager_Panel"),
                                            QStringLiteral("Hard Disk Drive Manager"));
    group->setObjectName(QStringLiteral("GroupBox7"));
    auto* drive = NewControl<QComboBox>(group, "ComboBox2", {8, 20, 520, 22});
    drive->setEditable(true);
    drive->addItems({QStringLiteral("Choose a Hard Disk Drive to format and mount."),
                     QStringLiteral("USB Hard Drive - format (mkfs.ext4) mount /dev/sda1 "
                                    "/media/hdd")});
    // Index 0 is the prompt text, so at start no drive is chosen.
    drive->setCurrentIndex(0);
    NewControl<QPushButton>(group, "Button16", {540, 19, 124, 25}, QStringLiteral("FORMAT"));

    TTerminalSpec terminal;
    terminal.name = QStringLiteral("TelnetTerminal2");
    // The top at 52 places the terminal below the combo box and button row. The height comes from
    // the same count as rows, so the two values must change together.
    terminal.geometry = {FormGeometry::kGroupInnerLeft, 52, FormGeometry::kTerminalWidth,
                         FormGeometry::TerminalHeight(12)};
    terminal.rows = 12;
    terminal.backRows = 0;
    terminal.backColor = vtsWhite;
    terminal.localEcho = true;
    terminal.autoLF = true;
    terminal.autoCR = true;
    terminal.monoChrome = true;
    CreateTelnetTerminal(terminal, group);
}
