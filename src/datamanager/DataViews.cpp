/*
 * Holds the fixed tables the data manager screen is built from: the list of data sets, and one
 * page per table with the label, field and control kind of each control. Small helpers build the
 * controls, and the pages are built once into a function-local static that TablePages hands out
 * and PageOfTable searches. The pages follow the list entries in the same order and with the same
 * captions and tables, and only the last list entry, the SQL file, has no page.
 */
#include "datamanager/DataViews.h"

using namespace Qt::StringLiterals;

namespace {

using K = ControlKind;

// A plain edit control: the default kind and no lookup.
FieldControl edit(const QString &label, const QString &field) { return {label, field}; }
FieldControl date(const QString &label, const QString &field) { return {label, field, K::DatePicker}; }
FieldControl check(const QString &label, const QString &field) { return {label, field, K::CheckBox}; }

// The first shown field should be the key the control stores.
FieldControl lookup(const QString &label, const QString &field, const QString &table, const QStringList &shown)
{
    return {label, field, K::Lookup, {table, shown}};
}

// Stores StoreID and shows it beside the store's Name.
FieldControl storeLookup() { return lookup(u"Store ID:"_s, u"StoreID"_s, u"Stores"_s, {u"StoreID"_s, u"Name"_s}); }
FieldControl supplierLookup()
{
    return lookup(u"Supplier ID:"_s, u"SupplierID"_s, u"Suppliers"_s, {u"SupplierID"_s, u"Name"_s});
}
FieldControl productLookup()
{
    return lookup(u"Product ID:"_s, u"ProductID"_s, u"Products"_s, {u"ProductID"_s, u"Description"_s});
}
// Shows only the key, with no descriptive field beside it.
FieldControl employeeLookup()
{
    return lookup(u"Employee ID:"_s, u"EmployeeID"_s, u"Employees"_s, {u"EmployeeID"_s});
}

// Count labels read "X100:" for the field X100; the rolls have labels of their own.
QList<FieldControl> cashCountControls()
{
    // The count date comes first, then one edit per denomination in this order.
    QList<FieldControl> controls{date(u"Count date:"_s, u"CountDate"_s)};
    for (const QString &field : {u"X100"_s, u"X50"_s, u"X20"_s, u"X10"_s, u"X5"_s, u"X2"_s, u"X1"_s, u"X25c"_s,
                                 u"X10c"_s, u"X5c"_s, u"X1c"_s})
        controls.append(edit(field + u':', field));
    // The coin rolls and the total come after the denominations, with labels written out.
    controls += {edit(u"Roll 2$:"_s, u"Roll2"_s),   edit(u"Roll 1$:"_s, u"Roll1"_s),
                 edit(u"Roll 25c:"_s, u"Roll25c"_s), edit(u"Roll 10c:"_s, u"Roll10c"_s),
                 edit(u"Roll 5c:"_s, u"Roll5c"_s),   edit(u"Roll 1c:"_s, u"Roll1c"_s),
                 edit(u"Cash count:"_s, u"CashCount"_s)};
    return controls;
}

// Built once by TablePages. The page at position i edits the table of list entry i for every entry
// but the SQL file.
QList<TablePage> allPages()
{
    // Customers uses the Memo kind for Notes and the GenderGroup kind for Gender, whose items come
    // from GenderItems; Products uses the DropDown kind for Category.
    return {
        {u"Cash Count"_s, u"CashCount"_s, cashCountControls()},
        {u"Customers"_s,
         u"Customers"_s,
         {edit(u"Customer ID:"_s, u"CustID"_s), edit(u"First Name:"_s, u"FirstName"_s),
          edit(u"Last Name:"_s, u"LastName"_s), edit(u"Address1:"_s, u"Address1"_s),
          edit(u"Address2:"_s, u"Address2"_s), edit(u"City:"_s, u"City"_s), edit(u"State:"_s, u"State"_s),
          edit(u"Postal:"_s, u"Postal"_s), edit(u"Home Phone:"_s, u"HomePhone"_s),
          edit(u"Work Phone:"_s, u"WorkPhone"_s), edit(u"Cell Phone:"_s, u"CellPhone"_s),
          edit(u"E-Mail:"_s, u"EMail"_s), {u"Notes:"_s, u"Notes"_s, K::Memo},
          {u"Gender"_s, u"Gender"_s, K::GenderGroup}}},
        {u"Employee Hours"_s,
         u"EmployeeHours"_s,
         {edit(u"Employee ID:"_s, u"EmployeeID"_s), date(u"Work Date:"_s, u"WorkDate"_s),
          edit(u"Hours:"_s, u"Hours"_s)}},
        {u"Employees"_s, u"Employees"_s, {edit(u"Employee ID:"_s, u"EmployeeID"_s), edit(u"Name:"_s, u"Name"_s)}},
        {u"End of Day"_s,
         u"EndOfDay"_s,
         {date(u"Date:"_s, u"Date"_s), edit(u"Host Net:"_s, u"HostNet"_s), edit(u"Check:"_s, u"Check"_s),
          edit(u"Visa:"_s, u"Visa"_s), edit(u"MC:"_s, u"MC"_s), edit(u"Amex:"_s, u"Amex"_s),
          edit(u"Debit:"_s, u"Debit"_s), edit(u"Discovery:"_s, u"Disc"_s), edit(u"Diners:"_s, u"Diners"_s)}},
        {u"Inventory"_s,
         u"Inventory"_s,
         {storeLookup(), productLookup(), supplierLookup(), date(u"Purchase date:"_s, u"PurchaseDate"_s),
          edit(u"Purchase Price:"_s, u"PurchasePrice"_s), edit(u"Selling Price:"_s, u"SellingPrice"_s),
          check(u"Deleted"_s, u"Deleted"_s), check(u"Modified"_s, u"Modified"_s)}},
        {u"Inventory Amounts"_s,
         u"InventoryAmounts"_s,
         {storeLookup(), supplierLookup(), productLookup(),
          lookup(u"Inventory Type:"_s, u"InventoryType"_s, u"InventoryTypes"_s,
                 {u"InventoryType"_s, u"Description"_s}),
          date(u"Purchase date:"_s, u"PurchaseDate"_s), edit(u"Quantity:"_s, u"Quantity"_s)}},
        {u"Inventory Types"_s,
         u"InventoryTypes"_s,
         {edit(u"Inventory Type:"_s, u"InventoryType"_s), edit(u"Description:"_s, u"Description"_s)}},
        {u"Payment Types"_s,
         u"PaymentTypes"_s,
         {edit(u"ID:"_s, u"ID"_s), edit(u"Payment Type:"_s, u"PaymentType"_s)}},
        {u"Products"_s,
         u"Products"_s,
         {edit(u"Product ID:"_s, u"ProductID"_s), edit(u"Description:"_s, u"Description"_s),
          edit(u"UPC code:"_s, u"UPCCode"_s), edit(u"PLU:"_s, u"PLU"_s),
          {u"Category:"_s, u"Category"_s, K::DropDown}, edit(u"Dept:"_s, u"Department"_s),
          edit(u"Group:"_s, u"Group"_s), edit(u"Unit of measure:"_s, u"UnitOfMeasure"_s),
          edit(u"Unit of order:"_s, u"UnitOfOrder"_s), edit(u"Unit of selling:"_s, u"UnitOfSelling"_s),
          edit(u"Purchase price:"_s, u"PurchasePrice"_s), edit(u"Selling price:"_s, u"SellingPrice"_s),
          edit(u"Supplier ID:"_s, u"SupplierID"_s), edit(u"Max in stock:"_s, u"MaximumInStock"_s),
          edit(u"Min in stock"_s, u"MinimumInStock"_s), check(u"Env. handling:"_s, u"EnvHandling"_s)}},
        {u"Refunds"_s,
         u"Refunds"_s,
         {edit(u"Refund ID:"_s, u"RefundID"_s), edit(u"Date time:"_s, u"DateTime"_s),
          edit(u"Invoice:"_s, u"Invoice"_s), edit(u"Amount:"_s, u"Amount"_s), edit(u"Tax:"_s, u"Tax"_s),
          edit(u"Reason:"_s, u"Reason"_s), employeeLookup()}},
        {u"Sale Items"_s,
         u"SaleItems"_s,
         {edit(u"Invoice:"_s, u"Invoice"_s), edit(u"Product ID:"_s, u"ProductID"_s),
          edit(u"Quantity:"_s, u"Quantity"_s), edit(u"Refunded:"_s, u"Refunded"_s)}},
        {u"Sales"_s,
         u"Sales"_s,
         {edit(u"Invoice:"_s, u"Invoice"_s), edit(u"Customer ID:"_s, u"CustID"_s),
          edit(u"Date time:"_s, u"DateTime"_s), edit(u"Coupon:"_s, u"Coupon"_s),
          edit(u"Discount:"_s, u"Discount"_s), edit(u"Discount type:"_s, u"DiscountType"_s),
          edit(u"Tax:"_s, u"Tax"_s), edit(u"Net sale:"_s, u"NetSale"_s),
          edit(u"Payment type:"_s, u"PaymentType"_s), edit(u"Work type:"_s, u"WorkType"_s),
          edit(u"Work description:"_s, u"WorkDesc"_s), edit(u"Day of week:"_s, u"DayOfWeek"_s),
          edit(u"Time:"_s, u"Time"_s), edit(u"Notes:"_s, u"Notes"_s), employeeLookup(),
          check(u"Work in progress"_s, u"WorkInProgress"_s), check(u"Prepaid"_s, u"PrePaid"_s),
          check(u"Printed"_s, u"Printed"_s), check(u"Add to"_s, u"AddTo"_s), check(u"Premium"_s, u"Premium"_s),
          check(u"Env. handling"_s, u"EnvHandling"_s)}},
        {u"Stores"_s,
         u"Stores"_s,
         {edit(u"Store ID:"_s, u"StoreID"_s), edit(u"Name:"_s, u"Name"_s), edit(u"Status:"_s, u"Status"_s)}},
        {u"Suppliers"_s,
         u"Suppliers"_s,
         {edit(u"Supplier ID:"_s, u"SupplierID"_s), edit(u"Name:"_s, u"Name"_s)}},
        // The two tables the list has without a page of their own get one,
        // so that every table can be edited a record at a time.
        {u"Security"_s,
         u"Security"_s,
         {edit(u"Login ID:"_s, u"LoginID"_s), edit(u"User name:"_s, u"UserName"_s),
          edit(u"Description:"_s, u"Description"_s), edit(u"Attempts:"_s, u"Attempts"_s),
          edit(u"Password:"_s, u"Password"_s), edit(u"Level:"_s, u"Level"_s), check(u"Active"_s, u"Active"_s)}},
        {u"Users"_s,
         u"Users"_s,
         {edit(u"Login ID:"_s, u"LoginID"_s), edit(u"Last in:"_s, u"LastIn"_s), edit(u"Last out:"_s, u"LastOut"_s)}},
    };
}

} // namespace

// Built on the first call and kept for the program's lifetime. The SQL file entry is at position
// 17, which SqlFileEntry names, and has an empty table.
const QList<ListEntry> &ListEntries()
{
    static const QList<ListEntry> entries{
        {u"Cash Count"_s, u"CashCount"_s},
        {u"Customers"_s, u"Customers"_s},
        {u"Employee Hours"_s, u"EmployeeHours"_s},
        {u"Employees"_s, u"Employees"_s},
        {u"End of Day"_s, u"EndOfDay"_s},
        {u"Inventory"_s, u"Inventory"_s},
        {u"Inventory Amounts"_s, u"InventoryAmounts"_s},
        {u"Inventory Types"_s, u"InventoryTypes"_s},
        {u"Payment Types"_s, u"PaymentTypes"_s},
        {u"Products"_s, u"Products"_s},
        {u"Refunds"_s, u"Refunds"_s},
        {u"Sale Items"_s, u"SaleItems"_s},
        {u"Sales"_s, u"Sales"_s},
        {u"Stores"_s, u"Stores"_s},
        {u"Suppliers"_s, u"Suppliers"_s},
        {u"Security"_s, u"Security"_s},
        {u"Users"_s, u"Users"_s},
        {u"SQL File"_s, QString()},
    };
    return entries;
}

// Each looked-up table once, in the order of its first lookup: the Inventory page gives Stores,
// Products, Suppliers.
QStringList TablePage::lookupTables() const
{
    QStringList tables;
    for (const FieldControl &control : controls) {
        // Only Lookup controls count; a plain edit on a key field such as Refunds' Invoice adds
        // nothing.
        if (control.kind == ControlKind::Lookup && !tables.contains(control.lookup.table))
            tables.append(control.lookup.table);
    }
    return tables;
}

const QList<TablePage> &TablePages()
{
    // Built once on first use; the pointers PageOfTable returns point into this list and stay
    // valid.
    static const QList<TablePage> pages = allPages();
    return pages;
}

// Exact, case-sensitive match on the table name. The SQL file entry's empty table matches no page
// and gives nullptr.
const TablePage *PageOfTable(const QString &table)
{
    for (const TablePage &page : TablePages()) {
        if (page.table == table)
            return &page;
    }
    return nullptr;
}

// Female first, so an item's position is the number stored for it.
QStringList GenderItems()
{
    return {u"Female"_s, u"Male"_s};
}
