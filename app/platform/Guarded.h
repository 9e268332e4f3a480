#pragma once

// The one way every event handler of the program runs. An exception that a handler does not
// catch ends the handler at that step and becomes the application's top-level error report;
// it never reaches Qt's event loop, and the program goes on. What the handler had changed
// before the error (disabled buttons, a keep-alive mode) stays as it was.

#include "app/platform/Dialogs.h"

#include <concepts>
#include <functional>
#include <utility>

// Runs the handler; an escaping exception is shown through dialogs.ReportError. True when the
// handler completed, false when it ended with an error.
bool RunGuarded(TDialogs& dialogs, const std::function<void()>& handler) noexcept;

// A slot for QObject::connect that runs the handler through RunGuarded. It takes the signal's
// arguments the handler can take, so a handler without arguments serves clicked(bool) too.
template <class Handler> class TGuardedSlot {
public:
    TGuardedSlot(TDialogs& dialogs, Handler handler)
        : m_dialogs(&dialogs)
        , m_handler(std::move(handler)) {}

    template <class... Args>
    requires std::invocable<const Handler&, Args...>
    void operator()(Args&&... args) const {
        RunGuarded(*m_dialogs, [&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }

private:
    TDialogs* m_dialogs;
    Handler m_handler;
};

//     connect(button, &QPushButton::clicked, this, Guarded(dialogs, [this] { Click(); }));
template <class Handler> TGuardedSlot<Handler> Guarded(TDialogs& dialogs, Handler handler) {
    return TGuardedSlot<Handler>(dialogs, std::move(handler));
}
