#include "app/FeatureRun.h"

#include "app/MainWindow.h"
#include "app/platform/Guarded.h"

#include <QLabel>
#include <QWidget>

TFeatureRun::TFeatureRun(TMainWindow& form, TFeatureControls controls)
    : m_window(form)
    , m_controls(std::move(controls)) {}

void TFeatureRun::Lock(TKeepAliveMode busyMode) const {
    m_window.SetControlPanelEnabled(false);
    for (QWidget* button : m_controls.ownButtons)
        button->setEnabled(false);
    m_window.SetKeepAliveMode(busyMode);
}

void TFeatureRun::Release() const {
    for (QWidget* button : m_controls.ownButtons)
        button->setEnabled(true);
    m_window.SetControlPanelEnabled(true);
    if (m_controls.statusLabel)
        m_controls.statusLabel->clear();
    m_window.SetKeepAliveMode(TKeepAliveMode::kamAllIdle);
}

bool TFeatureRun::Run(const std::function<void()>& body) const {
    // The error box comes first, so the user reads the error while the panel still shows
    // where the run stopped; only then is the panel given back.
    const bool completed = RunGuarded(m_window.Dialogs(), body);
    if (!completed)
        Release();
    return completed;
}
