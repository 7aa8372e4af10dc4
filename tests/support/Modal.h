#pragma once

#include <QString>

#include <functional>

class QDialog;

// Acts on the modal dialog the code under test is about to show: a
// zero-delay timer fires inside the dialog's own event loop, finds the
// active modal dialog and hands it over. The test fails when no modal
// dialog is shown by then; a dialog the act leaves open (a check in it
// failed) is cancelled, so that the test goes on instead of hanging.
void whenModalShown(const std::function<void(QDialog &)> &act);

// Acts on the modal dialog of that component name once it is the active
// one, for a dialog that opens after other work (a password being hashed
// runs the event loop meanwhile) or behind another dialog. The test fails
// when it is not shown within a minute; a dialog the act leaves open is
// cancelled.
void whenModalShown(const QString &name, const std::function<void(QDialog &)> &act);
