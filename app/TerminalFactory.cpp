#include "app/TerminalFactory.h"

#include <QWidget>

QWidget* CreateTelnetTerminal(const TTerminalSpec& spec, QWidget* parent) {
    auto* terminal = new QWidget(parent);
    terminal->setObjectName(spec.name);
    terminal->setGeometry(spec.geometry);
    terminal->setAutoFillBackground(true);
    QPalette palette = terminal->palette();
    palette.setColor(QPalette::Window, spec.greenBackground ? QColor(0, 128, 0) : Qt::white);
    terminal->setPalette(palette);
    return terminal;
}

void DisconnectTelnetTerminal(QWidget* terminal) {
    Q_UNUSED(terminal);
}
