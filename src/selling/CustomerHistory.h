#pragma once

#include "store/Query.h"

#include <QString>

class TDM;

// Whose purchases the customer history lists.
struct HistoryCondition {
    enum class By { CustID, LastName, Phone };
    By by = By::CustID;
    QVariant value;
};

// The history statement: the distinct combinations of a sale's date and
// time with the description, PLU and selling price of a product sold in it,
// for the customers the condition names, newest first. The condition's
// value goes to its ? mark.
QString CustomerHistoryStatement(HistoryCondition::By by);
// Runs it; the rows are read whole.
TQuery CustomerHistory(TDM &dm, const HistoryCondition &condition);
