#pragma once

#include "selling/StoredDocument.h"
#include "widgets/Screen.h"

class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolBar;
class TAmountEdit;
class TColumnComboBox;
class TCompletingComboBox;
class TMFStringGrid;
class TRadioGroup;
struct WorkOrderOnScreen;

// The work-order screen: the customer found by telephone number (or entered
// new), the weekday and time the order is required by, its items and
// comments, and Print, which stores it as work in progress and prints the
// work order. The control panel makes one per use.
class TfrmWorkOrder : public Screen
{
    Q_OBJECT

public:
    explicit TfrmWorkOrder(QWidget *parent = nullptr);

    bool WorkOrderPrinted = false;

public slots:
    void FormShow() override;
    void edtPhoneExit();
    void cboCustomerClick(int index);
    void cboCustomerExit(Qt::FocusReason reason);
    void AdvStringGrid1CompleteRow(int row, int column);
    void AdvStringGrid1LinesChanged();
    void btnCancelClick();
    void btnPrintClick();
    void btnReprintClick();
    void btnCustHistClick();
    void btnHomeClick();

protected:
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    QWidget *buildCustomerInformation();
    QWidget *buildRequiredBy();
    QWidget *buildSalesDetails();
    void setKeyboardOrder();
    void enableOrderEntry(bool enabled);
    bool mayDiscardWorkOrder();
    void runTotals();
    bool enterOpenCell();
    WorkOrderOnScreen workOrderOnScreen() const;
    void storeAndPrintWorkOrder();
    void printWorkOrder();

    // The answer to the employee prompt at opening.
    QString m_employeeID;
    StoredDocument m_printout;
    QString m_printedInvoice;
    QString m_status;

    TCompletingComboBox *edtPhone;
    QLineEdit *edtLastName;
    QLineEdit *edtFirstName;
    TColumnComboBox *cboCustomer;
    TRadioGroup *rgGender;
    TCompletingComboBox *cboPickupDay;
    QTimeEdit *edtPickupTime;
    QLineEdit *edtInvoice;
    TMFStringGrid *AdvStringGrid1;
    TAmountEdit *edtSubTotal;
    TAmountEdit *edtTax;
    TAmountEdit *edtGrandTotal;
    QLineEdit *edtComments;
    QLabel *lblStatus;
};
