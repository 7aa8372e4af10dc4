#pragma once

#include <QString>

#include <functional>

class TAstaDM;
class TDM;

// Where a synchronisation reports its progress (a status bar's text).
using StatusFn = std::function<void(const QString &text)>;

// How many marked rows travel in one round trip of asks and one of writes.
constexpr int SyncBatchRows = 200;

// Exchanges data with the central server: sends the store's marked stock
// purchases, sales and refunds, and replaces the local PaymentTypes,
// Products, Stores and Suppliers with the server's, reporting each step to
// status. With the link down it only starts a connection attempt, and the
// link runs the synchronisation when it comes up.
//
// A row's statements reach the server in one transaction with those of the
// rows sent beside it, and its Modified mark is cleared only after the
// server's commit; so a run that fails anywhere leaves the server holding
// each row whole or not at all, and the next run sends what is still
// marked. A pulled table is emptied and refilled in one local transaction,
// so a failed copy keeps the previous rows. An error ends the run and
// travels to the caller; a second run asked for while one is under way is
// refused with an AppError.
//
// The link keeps status for the run it starts when it comes up, so status
// must stay callable while the link lives (a screen's status bar is reached
// through a QPointer).
void Synchronize(TDM &dm, TAstaDM &link, const StatusFn &status);
