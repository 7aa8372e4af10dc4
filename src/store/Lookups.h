#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// The questions the selling, till and stock screens ask of the store
// database, and the small text tests that go with them. Each opens its table
// through the given database module first and reads with a statement of its
// own, the value asked about bound to it.

// "yymm" of today followed by the six-digit counter after the last stored sale.
QString NextInvoiceNumber(TDM &dm);
// The counter for the next invoice: 1 in a new month, else one more than the
// last stored invoice's. Raises EConvertError when that invoice does not end
// in six digits.
int NextInvoiceCounter(TDM &dm);

bool CustomerExistsByPhone(TDM &dm, const QString &phone);
// The CustID of the customer with exactly this HomePhone, 0 when none.
int CustomerIDByPhone(TDM &dm, const QString &phone);
// The customers with this HomePhone as rows of a multi-column combo:
// CustID, LastName, an empty column, FirstName.
QList<QStringList> CustomerComboRows(TDM &dm, const QString &phone);

struct CustomerDetails {
    QString lastName;
    QString firstName;
    int gender = 0;
};
// The customer with this number; empty names and gender 0 when there is
// none, and for a text that is not a whole number.
CustomerDetails GetCustomer(TDM &dm, const QString &custID);

struct ProductDetails {
    // The code as the product has it, empty when there is no such product.
    QString productID;
    QString description;
    // SellingPrice, fixed with two decimals; "0.00" when there is no such product.
    QString price;
};
// The product with this code, matched without regard to letter case (a
// product whose code matches exactly comes first).
ProductDetails GetProduct(TDM &dm, const QString &productID);
// The ProductID of the product with this UPCCode, empty when none.
QString ProductIDByUPC(TDM &dm, const QString &upc);
// True for 12 or 13 characters that together read as a number.
bool IsUPCCode(const QString &text);

// The name of payment type `id`, empty when none.
QString PaymentTypeName(TDM &dm, int id);
// The ID of the payment type with exactly this name, -1 when none.
int PaymentTypeID(TDM &dm, const QString &name);
// The EmployeeID of the employee with exactly this name, empty when none.
QString EmployeeIDByName(TDM &dm, const QString &name);

// The list fillers: each clears the list and fills it in table order,
// reading the one field it lists.
void FillPhoneList(TDM &dm, QStringList &list);
void FillPaymentTypeList(TDM &dm, QStringList &list);
void FillProductList(TDM &dm, QStringList &list);
void FillStoreList(TDM &dm, QStringList &list);
void FillSupplierList(TDM &dm, QStringList &list);

// The lists for completion over a large table (TCompletionModel): up to
// `limit` distinct values starting with the text, in order, read from the
// field's index as typed, in capitals and in small letters.
QStringList ProductIDsStartingWith(TDM &dm, const QString &text, int limit);
QStringList PhonesStartingWith(TDM &dm, const QString &text, int limit);

// The text with every "%DATE%", in any letter case, replaced by today's
// date as ISO date text.
QString ExpandDateMacro(const QString &text);
