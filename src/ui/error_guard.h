// SPDX-License-Identifier: Apache-2.0
#pragma once

// The one way errors reach the user: every handler of the program runs
// through runGuarded(), directly or as a guarded() slot, and an error that
// escapes it is shown in the application error box, after which the program
// goes on. Qt must never see an exception cross its own frames, so the catch
// sits in the slot itself rather than around the event loop.

#include <functional>
#include <utility>

namespace receiptnet::ui {

/// Runs handler; an exception that escapes it goes to the application error
/// box. The rest of the handler is skipped, the caller goes on.
void runGuarded(const std::function<void()>& handler);

/// handler, which takes no arguments, as a slot for QObject::connect, run
/// through runGuarded(). A handler that needs a signal's arguments calls
/// runGuarded() itself.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)] { runGuarded(handler); };
}

} // namespace receiptnet::ui
