// The panel switcher's show-buttons: which panel each shows, whether the connection-field
// check guards it, and the keep-alive mode it leaves behind.

#include "app/MainWindow.h"

#include <QPushButton>

struct TMainWindow::TShowButton {
    const char* button;
    const char* panel;
    bool checkFields;
    TKeepAliveMode mode;
    bool modeBeforeSwitch; // the mode is set before the panel changes, else after
    bool repaint;          // the panel repaints at once
};

namespace {

using enum TKeepAliveMode;

} // namespace

void TMainWindow::ConnectShowButtons() {
    static const TShowButton kTable[] = {
        {"Button7", "NetworkPanel", false, kamAllIdle, false, false},
        {"Button1", "TelnetPanel", true, kamAllIdle, true, true},
        {"Button3", "SettingsPanel", true, kamAllIdle, false, false},
        {"Button4", "MediaPanel", true, kamAllIdle, false, false},
        {"Button5", "HDD_Manager_Panel", true, kamAllIdle, true, false},
        {"Button17", "ChannelPanel", false, kamAllIdle, false, false},
        {"Button19", "IPK_Panel", true, kamPackageBusy, true, true},
    };
    for (const TShowButton& row : kTable)
        OnClick(Control<QPushButton>(QString::fromLatin1(row.button)),
                [this, &row] { ShowButtonClick(row); });
}

// In this order: the panel's own step before the check (the settings panel refreshes its
// lists even when the check fails), the check, the mode when it is set first, the switch,
// the panel's own step after showing, the mode when it is set last.
void TMainWindow::ShowButtonClick(const TShowButton& row) {
    const QString panelName = QString::fromLatin1(row.panel);
    const auto hooks = m_panelHooks.value(panelName);
    if (hooks.first)
        hooks.first();
    if (row.checkFields && !CheckConnectionFields())
        return;
    if (row.modeBeforeSwitch)
        SetKeepAliveMode(row.mode);
    QWidget* panel = Control<QWidget>(panelName);
    ShowPanel(panel);
    if (row.repaint)
        panel->repaint();
    if (hooks.second)
        hooks.second();
    if (!row.modeBeforeSwitch)
        SetKeepAliveMode(row.mode);
}
