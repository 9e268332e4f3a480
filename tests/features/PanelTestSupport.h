#pragma once

// What the feature panel tests share: a window connected to a real FTP peer with the telnet
// port of the test's choice, the Information list's lines, and waits shortened for the
// length of one test.

#include "../app/AppFixture.h"
#include "receiver/InputBlockingWait.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

// The window, its settings file written for the receiver at 127.0.0.1 and Connect pressed.
inline std::unique_ptr<TAppFixture> ConnectedApp(const QString& password, quint16 ftpPort,
                                                 const QString& telnetPort,
                                                 const QString& webPort = QStringLiteral("80")) {
    auto app = std::make_unique<TAppFixture>();
    app->WriteSettings(QStringLiteral("127.0.0.1\r\nroot\r\n%1\r\n%2\r\n%3\r\n%4\r\n")
                           .arg(password, QString::number(ftpPort), telnetPort, webPort)
                           .toUtf8());
    app->Open();
    app->Control<QPushButton>(QStringLiteral("Button12"))->click();
    return app;
}

inline QStringList InformationLines(const TAppFixture& app) {
    const auto* list = app.Control<QListWidget>(QStringLiteral("ListBox1"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Shortens every platform wait while it lives (3000 ms become 3000 * factor).
class TShortWaits {
public:
    explicit TShortWaits(double factor) { SetWaitScale(factor); }
    ~TShortWaits() {
        SetWaitScale(1.0);
        SetWaitObserver({});
    }
    TShortWaits(const TShortWaits&) = delete;
    TShortWaits& operator=(const TShortWaits&) = delete;
};

#include "terminal/component/TelnetTerminal.h"
#include "terminal/screen/TerminalScreenDump.h"

// The terminal's visible rows joined by newlines.
inline QString ScreenText(const TTelnetTerminal& terminal) {
    QStringList rows;
    for (int r = 0; r < terminal.Rows(); ++r)
        rows << QString::fromStdString(RowText(terminal.Screen(), r));
    return rows.join(u'\n');
}

// The Control Panel buttons a feature run locks, all enabled.
inline bool ControlPanelEnabled(const TAppFixture& app) {
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button7",
                             "Button15", "Button17", "Button19"}) {
        if (!app.Control<QPushButton>(QString::fromLatin1(name))->isEnabled())
            return false;
    }
    return true;
}
