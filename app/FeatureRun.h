#pragma once

// A feature run: a long operation started from a panel's button (backup, restore, transfers,
// channel upload, package install, disk format). While it runs, the Control Panel and the
// run's own buttons are locked and the keep-alive leaves its FTP session alone. Whatever ends
// the run, the program stays usable: an error is shown in the error box first, and then the
// locked buttons are enabled again, the status label is emptied and the keep-alive returns to
// all-idle. Files handled before the error stay handled.

#include "app/KeepAlive.h"

#include <QList>
#include <functional>

class QLabel;
class QWidget;
class TMainWindow;

// The controls a feature run locks besides the Control Panel, and its status label.
struct TFeatureControls {
    QList<QWidget*> ownButtons;
    QLabel* statusLabel = nullptr;
};

class TFeatureRun {
public:
    TFeatureRun(TMainWindow& form, TFeatureControls controls);

    // Locks the Control Panel and the run's own buttons and marks the busy session.
    void Lock(TKeepAliveMode busyMode) const;
    // Gives everything back: buttons enabled, status label empty, keep-alive all-idle.
    void Release() const;

    // Runs the body; when it ends with an error, the error box shows the error's text and
    // then the run is released. True when the body completed.
    bool Run(const std::function<void()>& body) const;

private:
    TMainWindow& m_window;
    TFeatureControls m_controls;
};
