#include "app/platform/Guarded.h"

#include <QString>
#include <exception>

bool RunGuarded(TDialogs& dialogs, const std::function<void()>& handler) noexcept {
    QString error;
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error.");
    }
    // Reporting runs outside the catch block so that the box's own event loop never runs
    // while an exception is in flight.
    try {
        dialogs.ReportError(error);
    } catch (...) {
        // A failing error box has nowhere left to report to.
    }
    return false;
}
