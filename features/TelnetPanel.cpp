#include "features/TelnetPanel.h"

#include "app/Form1.h"
#include "app/FormGeometry.h"
#include "app/TerminalFactory.h"

#include <QGroupBox>

TTelnetPanel::TTelnetPanel(TForm1& form)
    : QObject(&form)
    , m_form(form) {
    QGroupBox* group =
        form.AddFeaturePanel(QStringLiteral("TelnetPanel"), QStringLiteral("Telnet"));
    group->setObjectName(QStringLiteral("GroupBox4"));

    TTerminalSpec terminal;
    terminal.name = QStringLiteral("TelnetTerminal1");
    terminal.geometry = {FormGeometry::kGroupInnerLeft, 20, FormGeometry::kTerminalWidth,
                         FormGeometry::TerminalHeight(20)};
    terminal.rows = 20;
    terminal.backRows = 20;
    terminal.backColor = vtsGreen;
    CreateTelnetTerminal(terminal, group);
}
