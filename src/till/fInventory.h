#pragma once

#include "till/InventoryEntry.h"
#include "widgets/Screen.h"

#include <array>

class QDateEdit;
class QGridLayout;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class TCompletingComboBox;
class TQuery;

// Stock purchases: a batch's store, product, supplier and purchase date, its
// prices and seven quantities on the entry page, loaded when the four key
// values match a stored batch and saved in one transaction; the search page
// lists the batches of a store, supplier and product.
class TfrmInventory : public Screen
{
    Q_OBJECT

public:
    explicit TfrmInventory(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void cboStoreIDExit();
    void btnSearchClick();
    void btnNewClick();
    void btnSaveClick();
    void DBGrid1DblClick();

private:
    QWidget *buildEntryPage();
    QWidget *buildSearchPage();
    void buildKeyRow(QGridLayout *grid, QWidget *page);
    void buildPricesAndQuantities(QGridLayout *grid, QWidget *page);
    void setKeyboardOrder();
    BatchKey keyOnScreen() const;
    BatchOnScreen batchOnScreen() const;
    void loadBatch(const BatchOnScreen &batch);
    void showFoundRows(const TQuery &found);

    QTabWidget *PageControl1;
    QWidget *tabInventoryEntry;
    QWidget *tabSearch;
    TCompletingComboBox *cboStoreID;
    TCompletingComboBox *cboProductID;
    TCompletingComboBox *cboSupplierID;
    QDateEdit *dtpPurchaseDate;
    QLineEdit *edtPurchasePrice;
    QLineEdit *edtSellingPrice;
    // By InventoryType: edtOnHand, edtOrdered, edtReOrder, edtInTransit,
    // edtReturn, edtTransfer, edtLayaway.
    std::array<QLineEdit *, QuantityKinds> quantityBoxes{};
    QList<QWidget *> m_buttons;
    QTableWidget *DBGrid1;
};
