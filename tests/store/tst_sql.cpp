/*
 * Checks the Sql helpers against a SQLite file in a temporary folder. init rebuilds a three-row
 * Notes table before each test, and each test opens its own ScopedConnection to that same file.
 * The tests cover four things: how bound values are stored and read back by kind; that select,
 * selectValue and write let go of the file so a second connection can lock it exclusively; that a
 * repeated statement sees columns added or renamed since it last ran; and that statements still
 * work after the connection is closed and reopened.
 */
#include "store/EngineError.h"
#include "store/Sql.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The data path runs its kept statements straight on the engine: what it
// binds and reads back must be what the driver would have bound and read,
// and no statement may hold the file once its call has returned.
class TestSql : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Every connection in the tests opens this one file, so each test sees the rows init wrote,
    // and a second connection competes with the first for the same lock.
    QString file() const { return m_folder.filePath(u"store.db"_s); }

private slots:
    // Runs before each test slot, so dropping and recreating the table gives every test IDs 1 to 3
    // with texts one, two and three, whatever the test before it inserted or deleted.
    void init()
    {
        Sql::ScopedConnection setUp(file());
        Sql::run(setUp.db(), u"DROP TABLE IF EXISTS Notes"_s);
        Sql::run(setUp.db(), u"CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Text TEXT)"_s);
        Sql::run(setUp.db(), u"INSERT INTO Notes VALUES (1, 'one'), (2, 'two'), (3, 'three')"_s);
    }

    void valuesKeepTheirKind_data()
    {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("read");

        // A null QVariant of string type. Every case stored as null is expected to come back with
        // this metaType rather than as an invalid QVariant, whatever kind was bound.
        const QVariant nullText(QMetaType::fromType<QString>());
        QTest::newRow("nothing") << QVariant() << u"null"_s << nullText;
        QTest::newRow("null text") << QVariant(QString()) << u"null"_s << nullText;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << u"null"_s << nullText;
        QTest::newRow("invalid date") << QVariant(QDate()) << u"null"_s << nullText;
        QTest::newRow("empty text") << QVariant(u""_s) << u"text"_s << QVariant(u""_s);
        QTest::newRow("text") << QVariant(u"Kaffee ☕"_s) << u"text"_s << QVariant(u"Kaffee ☕"_s);
        // typeof on the second bound copy reports the storage class SQLite gave the value. Ints,
        // unsigned values and booleans all read back as qint64, so 7 and true compare as qint64(7)
        // and qint64(1).
        QTest::newRow("int") << QVariant(7) << u"integer"_s << QVariant(qint64(7));
        QTest::newRow("beyond 32 bits") << QVariant(qint64(1) << 40) << u"integer"_s << QVariant(qint64(1) << 40);
        // 4000000000 does not fit a signed 32-bit int, so this row checks that an unsigned value
        // is widened, not wrapped to a negative number.
        QTest::newRow("unsigned") << QVariant(4000000000u) << u"integer"_s << QVariant(qint64(4000000000));
        QTest::newRow("truth") << QVariant(true) << u"integer"_s << QVariant(qint64(1));
        QTest::newRow("double") << QVariant(2.5) << u"real"_s << QVariant(2.5);
        // The leading zero byte checks that a blob is bound by its length and is not cut off at
        // the first zero.
        QTest::newRow("bytes") << QVariant(QByteArray("\0x", 2)) << u"blob"_s << QVariant(QByteArray("\0x", 2));
        // Dates are stored as text with a four-digit year, so 987 becomes 0987. A date-time uses a
        // space between date and time.
        QTest::newRow("date") << QVariant(QDate(2026, 3, 4)) << u"text"_s << QVariant(u"2026-03-04"_s);
        QTest::newRow("date before the year 1000") << QVariant(QDate(987, 6, 5)) << u"text"_s
                                                  << QVariant(u"0987-06-05"_s);
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))) << u"text"_s
                                       << QVariant(u"2026-03-04 05:06:07"_s);
    }

    void valuesKeepTheirKind()
    {
        QFETCH(QVariant, bound);
        Sql::ScopedConnection connection(file());
        // The value is bound twice, once to be read back and once for typeof, because each ? takes
        // its own value from the list in order.
        const Sql::Rows rows = Sql::select(connection.db(), u"SELECT ? AS Value, typeof(?) AS Kind"_s, {bound, bound});
        QCOMPARE(rows.fields(), QStringList({u"Value"_s, u"Kind"_s}));
        QTEST(rows.value(0, 1).toString(), "stored");
        QFETCH(QVariant, read);
        // Type and nullness are checked apart from the value comparison, so a mismatch in either
        // is reported on its own.
        QCOMPARE(rows.value(0, 0).metaType(), read.metaType());
        QCOMPARE(rows.value(0, 0).isNull(), read.isNull());
        QCOMPARE(rows.value(0, 0), read);
    }

    // Another till must be able to write as soon as a call has returned,
    // whether it read every row, stopped at the first or failed.
    void noStatementHoldsTheFileAfterItsCall()
    {
        Sql::ScopedConnection till(file());
        const QSqlDatabase &db = till.db();
        // Reading every row, stopping after the first (selectValue), and failing on a duplicate
        // key (below) are the three ways a statement could be left open on this connection.
        QCOMPARE(Sql::select(db, u"SELECT Text FROM Notes ORDER BY ID"_s).count(), 3);
        QCOMPARE(Sql::selectValue(db, u"SELECT Text FROM Notes ORDER BY ID"_s), QVariant(u"one"_s));
        QCOMPARE(Sql::write(db, u"INSERT INTO Notes (Text) VALUES (?)"_s, {u"four"_s}).lastInsertId,
                 QVariant(qint64(4)));
        try {
            // ID 1 already exists from init, so this insert hits the primary key. The error is
            // expected to carry EngineCode::DuplicateKey.
            Sql::write(db, u"INSERT INTO Notes (ID, Text) VALUES (?, ?)"_s, {1, u"again"_s}, u"Notes"_s);
            QFAIL("a second record under a used key was stored");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.code(), int(EngineCode::DuplicateKey));
        }

        // A busy timeout of zero makes the other connection fail at once instead of waiting. BEGIN
        // EXCLUSIVE therefore succeeds only if every earlier call on till has released the file.
        Sql::ScopedConnection other(file(), u"QSQLITE_BUSY_TIMEOUT=0"_s);
        Sql::run(other.db(), u"BEGIN EXCLUSIVE"_s);
        Sql::run(other.db(), u"DELETE FROM Notes WHERE ID = 2"_s);
        Sql::run(other.db(), u"COMMIT"_s);
        // Three rows: init's three plus four, minus ID 2, which the other connection deleted. So
        // till sees the other connection's commit.
        QCOMPARE(Sql::select(db, u"SELECT Text FROM Notes ORDER BY ID"_s).count(), 3);
    }

    // A statement kept from before a table changed reads the table as it is now.
    void aChangedTableIsReadWithItsNewColumns()
    {
        Sql::ScopedConnection till(file());
        const QString statement = u"SELECT * FROM Notes WHERE ID = ?"_s;
        // Fields come from the statement as it runs. After ADD COLUMN, the same SQL text must
        // report three columns and the default 'Ann' for the existing row.
        QCOMPARE(Sql::select(till.db(), statement, {1}).fields(), QStringList({u"ID"_s, u"Text"_s}));
        Sql::run(till.db(), u"ALTER TABLE Notes ADD COLUMN Author TEXT DEFAULT 'Ann'"_s);
        const Sql::Rows rows = Sql::select(till.db(), statement, {1});
        QCOMPARE(rows.fields(), QStringList({u"ID"_s, u"Text"_s, u"Author"_s}));
        QCOMPARE(rows.row(0), QVariantList({qint64(1), u"one"_s, u"Ann"_s}));
        // Renaming the column checks that field names are also read afresh, not kept from an
        // earlier run of the statement.
        Sql::run(till.db(), u"ALTER TABLE Notes RENAME COLUMN Author TO Writer"_s);
        QCOMPARE(Sql::select(till.db(), statement, {1}).fields(), QStringList({u"ID"_s, u"Text"_s, u"Writer"_s}));
    }

    // A connection closed and opened again under its name keeps working:
    // its statements are prepared again on the new connection.
    void aReopenedConnectionPreparesItsStatementsAgain()
    {
        Sql::ScopedConnection till(file());
        QSqlDatabase db = till.db();
        const QString statement = u"SELECT Text FROM Notes WHERE ID = ?"_s;
        QCOMPARE(Sql::selectValue(db, statement, {2}), QVariant(u"two"_s));
        // db is a copy of the handle. Closing and reopening it acts on the same named connection
        // that till holds.
        db.close();
        QVERIFY(db.open());
        // A different ID is bound here, so a result left over from before the close could not
        // pass.
        QCOMPARE(Sql::selectValue(db, statement, {3}), QVariant(u"three"_s));
    }
};

QTEST_GUILESS_MAIN(TestSql)
#include "tst_sql.moc"
