-- A small catalogue to start with: the chain edits these tables on the
-- server, and every store copies them down. Rows already there are kept.
INSERT INTO PaymentTypes (ID, PaymentType) VALUES
    (1, 'Cash'), (2, 'Cheque'), (3, 'Visa'), (4, 'MasterCard'), (5, 'Debit')
ON CONFLICT (ID) DO NOTHING;

INSERT INTO Suppliers (SupplierID, Name) VALUES
    ('NORTH', 'Northwind Wholesale'), ('HARBOUR', 'Harbour Supply')
ON CONFLICT (SupplierID) DO NOTHING;

INSERT INTO Products (ProductID, Description, UPCCode, PLU, "Group", Category, Department, UnitOfMeasure,
                      UnitOfOrder, PurchasePrice, SellingPrice, UnitOfSelling, SupplierID,
                      MinimumInStock, MaximumInStock, EnvHandling, Active) VALUES
    ('COFFEE', 'Coffee beans 500 g', '012345678905', '101', 'Food', 1, 1, 'bag', 12, 6.5, 11.95, 1, 'NORTH', 6, 48, false, true),
    ('MUG', 'Stoneware mug', '012345678912', '102', 'Kitchen', 2, 1, 'each', 6, 2.1, 5.5, 1, 'HARBOUR', 6, 36, false, true),
    ('FILTER', 'Paper filters, 100', '012345678929', '103', 'Kitchen', 2, 1, 'box', 24, 0.9, 2.25, 1, 'HARBOUR', 12, 96, false, true),
    ('BATTERY', 'AA batteries, 4', '012345678936', '104', 'Hardware', 3, 2, 'pack', 10, 1.8, 4.99, 1, 'NORTH', 10, 60, true, true)
ON CONFLICT (ProductID) DO NOTHING;
