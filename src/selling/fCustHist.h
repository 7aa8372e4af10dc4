#pragma once

#include "selling/CustomerHistory.h"
#include "widgets/Screen.h"

#include <optional>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class TCompletingComboBox;
class TRecordNavigator;

// What a customer has bought: each sale's date and time with the products
// sold in it, for the customer the opener chose, or for the customers found
// by last name or telephone number. Read-only.
class TfrmCustHist : public Screen
{
    Q_OBJECT

public:
    explicit TfrmCustHist(QWidget *parent = nullptr);

    // The customer to show at opening; -1 for none.
    int CustID = -1;

public slots:
    void FormShow() override;
    void edtLastNameExit();
    void edtPhoneExit();
    void DBNavigator1Refresh();

private:
    void runHistory(const HistoryCondition &condition);
    void showRows(const TQuery &qry1);

    // The last query run, for Refresh.
    std::optional<HistoryCondition> m_shown;

    QLineEdit *edtLastName;
    TCompletingComboBox *edtPhone;
    QTableView *DBGrid1;
    QStandardItemModel *m_rows;
    TRecordNavigator *DBNavigator1;
};
