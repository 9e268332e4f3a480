#pragma once

// The one way every event handler of the program runs. An exception that a handler does not
// catch ends the handler at that step and becomes the application's top-level error report;
// it never reaches Qt's event loop, and the program goes on. What the handler had changed
// before the error (disabled buttons, a keep-alive mode) stays as it was.

#include "app/platform/Dialogs.h"

#include <concepts>
#include <functional>
#include <utility>

// Runs the handler; an escaping exception is shown through dialogs.ReportError.
void RunGuarded(TDialogs& dialogs, const std::function<void()>& handler) noexcept;

// Wraps a handler into a slot for QObject::connect that runs through RunGuarded. The slot takes
// the signal's arguments the handler can take, so
//     connect(button, &QPushButton::clicked, this, Guarded(dialogs, [this] { Click(); }));
// works as well as a handler that receives the signal's arguments.
template <class Handler>
auto Guarded(TDialogs& dialogs, Handler handler) {
    return [&dialogs, handler = std::move(handler)](auto&&... args)
        requires std::invocable<const Handler&, decltype(args)...>
    {
        RunGuarded(dialogs, [&] { std::invoke(handler, std::forward<decltype(args)>(args)...); });
    };
}
