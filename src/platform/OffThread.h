#pragma once

#include <functional>
#include <optional>
#include <utility>

// Runs slow work that shares nothing with the rest of the program (a
// password hash) on a thread of its own and waits for it under the wait
// cursor. Meanwhile the calling thread's event loop keeps the windows painted; user input waits
// until the work is done, so nothing can act on a half-finished command.
// An exception of the work travels on to the caller.
void runOffThread(const std::function<void()> &work);

template <typename Work>
auto resultOffThread(Work &&work)
{
    std::optional<decltype(work())> result;
    runOffThread([&] { result.emplace(work()); });
    return std::move(*result);
}
