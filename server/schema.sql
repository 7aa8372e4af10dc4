-- The chain's central database: the catalogue every store copies down, and
-- the stock purchases, sales and refunds each store sends up.
--
-- Names are left unquoted, so PostgreSQL folds them to lower case and the
-- stores' statements (written in mixed case, unquoted) find them; only
-- "Group", a reserved word, is quoted.
--
-- A store logs in with a role of its own, made by kvtl_add_store. Row-level
-- security, forced on every table a store writes, lets that role see and
-- change only the rows of its own StoreID; the catalogue it may only read.
-- Running this file again changes nothing that is there already.

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kvtl_stores') THEN
        CREATE ROLE kvtl_stores NOLOGIN NOSUPERUSER NOBYPASSRLS NOCREATEDB NOCREATEROLE;
    END IF;
END
$$;

REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO kvtl_stores;

-- The catalogue, kept here and copied down whole by every store.
CREATE TABLE IF NOT EXISTS PaymentTypes (
    ID integer PRIMARY KEY,
    PaymentType text NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS Products (
    ProductID text PRIMARY KEY,
    Description text NOT NULL DEFAULT '',
    UPCCode text NOT NULL DEFAULT '',
    PLU text NOT NULL DEFAULT '',
    "Group" text NOT NULL DEFAULT '',
    Category integer NOT NULL DEFAULT 0,
    Department integer NOT NULL DEFAULT 0,
    UnitOfMeasure text NOT NULL DEFAULT '',
    UnitOfOrder integer NOT NULL DEFAULT 1,
    PurchasePrice double precision NOT NULL DEFAULT 0,
    SellingPrice double precision NOT NULL DEFAULT 0,
    UnitOfSelling integer NOT NULL DEFAULT 1,
    SupplierID text NOT NULL DEFAULT '',
    MinimumInStock integer NOT NULL DEFAULT 0,
    MaximumInStock integer NOT NULL DEFAULT 0,
    EnvHandling boolean NOT NULL DEFAULT false,
    Active boolean NOT NULL DEFAULT true
);

CREATE TABLE IF NOT EXISTS Stores (
    StoreID text PRIMARY KEY,
    Name text NOT NULL DEFAULT '',
    Status integer NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Suppliers (
    SupplierID text PRIMARY KEY,
    Name text NOT NULL DEFAULT ''
);

-- Which store each store role speaks for.
CREATE TABLE IF NOT EXISTS StoreRoles (
    RoleName name PRIMARY KEY,
    StoreID text NOT NULL UNIQUE
);

-- What the stores send up, each row under its store's StoreID.
CREATE TABLE IF NOT EXISTS Inventory (
    StoreID text NOT NULL,
    SupplierID text NOT NULL,
    ProductID text NOT NULL,
    PurchaseDate date NOT NULL,
    PurchasePrice double precision,
    SellingPrice double precision,
    Deleted boolean NOT NULL DEFAULT false,
    Modified boolean NOT NULL DEFAULT false,
    PRIMARY KEY (StoreID, SupplierID, ProductID, PurchaseDate)
);

CREATE TABLE IF NOT EXISTS InventoryAmounts (
    StoreID text NOT NULL,
    SupplierID text NOT NULL,
    ProductID text NOT NULL,
    PurchaseDate date NOT NULL,
    InventoryType integer NOT NULL,
    Quantity integer,
    PRIMARY KEY (StoreID, SupplierID, ProductID, PurchaseDate, InventoryType),
    FOREIGN KEY (StoreID, SupplierID, ProductID, PurchaseDate)
        REFERENCES Inventory (StoreID, SupplierID, ProductID, PurchaseDate)
);

CREATE TABLE IF NOT EXISTS Sales (
    StoreID text NOT NULL,
    Invoice text NOT NULL,
    CustID integer,
    DateTime timestamp,
    Coupon integer,
    Discount double precision,
    DiscountType text,
    Tax double precision,
    NetSale double precision,
    PaymentType integer,
    WorkInProgress boolean,
    PrePaid boolean,
    Printed boolean,
    AddTo boolean,
    WorkType text,
    WorkDesc text,
    DayOfWeek integer,
    Time time,
    Notes text,
    EmployeeID text,
    Premium boolean,
    EnvHandling boolean,
    Deleted boolean NOT NULL DEFAULT false,
    Modified boolean NOT NULL DEFAULT false,
    PRIMARY KEY (StoreID, Invoice)
);

CREATE TABLE IF NOT EXISTS SaleItems (
    StoreID text NOT NULL,
    Invoice text NOT NULL,
    ProductID text NOT NULL,
    Quantity integer,
    Refunded integer,
    PRIMARY KEY (StoreID, Invoice, ProductID),
    FOREIGN KEY (StoreID, Invoice) REFERENCES Sales (StoreID, Invoice)
);

CREATE TABLE IF NOT EXISTS Refunds (
    StoreID text NOT NULL,
    RefundID integer NOT NULL,
    Invoice text,
    DateTime timestamp,
    Amount double precision,
    Tax double precision,
    Reason text,
    EmployeeID text,
    Deleted boolean NOT NULL DEFAULT false,
    Modified boolean NOT NULL DEFAULT false,
    PRIMARY KEY (StoreID, RefundID)
);

-- The StoreID of the role running the statement; null for any other role,
-- which then matches no row.
CREATE OR REPLACE FUNCTION kvtl_store() RETURNS text
    LANGUAGE sql STABLE
    SET search_path = public
AS $$ SELECT StoreID FROM StoreRoles WHERE RoleName = current_user $$;

GRANT SELECT ON PaymentTypes, Products, Stores, Suppliers, StoreRoles TO kvtl_stores;
GRANT EXECUTE ON FUNCTION kvtl_store() TO kvtl_stores;
GRANT SELECT, INSERT, UPDATE ON Inventory, Sales, SaleItems, Refunds TO kvtl_stores;
-- A purchase's amounts are replaced whole each time it is sent.
GRANT SELECT, INSERT, UPDATE, DELETE ON InventoryAmounts TO kvtl_stores;

DO $$
DECLARE
    pushed text;
BEGIN
    FOREACH pushed IN ARRAY ARRAY['inventory', 'inventoryamounts', 'sales', 'saleitems', 'refunds'] LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', pushed);
        EXECUTE format('ALTER TABLE %I FORCE ROW LEVEL SECURITY', pushed);
        EXECUTE format('DROP POLICY IF EXISTS own_store ON %I', pushed);
        EXECUTE format('CREATE POLICY own_store ON %I TO kvtl_stores'
                       ' USING (StoreID = kvtl_store()) WITH CHECK (StoreID = kvtl_store())', pushed);
    END LOOP;
END
$$;

-- Makes the login role of a store (or gives an existing one a new
-- password) and its row in Stores. The role is named kvtl_store_ followed
-- by the StoreID, exactly.
CREATE OR REPLACE PROCEDURE kvtl_add_store(store text, password text)
    LANGUAGE plpgsql
    SET search_path = public
AS $$
DECLARE
    role_name name := 'kvtl_store_' || store;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name) THEN
        EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOBYPASSRLS NOCREATEDB NOCREATEROLE NOREPLICATION'
                       ' IN ROLE kvtl_stores', role_name);
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', role_name, password);
    INSERT INTO StoreRoles (RoleName, StoreID) VALUES (role_name, store)
        ON CONFLICT (RoleName) DO NOTHING;
    INSERT INTO Stores (StoreID, Name, Status) VALUES (store, store, 0)
        ON CONFLICT (StoreID) DO NOTHING;
END
$$;
REVOKE ALL ON PROCEDURE kvtl_add_store(text, text) FROM PUBLIC;
