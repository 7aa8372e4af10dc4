#pragma once

#include "platform/ExceptionText.h"

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>

// Runs a handler's body and shows the text of any exception that escapes it
// in a message box, so that no exception unwinds through Qt's own frames and
// the screen stays usable; the notices the body posted are shown before
// that, each in an error box with its title. Returns false when the body threw.
bool guarded(const std::function<void()> &body);

// Connects a signal to a handler of the receiver that always runs guarded,
// so that no handler can be connected without its net. The handler is not
// called once the receiver's own destructor has run: a window being torn
// down still emits signals (focus leaving its boxes as it hides) that must
// not reach the half-destroyed object.
template <typename Sender, typename Signal, typename Receiver, typename Owner, typename... Args>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver,
                                       void (Owner::*handler)(Args...))
{
    static_assert(std::is_base_of_v<Owner, Receiver>, "the handler must belong to the receiver");
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        if (!qobject_cast<Receiver *>(receiver))
            return;
        guarded([&] { (receiver->*handler)(args...); });
    });
}
