/*
 * Builds each telnet terminal of the window from a TTerminalSpec and adds the settings shared by
 * all of them: a fixed font in 8 x 15 pixel cells, fixed margins and fixed options.
 * DisconnectTelnetTerminal takes a plain widget, so callers do not need the terminal type.
 */
#include "app/TerminalFactory.h"

#include "terminal/component/TelnetTerminal.h"

#include <QFontDatabase>

namespace {

// These are the cell sizes in pixels that the terminal is told to use; they agree with the
// 13-pixel font chosen in TerminalFont.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 15;

QFont TerminalFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13); // a fixed font of this size fills the 8 x 15 cells
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

TTelnetTerminal* CreateTelnetTerminal(const TTerminalSpec& spec, QWidget* parent) {
    auto* terminal = new TTelnetTerminal(parent);
    terminal->setObjectName(spec.name);
    terminal->SetFont(TerminalFont());
    terminal->SetLineHeight(kLineHeight);
    terminal->SetCharWidth(kCharWidth);
    terminal->SetTopMargin(4);
    terminal->SetLeftMargin(6);
    terminal->SetRightMargin(6);
    terminal->SetBottomMargin(4);
    terminal->SetRows(spec.rows);
    terminal->SetCols(spec.cols);
    terminal->SetBackRows(spec.backRows);
    terminal->SetBackColor(spec.backColor);
    terminal->SetOptions(vtoBackColor);
    terminal->SetLocalEcho(spec.localEcho);
    terminal->SetAutoLF(spec.autoLF);
    terminal->SetAutoCR(spec.autoCR);
    terminal->SetXlat(true);
    terminal->SetMonoChrome(spec.monoChrome);
    terminal->SetLog(false);
    terminal->SetUpperLock(false);
    terminal->SetFKeys(1);
    terminal->SetLocation(QStringLiteral("RXMGR"));
    terminal->setGeometry(spec.geometry);
    return terminal;
}

// A widget that is not a TTelnetTerminal is ignored, since qobject_cast gives null for it.
void DisconnectTelnetTerminal(QWidget* terminal) {
    if (auto* telnet = qobject_cast<TTelnetTerminal*>(terminal))
        telnet->Disconnect();
}
