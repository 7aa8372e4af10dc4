/*
 * Drives the report engine from template text to output. A Report gets named datasets backed by
 * in-memory row lists, user datasets that have only a record count, global ReportVariables and a
 * value-request callback; then it loads a template and prepares it. The tests compare the
 * resulting HTML, found text, page geometry or parse errors. expanded() is the common path: load a
 * body, prepare, read the HTML. Every test builds a TestEnvironment first and clears
 * ReportVariables before setting any, since those variables are shared by every Report.
 * PreparedReport is also built straight from HTML to test pagination, search and page order
 * without a template.
 */
#include "report/PreparedReport.h"
#include "report/Report.h"
#include "report/ReportTemplate.h"

#include "LocaleScope.h"
#include "ReportFixture.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTest>

namespace {
// Four-column customer list used as dataset D. Ada's price 2.675 and quantity 2 feed the rounding
// and arithmetic rows. Her Note holds HTML markup to check escaping, and Bo's empty Note is the
// false case of [if D.Note].
std::shared_ptr<const RowSource> customers()
{
    return std::make_shared<ListRows>(
        QStringList{QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Note")},
        std::vector<QVariantList>{
            {QStringLiteral("Ada"), 2, 2.675, QStringLiteral("<b>&</b>")},
            {QStringLiteral("Bo"), 1, 10.0, QString()},
        });
}

// Dataset O. Bo comes first, so groups over O are expected in the order names first appear (Bo
// before Ada). Ada has two items for the master-detail and count rows.
std::shared_ptr<const RowSource> orders()
{
    return std::make_shared<ListRows>(QStringList{QStringLiteral("Name"), QStringLiteral("Item")},
                                      std::vector<QVariantList>{
                                          {QStringLiteral("Bo"), QStringLiteral("tea")},
                                          {QStringLiteral("Ada"), QStringLiteral("cake")},
                                          {QStringLiteral("Ada"), QStringLiteral("jam")},
                                      });
}

// A column with a NULL in it, as a database hands it over.
std::shared_ptr<const RowSource> amounts()
{
    // The middle row is a null QVariant of string type: the other two amounts sum to 15, while
    // count(N) still counts three records.
    return std::make_shared<ListRows>(QStringList{QStringLiteral("Amount")},
                                      std::vector<QVariantList>{{10.0}, {QVariant(QMetaType::fromType<QString>())}, {5}});
}

// Sales of two days, by payment type.
std::shared_ptr<const RowSource> sales()
{
    // Dataset S. The first day has cash sales of 10 and 5 and one other payment of 4; the second
    // day has one cash sale of 10. This gives the nested group totals 15, 4 and 10 and the grand
    // total 29. Day is text with a time of day, so grouping by S.Day:date must put the first three
    // rows together.
    return std::make_shared<ListRows>(
        QStringList{QStringLiteral("Day"), QStringLiteral("Pay"), QStringLiteral("Net")},
        std::vector<QVariantList>{
            {QStringLiteral("2024-03-15 09:10:00"), QStringLiteral("Cash"), 10},
            {QStringLiteral("2024-03-15 11:00:00"), QStringLiteral("Cash"), 5},
            {QStringLiteral("2024-03-15 12:30:00"), QStringLiteral("Visa"), 4},
            {QStringLiteral("2024-03-16 10:00:00"), QStringLiteral("Cash"), 10},
        });
}

// Loads body under a fixed file name, prepares the report and returns only its HTML, so page
// layout plays no part in these comparisons.
QString expanded(Report &report, const QString &body)
{
    report.loadFromText(body, QStringLiteral("test.frf"));
    return report.prepare().html();
}
}

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a template body with the exact HTML expected from it. The body runs against
    // the datasets, variables and value request set up in expandsFieldsBandsVariablesAndCells.
    void expandsFieldsBandsVariablesAndCells_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field of the first record") << "<p>[D.Name]</p>" << "<p>Ada</p>";
        QTest::newRow("field names ignore case") << "[d.name]" << "Ada";
        QTest::newRow("number as stored") << "[D.Price]|[D.Qty]" << "2.675|2";
        // The double nearest 2.675 lies just below it, yet 2.68 is expected, so rounding must go
        // by the decimal value and round halves up.
        QTest::newRow("two decimals, halves up") << "[D.Price:0.00]" << "2.68";
        QTest::newRow("whole number") << "[D.Price:0]" << "3";
        QTest::newRow("band once per record") << "[band D]<li>[D.Name]</li>[/band]" << "<li>Ada</li><li>Bo</li>";
        // The inner band's where clause compares O.Name with the current D record. Ada gets cake
        // and jam, Bo gets tea, in O's own row order.
        QTest::newRow("master and detail")
            << "[band D][D.Name]:[band O where Name = D.Name] [O.Item][/band];[/band]" << "Ada: cake jam;Bo: tea;";
        // Each record is computed and formatted on its own: 2 × 2.675 = 5.35 for Ada, 1 × 10.0 =
        // 10.00 for Bo.
        QTest::newRow("arithmetic") << "[band D][D.Qty * D.Price:0.00] [/band]" << "5.35 10.00 ";
        // Outside any band, sum covers all of D: 2.675 + 10.0 = 12.675, shown as 12.68. count(O)
        // is the three orders.
        QTest::newRow("sum and count") << "[sum(D.Price):0.00]/[count(O)]" << "12.68/3";
        // Qty × Price summed is 5.35 + 10 = 15.35. Summing a field D lacks prints nothing rather
        // than 0.
        QTest::newRow("sum of an expression") << "[sum(D.Qty * D.Price):0.00]|[sum(D.Nothing)]" << "15.35|";
        // A variable's text is printed unchanged, and the 0.00 format applied to the text 12.50
        // yields the same text.
        QTest::newRow("variable text as it is") << "[varTotalSales]|[varTotalSales:0.00]" << "12.50|12.50";
        // Unknown fields, variables and datasets each print as nothing, leaving the letters around
        // them joined.
        QTest::newRow("missing field and variable") << "a[D.Nothing]b[varNothing]c[Nobody.Field]d" << "abcd";
        // One missing operand blanks the whole result instead of being taken as zero.
        QTest::newRow("arithmetic with a missing value") << "<[D.Nothing + 1]>" << "<>";
        // Field values are HTML-escaped, while the template's own text passes through as written.
        QTest::newRow("data is escaped") << "[D.Note]" << "&lt;b&gt;&amp;&lt;/b&gt;";
        // An empty Note counts as false, so Bo's record takes the else branch.
        QTest::newRow("condition") << "[band D][if D.Note]x[else]-[/if][/band]" << "x-";
        // The text 0.00 counts as false, like the number zero.
        QTest::newRow("zero text is false") << "[if varZero]shown[else]hidden[/if]" << "hidden";
        // @var lines define dictionary variables and leave no trace in the output.
        QTest::newRow("dictionary variable") << "@var Title = Daily sales\n<h1>[Title]</h1>" << "<h1>Daily sales</h1>";
        // Date without a format prints in year-month-day form.
        QTest::newRow("date from the clock") << "[Date]" << "2024-03-15";
        // [[ stands for a literal bracket; the ] after it is plain text.
        QTest::newRow("bracket escape") << "[[x]" << "[x]";
        // The value request answers Cell with the current ColDataset and RowDataset record
        // numbers. The nested bands therefore print column,row for three columns in each of two
        // rows.
        QTest::newRow("cell by user datasets")
            << "[band RowDataset]([band ColDataset][Cell] [/band])[/band]" << "(0,0 1,0 2,0 )(0,1 1,1 2,1 )";
        // With headings, the first row becomes a thead of th cells, and the first cell of each
        // later row is a th. The top-left heading is left-aligned, the other column headings are
        // centred, and body cells are left-aligned.
        QTest::newRow("cross table with headings")
            << "[cross RowDataset ColDataset headings][Cell][/cross]"
            << "<thead><tr><th align=\"left\">0,0</th><th align=\"center\">1,0</th><th align=\"center\">2,0</th></tr></thead>\n"
               "<tr><th align=\"left\">0,1</th><td align=\"left\">1,1</td><td align=\"left\">2,1</td></tr>\n";
        // RecNo counts from 0.
        QTest::newRow("record numbers") << "[band ColDataset][ColDataset.RecNo][/band]" << "012";
        // The NULL row is skipped: 10 + 5 = 15.00, and doubling each gives 20 + 10 = 30.
        QTest::newRow("a NULL is left out of a total") << "[sum(N.Amount):0.00]|[sum(N.Amount * 2)]" << "15.00|30";
        // Only the NULL record's cell is blank; the records around it still print 20 and 10.
        QTest::newRow("arithmetic with a NULL blanks its cell only")
            << "[band N]([N.Amount * 2])[/band]" << "(20)()(10)";
        // count(N) still counts the NULL record, giving 3.
        QTest::newRow("a total of NULLs alone is blank") << "[sum(N.Nothing)]|[count(N)]" << "|3";
        // Inside the band linked to D, count(O) covers only the linked records. It prints 2 on
        // each of Ada's two lines and 1 for Bo.
        QTest::newRow("a total inside a linked band covers its records")
            << "[band D][band O where Name = D.Name][D.Name] [count(O)] [/band][/band]" << "Ada 2 Ada 2 Bo 1 ";
        // Each footer totals the lines of its own invoice: 5 + 10 = 15, then 100.
        QTest::newRow("invoice totals of their own lines")
            << "[band I][band L where Invoice = I.Invoice][footer]total [sum(L.Amount)];[/footer][/band][/band]"
            << "total 15;total 100;";
        QTest::newRow("variable names ignore case") << "[VARTOTALSALES]|[vartotalsales]" << "12.50|12.50";
        QTest::newRow("dictionary names ignore case") << "@var Title = Daily\n[TITLE] [title]" << "Daily Daily";
        // A line that starts with @ but not with a directive name stays in the body as written.
        QTest::newRow("a body line may start with @") << "@ 2.50 each\n@<b>x</b>" << "@ 2.50 each\n@<b>x</b>";
        QTest::newRow("a later body line may start with @") << "<p>a</p>\n@home" << "<p>a</p>\n@home";
        // The header runs before the first record and already sees the band's count of 2. The
        // footer runs after the last record and sees that record, so it prints jam.
        QTest::newRow("band header and footer")
            << "[band O where Name = 'Ada'][header]<h>[count(O)]</h>[/header]<i>[O.Item]</i>[footer]<f>[O.Item]</f>[/footer][/band]"
            << "<h>2</h><i>cake</i><i>jam</i><f>jam</f>";
        // With no matching record, the header and footer are dropped as well.
        QTest::newRow("no header or footer without records")
            << "[band O where Name = 'Cy'][header]h[/header]x[footer]f[/footer][/band]" << "";
        // Inside a group, count(O) covers that group's records; after the group it covers all
        // three.
        QTest::newRow("group with its total")
            << "[group O by O.Name][O.Name]:[band O] [O.Item][/band] ([count(O)]);[/group] all [count(O)]"
            << "Bo: tea (1);Ada: cake jam (2); all 3";
        // The inner group by S.Pay restarts within each day: 10 + 5 = 15 cash and 4 other on the
        // first day, 10 cash on the second. The final sum outside both groups is 29.
        QTest::newRow("groups nest")
            << "[group S by S.Day:date][S.Day:date][group S by S.Pay] [S.Pay] [sum(S.Net)][/group]; [/group]"
               "[sum(S.Net)]"
            << "2024-03-15 Cash 15 Visa 4; 2024-03-16 Cash 10; 29";
        // Comparisons print true or false. varTotalSales holds the text 12.50, yet it compares as
        // a number above 9.
        QTest::newRow("comparisons")
            << "[1 < 2] [2 <= 2] [3 > 4] [3 >= 4] [D.Name = 'Ada'] [D.Name <> 'Ada'] [varTotalSales > 9]"
            << "true true false false true false true";
        // For Ada, Qty 2 > 1 holds but her Note is not empty, so the first if takes its else and
        // prints a. b comes from Name = 'Ada', and c from not applied to an unknown variable.
        QTest::newRow("and, or, not")
            << "[if D.Qty > 1 and not D.Note][else]a[/if][if D.Qty = 1 or D.Name = 'Ada']b[/if][if not varNothing]c[/if]"
            << "abc";
        // The NULL amount makes > 0 not true, so its record takes the else branch.
        QTest::newRow("a comparison with NULL is not true") << "[band N][if N.Amount > 0]+[else]-[/if][/band]" << "+-+";
        QTest::newRow("only cash sales")
            << "[band S][if S.Pay = 'Cash'][S.Net] [/if][/band]" << "10 5 10 ";
        // & joins values as text: Qty 2 prints as 2, and an unknown variable adds nothing.
        QTest::newRow("text joining") << "[D.Name & ' ' & D.Qty & '!'] [varNothing & 'x']" << "Ada 2! x";
        // 1234.5 with no decimals rounds to 1,235. 0.125 as a whole percent is 12.5, rounded up to
        // 13%. 0.000 shows all three stored decimals of 2.675.
        QTest::newRow("thousands and percent")
            << "[1234567.891:#,##0.00] [1234.5:#,##0] [0.125:0%] [0.125:0.0%] [D.Price:0.000]"
            << "1,234,567.89 1,235 13% 12.5% 2.675";
        // Named date formats follow the current locale's short and long forms. S.Day is text, and
        // it is read as a date for these formats too.
        QTest::newRow("the locale's dates") << "[Date:shortdate] [Date:longdate] [S.Day:shortdate]"
                                            << "15 Mar 2024 Friday, 15 March 2024 15 Mar 2024";
    }

    // The value request captures report by reference. It therefore reads the user datasets' record
    // numbers at the moment prepare() asks for Cell, not when the lambda is created.
    void expandsFieldsBandsVariablesAndCells()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        TestEnvironment env;
        ReportVariables::clear();
        ReportVariables::set(QStringLiteral("varTotalSales"), QStringLiteral("12.50"));
        ReportVariables::set(QStringLiteral("varZero"), QStringLiteral("0.00"));
        Report report;
        report.dataset(QStringLiteral("D")).setSource(customers());
        report.dataset(QStringLiteral("O")).setSource(orders());
        report.dataset(QStringLiteral("N")).setSource(amounts());
        report.dataset(QStringLiteral("S")).setSource(sales());
        report.dataset(QStringLiteral("I")).setSource(std::make_shared<ListRows>(
            QStringList{QStringLiteral("Invoice")}, std::vector<QVariantList>{{QStringLiteral("2403000001")}, {QStringLiteral("2403000002")}}));
        report.dataset(QStringLiteral("L")).setSource(std::make_shared<ListRows>(
            QStringList{QStringLiteral("Invoice"), QStringLiteral("Amount")},
            std::vector<QVariantList>{{QStringLiteral("2403000001"), 5}, {QStringLiteral("2403000001"), 10},
                                      {QStringLiteral("2403000002"), 100}}));
        report.userDataset(QStringLiteral("ColDataset")).setRecordCount(3);
        report.userDataset(QStringLiteral("RowDataset")).setRecordCount(2);
        // Only Cell is answered, as column then row.
        report.setValueRequest([&report](const QString &name) -> std::optional<QString> {
            if (name != u"Cell")
                return std::nullopt;
            return QStringLiteral("%1,%2")
                .arg(report.userDataset(QStringLiteral("ColDataset")).recordNumber())
                .arg(report.userDataset(QStringLiteral("RowDataset")).recordNumber());
        });
        QCOMPARE(expanded(report, body), expected);
    }

    // Under a German locale, numbers print with a decimal comma. Variable text written with a
    // comma, such as 0,63, is read as a number for arithmetic: 0.63 × 2 = 1.26.
    void formatsNumbersWithTheLocaleSeparator()
    {
        TestEnvironment env;
        ReportVariables::clear();
        ReportVariables::set(QStringLiteral("varTax"), QStringLiteral("0,63"));
        const LocaleScope localeScope(QLocale(QLocale::German, QLocale::Germany));
        Report report;
        report.dataset(QStringLiteral("D")).setSource(customers());
        QCOMPARE(expanded(report, QStringLiteral("[D.Price:0.00]|[D.Price]|[varTax * 2:0.00]|[varTax]")),
                 QStringLiteral("2,68|2,675|1,26|0,63"));
    }

    // Currency rounds 1234.565 to two decimals with the locale's symbol, symbol placement and
    // separators. The short date follows each locale's own order and separators.
    void formatsCurrencyWithTheLocaleSymbol_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("$1,234.57|3/15/24");
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("1.234,57\u00a0\u20ac|15.03.24");
    }

    void formatsCurrencyWithTheLocaleSymbol()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        TestEnvironment env;
        const LocaleScope localeScope(locale);
        Report report;
        QCOMPARE(expanded(report, QStringLiteral("[1234.565:currency]|[Date:shortdate]")), expected);
    }

    // A directive line ending in a backslash continues on the next line. The pieces are expected
    // joined with newlines, with the space before each backslash and the indentation of continued
    // lines dropped. Looking up SQL finds the variable declared as Sql. @header text goes to the
    // page header parts, not to the body HTML.
    void readsDirectivesOverSeveralLines()
    {
        TestEnvironment env;
        Report report;
        report.loadFromText(QStringLiteral("@page A4\n"
                                           "@var Sql = SELECT Invoice, NetSale \\\n"
                                           "           FROM Sales \\\n"
                                           "           WHERE CAST(DateTime AS DATE) = '%DATE%'\n"
                                           "@header <p>Sales \\\n"
                                           "  of the day</p>\n"
                                           "<p>body</p>"),
                            QStringLiteral("t.frf"));
        QCOMPARE(report.dictionaryVariable(QStringLiteral("SQL")),
                 std::optional<QString>(QStringLiteral("SELECT Invoice, NetSale\nFROM Sales\n"
                                                       "WHERE CAST(DateTime AS DATE) = '%DATE%'")));
        const PreparedReport prepared = report.prepare();
        QCOMPARE(prepared.html(), QStringLiteral("<p>body</p>"));
        QCOMPARE(prepared.parts().headerHtml, QStringLiteral("<p>Sales\nof the day</p>"));
    }

    // A misspelt name prints blank; the designer shows where it is.
    void namesTheNamesThatPrintBlank()
    {
        TestEnvironment env;
        ReportVariables::clear();
        ReportVariables::set(QStringLiteral("varTotalSales"), QStringLiteral("12.50"));
        Report report;
        report.dataset(QStringLiteral("D")).setSource(customers());
        report.loadFromText(QStringLiteral("[D.Name] [D.Nmae]\n[varTotalSale] [if StoreName][StoreName][/if]\n"
                                           "[band Customers]x[/band] [sum(D.Prise)] [if D.Nothing]y[/if] [D.Nmae]"),
                            QStringLiteral("t.frf"));
        report.prepare();
        QCOMPARE(report.unknownNames(),
                 (QList<UnknownName>{{1, QStringLiteral("D.Nmae")}, {2, QStringLiteral("varTotalSale")},
                                     {3, QStringLiteral("Customers")}, {3, QStringLiteral("D.Prise")},
                                     {3, QStringLiteral("D.Nothing")}, {3, QStringLiteral("D.Nmae")}}));
    }

    void findsImagesBesideTheTemplate()
    {
        TestEnvironment env;
        // A solid red 40 × 20 image is saved in the template's folder, so logo.png can only be
        // found relative to the .frf file.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(QDir().mkpath(env.root() + QStringLiteral("Reports")));
        QVERIFY(logo.save(env.root() + QStringLiteral("Reports/logo.png")));
        const QString path = env.root() + QStringLiteral("Reports/logo.frf");
        writeFile(path, QStringLiteral("<p><img src=\"logo.png\"></p>"));
        Report report;
        QVERIFY(report.loadFromFile(path));
        // Renders page 0 at 96 dots per inch.
        const QImage page = report.prepare().pageImage(0, 96);
        // The logo sits at the top left corner of the printable area (15 mm margins).
        const QPoint inLogo(qRound(15 / 25.4 * 96) + 10, qRound(15 / 25.4 * 96) + 10);
        // 15 mm at 96 dpi is 15 / 25.4 × 96 ≈ 56.7, rounded to 57 px. 10 px further in lands at
        // (67, 67), inside the 40 × 20 logo.
        QCOMPARE(page.pixelColor(inLogo), QColor(Qt::red));
    }

    // The variable is set once, after both reports exist, and both reports read it.
    void variablesAreSharedByEveryReport()
    {
        TestEnvironment env;
        ReportVariables::clear();
        Report first;
        Report second;
        ReportVariables::set(QStringLiteral("varRefunds"), QStringLiteral("5"));
        QCOMPARE(expanded(first, QStringLiteral("[varRefunds]")), QStringLiteral("5"));
        QCOMPARE(expanded(second, QStringLiteral("[varRefunds]")), QStringLiteral("5"));
    }

    // Each row is template source plus the exact TemplateError message. The message names the
    // file, the 1-based line of the fault and, for expression errors, the bracketed text.
    void reportsSyntaxErrorsWithFileAndLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("unclosed band") << "<p>\n[band D]\n[D.Name]"
                                       << "broken.frf, line 2: [band D] without [/band]";
        QTest::newRow("stray closing tag") << "a\nb\n[/band]" << "broken.frf, line 3: [/band] without its opening tag";
        // The line reported is the one holding the unclosed bracket, after the page directive and
        // an empty line.
        QTest::newRow("bracket without end") << "@page A4\n\nx [D.Name\n" << "broken.frf, line 3: \"[\" without \"]\" (write [[ for a bracket)";
        QTest::newRow("sum without a field") << "[sum(2)]" << "broken.frf, line 1: [sum(2)]: sum() needs a field, as in sum(Dataset.Field)";
        QTest::newRow("bad expression") << "[D.Qty *]" << "broken.frf, line 1: [D.Qty *]: expression ends too early";
        QTest::newRow("unknown format") << "\n[D.Qty:money]" << "broken.frf, line 2: [D.Qty:money]: unknown format \"money\" (known: 0, 0.00, #,##0.00, 0%, currency, date, time, shortdate, longdate)";
        QTest::newRow("unknown directive") << "@page A4\n@paper A5" << "broken.frf, line 2: unknown directive @paper";
        QTest::newRow("bad paper") << "@page A5" << "broken.frf, line 1: @page takes A4, Letter or Receipt80, then optionally portrait or landscape";
        QTest::newRow("else outside if") << "[else]" << "broken.frf, line 1: [else] without its opening tag";
        QTest::newRow("deeply nested blocks")
            << QStringLiteral("x\n") + QStringLiteral("[if 1]").repeated(10000) + QStringLiteral("[/if]").repeated(10000)
            << "broken.frf, line 2: blocks nested more than 50 deep";
        // The excerpt in the message is cut to 58 characters and followed by .... Here that is the
        // opening bracket plus 57 parentheses. In the next row it is the bracket, 1 and 14 repeats
        // of " + 1" (2 + 56).
        QTest::newRow("deeply nested parentheses")
            << QStringLiteral("\n[") + QStringLiteral("(").repeated(5000) + u'1' + QStringLiteral(")").repeated(5000) + u']'
            << QStringLiteral("broken.frf, line 2: [%1...]: expression nested more than 100 deep").arg(QStringLiteral("(").repeated(57));
        // A flat chain of 20000 additions counts as nesting too, so it hits the same 100-deep
        // limit.
        QTest::newRow("a long chain of operators")
            << QStringLiteral("[1") + QStringLiteral(" + 1").repeated(20000) + u']'
            << QStringLiteral("broken.frf, line 1: [1%1...]: expression nested more than 100 deep").arg(QStringLiteral(" + 1").repeated(14));
    }

    // parse is called statically and throws TemplateError at the first fault; reaching QFAIL means
    // the source was accepted.
    void reportsSyntaxErrorsWithFileAndLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        try {
            ReportTemplate::parse(source, QStringLiteral("broken.frf"));
            QFAIL("the template parsed");
        } catch (const TemplateError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // A missing file makes loadFromFile return false. The earlier template, file name and
    // dictionary stay in place, and an undefined dictionary name gives nullopt.
    void missingTemplateKeepsThePreviousOne()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("first.frf");
        writeFile(path, QStringLiteral("@var SQL = SELECT 1\nfirst"));
        Report report;
        QVERIFY(report.loadFromFile(path));
        QVERIFY(!report.loadFromFile(env.root() + QStringLiteral("missing.frf")));
        QCOMPARE(report.fileName(), path);
        QCOMPARE(report.prepare().html(), QStringLiteral("first"));
        QCOMPARE(report.dictionaryVariable(QStringLiteral("SQL")), std::optional<QString>(QStringLiteral("SELECT 1")));
        QCOMPARE(report.dictionaryVariable(QStringLiteral("Other")), std::nullopt);
    }

    // A directory with a template's name exists but cannot be read as a file. loadFromFile throws
    // AppError for it instead of returning false as it does for a missing file.
    void anUnreadableTemplateIsAnError()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("first.frf");
        writeFile(path, QStringLiteral("first"));
        const QString unreadable = env.root() + QStringLiteral("folder.frf");
        QVERIFY(QDir().mkpath(unreadable));
        Report report;
        QVERIFY(report.loadFromFile(path));
        try {
            report.loadFromFile(unreadable);
            QFAIL("the unreadable template was taken for a missing one");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QStringLiteral("Unable to read ") + unreadable);
        }
    }

    // With no template, prepare() gives no pages. A band over dataset D, which has no source here,
    // expands to nothing, and prepared() also reports no pages.
    void withoutTemplateThereAreNoPages()
    {
        TestEnvironment env;
        Report report;
        QCOMPARE(report.prepare().pageCount(), 0);
        QCOMPARE(expanded(report, QStringLiteral("[band D]x[/band]")), QString());
        QCOMPARE(report.prepared()->pageCount(), 0);
    }

    void repeatsPageHeaderAndFooterOnEverySheet()
    {
        TestEnvironment env;
        QString lines;
        for (int i = 0; i < 150; ++i)
            lines += QStringLiteral("<p>Line %1.</p>").arg(i);
        ReportParts parts;
        parts.headerHtml = QStringLiteral("<p>Heading [Page]</p><p>and its second line</p>");
        parts.footerHtml = QStringLiteral("<p>Page [Page] of [Pages]</p>");
        const PreparedReport plain(lines, PageSetup{});
        const PreparedReport framed(lines, PageSetup{}, parts);
        // Counts the matches of "Line " that lie on page 0; find returns one FoundText per
        // occurrence, each with its page index.
        const auto linesOnFirstPage = [](const PreparedReport &report) {
            const auto found = report.find(QStringLiteral("Line "));
            return std::count_if(found.cbegin(), found.cend(), [](const FoundText &line) { return line.page == 0; });
        };
        QVERIFY(linesOnFirstPage(framed) < linesOnFirstPage(plain));
        const FoundText first = framed.find(QStringLiteral("Line 0.")).constFirst();
        QVERIFY2(first.rectMm.top() > plain.find(QStringLiteral("Line 0.")).constFirst().rectMm.top() + 8,
                 "the body starts below the page header");
    }

    // 150 paragraphs fill at least three A4 sheets of 210 × 297 mm, with the first line on page 0
    // and the last on the last page. A Receipt80 setup keeps everything on one page 80 mm wide.
    // Its height grows with the content: past A4 length for 150 lines, and more than ten times the
    // height of a one-line receipt.
    void paginatesSheetsAndSizesTheReceiptRoll()
    {
        TestEnvironment env;
        QString lines;
        for (int i = 0; i < 150; ++i)
            lines += QStringLiteral("<p>Line %1</p>").arg(i);
        const PreparedReport sheets(lines, PageSetup{});
        QVERIFY2(sheets.pageCount() >= 3, qPrintable(QString::number(sheets.pageCount())));
        QCOMPARE(sheets.pageSizeMm(), QSizeF(210, 297));
        QCOMPARE(sheets.find(QStringLiteral("Line 149")).constFirst().page, sheets.pageCount() - 1);
        QCOMPARE(sheets.find(QStringLiteral("Line 0")).constFirst().page, 0);

        PageSetup roll;
        roll.paper = PageSetup::Paper::Receipt80;
        const PreparedReport shortReceipt(QStringLiteral("<p>one</p>"), roll);
        const PreparedReport longReceipt(lines, roll);
        QCOMPARE(longReceipt.pageCount(), 1);
        QCOMPARE(longReceipt.pageSizeMm().width(), 80.0);
        QVERIFY(longReceipt.pageSizeMm().height() > 10 * shortReceipt.pageSizeMm().height());
        QVERIFY(longReceipt.pageSizeMm().height() > 297);
    }

    // A search in any case finds Cash, cash and CASH. The first match lies left of the second, the
    // table cell lies below the paragraph, and all lie inside the 15 mm left margin.
    void findsTextIgnoringCase()
    {
        TestEnvironment env;
        const PreparedReport report(QStringLiteral("<p>Cash and cash</p><table><tr><td>CASH</td></tr></table>"),
                                    PageSetup{});
        const QList<FoundText> found = report.find(QStringLiteral("cash"));
        QCOMPARE(found.size(), 3);
        QVERIFY(found[0].rectMm.left() < found[1].rectMm.left());
        QVERIFY(found[2].rectMm.top() > found[0].rectMm.top());
        QVERIFY(found[0].rectMm.left() >= 15);
    }

    // from and to are 1-based page numbers, with 0 for all pages, and to is clipped to the page
    // count. The result lists 0-based page indices in print order. Collated copies repeat the
    // whole range, while uncollated copies repeat each page in place. For 5 pages, 2 to 3 gives
    // indices 1 and 2.
    void ordersPrintedPages_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("all pages once") << 3 << 0 << 0 << 1 << true << QList<int>{0, 1, 2};
        QTest::newRow("collated copies") << 2 << 0 << 0 << 2 << true << QList<int>{0, 1, 0, 1};
        QTest::newRow("uncollated copies") << 2 << 0 << 0 << 2 << false << QList<int>{0, 0, 1, 1};
        QTest::newRow("range") << 5 << 2 << 3 << 1 << true << QList<int>{1, 2};
        QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << true << QList<int>{1, 2};
        QTest::newRow("no pages") << 0 << 0 << 0 << 1 << true << QList<int>{};
    }

    void ordersPrintedPages()
    {
        QFETCH(int, pages);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, expected);
        QCOMPARE(printedPageOrder(pages, from, to, copies, collate), expected);
    }

    // rows runs the SQL and can take a filter whose ? placeholder binds the given value. Of the
    // four sale items, one belongs to the second invoice, and value(0, 1) reads its second column,
    // ProductID.
    void readsQueryRowsThroughAFilter()
    {
        ReportFixture fixture;
        fixture.fillShop();
        const QString sql = QStringLiteral("SELECT Invoice, ProductID, Quantity FROM SaleItems");
        const auto items = fixture.rows(sql);
        QCOMPARE(items->rowCount(), 4);
        const auto filtered = fixture.rows(sql, QStringLiteral("Invoice=?"), {QStringLiteral("2403000002")});
        QCOMPARE(filtered->rowCount(), 1);
        QCOMPARE(filtered->value(0, 1).toString(), QStringLiteral("P200"));
        QCOMPARE(items->fieldNames(), (QStringList{QStringLiteral("Invoice"), QStringLiteral("ProductID"), QStringLiteral("Quantity")}));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
