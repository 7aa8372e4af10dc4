#pragma once

#include "platform/ExceptionText.h"

#include <QString>

#include <functional>

// The core shows nothing itself: start-up work that must go on after an error
// hands the error's text to whoever shows it (the start-up passes the
// Dialogs seam; tests collect the texts).
using TellUserFn = std::function<void(const QString &text)>;

// Runs a step; an error is told and false returned, so the caller goes on.
inline bool tellingErrors(const TellUserFn &tellUser, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (...) {
        if (tellUser)
            tellUser(currentExceptionText());
        return false;
    }
}
