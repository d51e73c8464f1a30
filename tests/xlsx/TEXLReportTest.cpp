// The engine's workbooks are read back by openpyxl and a package check in Python
// (tests/xlsx/read_workbook.py), not by the engine's own reader.
#include "TEXLReport.h"

#include "ReportMemTable.h"
#include "XlsxText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>

using namespace xlsx;

namespace {

// The template workbook's path is fixed at build time; every test fills one of its sheets, and
// only the error cases point elsewhere.
const QString kTemplate = QStringLiteral(TEV_REPORT_TEMPLATE);
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kReader = QStringLiteral(TEV_SOURCE_DIR "/tests/xlsx/read_workbook.py");

// Runs the interpreter with the given arguments and waits up to two minutes. A nonzero exit fails
// the current test with the script's error output as the message. Whatever the script printed is
// returned either way, so the caller still gets its partial output.
QString runPython(const QStringList& arguments)
{
    QProcess p;
    p.start(kPython, arguments);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The workbook as openpyxl sees it; the package check must find nothing wrong.
QJsonObject readWorkbook(const QString& path)
{
    // The reader prints one JSON object. If the output does not parse, object() is empty, and
    // every later lookup in the test reads as empty or zero and fails there.
    const QJsonObject book = QJsonDocument::fromJson(runPython({kReader, path}).toUtf8()).object();
    EXPECT_EQ(book.value("package_errors").toArray(), QJsonArray()) << path.toStdString();
    return book;
}

// A cell openpyxl did not report comes back as an empty object. Its "value" then reads as "" and
// 0, which is enough to fail the expectation that asked for it.
QJsonObject cell(const QJsonObject& book, const char* ref)
{
    return book.value("cells").toObject().value(QLatin1String(ref)).toObject();
}

QStringList merges(const QJsonObject& book)
{
    QStringList out;
    for (const QJsonValue& v : book.value("merges").toArray())
        out.append(v.toString());
    return out;
}

// The five title values get real texts. Every other name gets its own name as its value, so an
// expectation such as "TotalByReport" in A15 shows which value landed in which cell. A build
// refuses a template name that has no value (see the UnknownName case), so every test needs these.
void setCommonValues(TEXLReport& report)
{
    report.setValue("Caption", QStringLiteral("Количество посещений за период"));
    report.setValue("Period", QStringLiteral("с 01.01.2024 0:00:00 по 31.01.2024 23:59:59"));
    report.setValue("EmitentName", QStringLiteral("\"Портал\""));
    report.setValue("Executer", QStringLiteral("Исполнитель: "));
    report.setValue("DateTime", QStringLiteral("Дата/время: 01.02.2024 9:00:00"));
    for (const char* name : {"TotalByEmitent", "TotalByReport", "Emitent", "NameOfClient", "DateLastVisit",
                             "CountVisitsByClient", "CountClients", "Name", "Login", "Holder", "Active"})
        report.setValue(QLatin1String(name), QLatin1String(name));
}

// Emitent 1001 with two clients (5 and 7 visits), emitent 1002 with one (3).
void fillVisits(ReportMemTable& table)
{
    // The second row gives a plain date to the date-time column; E10 then expects it as midnight
    // of that day.
    table.addColumn("EMITENT", ColumnType::Integer);
    table.addColumn("CLIENT_NAME", ColumnType::Text);
    table.addColumn("LAST_VISIT_DATE", ColumnType::DateTime);
    table.addColumn("COUNT_VISITS", ColumnType::Integer);
    table.addRow({1001, QStringLiteral("ООО Ромашка"), QDateTime(QDate(2024, 1, 5), QTime(10, 30)), 5});
    table.addRow({1001, QStringLiteral("Client B"), QDate(2024, 1, 6), 7});
    table.addRow({1002, QStringLiteral("Client C"), QDateTime(QDate(2024, 1, 7), QTime(18, 0)), 3});
}

// Template rows 8, 10 and 12 lie in no band, so they never reach the output. Title 1-7 is copied
// as it is, and the group header, data and footer rows then follow one after another from output
// row 8.
void setVisitsBands(TEXLReport& report)
{
    // Added out of order on purpose: the report keeps them ordered by type.
    report.addBand(TEXLBandType::Summary, "A14:F18");
    report.addBand(TEXLBandType::MasterData, "A11:F11");
    report.addBand(TEXLBandType::GroupFooter, "A13:F13", "EMITENT");
    report.addBand(TEXLBandType::Title, "A1:F7");
    report.addBand(TEXLBandType::GroupHeader, "A9:F9", "EMITENT");
}

class ReportTest : public testing::Test
{
protected:
    QString output(const QString& name = QStringLiteral("report.xlsx")) const { return mDir.filePath(name); }
    QTemporaryDir mDir;
};

// By type, the order is Title, GroupHeader, MasterData, GroupFooter, Summary, and the second group
// header (A10) lands after the first. Removing index 2 shifts master data down into it, and with
// five bands left, index 5 is past the end and throws.
TEST(TEXLReportBands, KeptOrderedByTypeAndRemovedByPosition)
{
    TEXLReport report;
    setVisitsBands(report);
    report.addBand(TEXLBandType::GroupHeader, "A10:F10", "CLIENT_NAME");
    QStringList ranges;
    for (int i = 0; i < report.bandCount(); ++i)
        ranges.append(report.band(i).range);
    EXPECT_EQ(ranges, QStringList({"A1:F7", "A9:F9", "A10:F10", "A11:F11", "A13:F13", "A14:F18"}));
    EXPECT_EQ(report.band(2).groupColumn, QStringLiteral("CLIENT_NAME"));
    report.removeBand(2);
    EXPECT_EQ(report.bandCount(), 5);
    EXPECT_EQ(report.band(2).type, TEXLBandType::MasterData);
    EXPECT_THROW(report.removeBand(5), TEXLReportError);
}

// Names match without regard to case, so "CAPTION" overwrites the value set as "Caption".
TEST(TEXLReportValues, NamesIgnoreCaseAndSettingAgainReplaces)
{
    TEXLReport report;
    report.setValue("Caption", "one");
    report.setValue("CAPTION", "two");
    EXPECT_EQ(report.value("caption"), QStringLiteral("two"));
    EXPECT_TRUE(report.hasValue("Caption"));
    EXPECT_FALSE(report.hasValue("Period"));
}

// The built template and the same template after openpyxl has saved it again (shared strings
// instead of inline ones, its own XML layout) fill alike.
class GroupedVisitsTest : public ReportTest, public testing::WithParamInterface<bool>
{
};

TEST_P(GroupedVisitsTest, GroupTotalsRightAndReportTotalNotDoubled)
{
    QString templateFile = kTemplate;
    // The resaved variant first lets openpyxl load and save the template into the test's
    // directory, then builds from that copy.
    if (GetParam()) {
        templateFile = output(QStringLiteral("resaved.xlsx"));
        runPython(
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl, sys; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])"),
             kTemplate, templateFile});
    }
    ReportMemTable table;
    fillVisits(table);
    TEXLReport report;
    report.setTemplateFile(templateFile);
    report.setSheetName("TEVCountVisit");
    report.setTable(&table);
    setCommonValues(report);
    setVisitsBands(report);
    report.build(output());
    const QJsonObject book = readWorkbook(output());

    // Only the filled sheet is left in the output. Its print titles are still template row 7,
    // since the title band keeps rows 1-7 where they were.
    EXPECT_EQ(book.value("sheets").toArray(), QJsonArray({"TEVCountVisit"}));
    EXPECT_EQ(cell(book, "A1").value("value").toString(), QStringLiteral("Количество посещений за период"));
    EXPECT_EQ(cell(book, "B7").value("value").toString(), QStringLiteral("NameOfClient"));
    EXPECT_EQ(book.value("print_titles").toString(), QStringLiteral("$7:$7"));

    // Rows: title 1-7, group 1001 (header 8, rows 9-10, footer 11), group 1002 (12, 13, 14), summary 15-19.
    EXPECT_EQ(cell(book, "A8").value("value").toString(), QStringLiteral("Emitent: 1001"));
    EXPECT_EQ(cell(book, "A12").value("value").toString(), QStringLiteral("Emitent: 1002"));
    // An integer column comes back as a number cell with the format "0", not as text.
    const QJsonObject number = cell(book, "A9");
    EXPECT_EQ(number.value("type").toString(), QStringLiteral("n"));
    EXPECT_EQ(number.value("value").toInt(), 1001);
    EXPECT_EQ(number.value("format").toString(), QStringLiteral("0"));
    EXPECT_EQ(cell(book, "B9").value("value").toString(), QStringLiteral("ООО Ромашка"));
    const QJsonObject date = cell(book, "E9");
    EXPECT_EQ(date.value("type").toString(), QStringLiteral("d"));
    EXPECT_EQ(date.value("value").toString(), QStringLiteral("2024-01-05T10:30:00"));
    EXPECT_EQ(date.value("format").toString(), QStringLiteral("dd\\.mm\\.yyyy\\ hh:mm"));
    EXPECT_EQ(cell(book, "E10").value("value").toString(), QStringLiteral("2024-01-06T00:00:00"));
    const QJsonObject visits = cell(book, "F10");
    EXPECT_EQ(visits.value("type").toString(), QStringLiteral("n"));
    EXPECT_EQ(visits.value("value").toInt(), 7);
    EXPECT_EQ(visits.value("format").toString(), QStringLiteral("#,##0"));

    // "cached" is the value the engine wrote next to the formula, and "recomputed" is what the
    // reader works out itself; both must agree. The report total spans F9:F13, which includes the
    // group subtotal in F11. SUBTOTAL skips other SUBTOTAL cells in its range, so the total is
    // 5+7+3=15, not 15+12=27.
    struct Total
    {
        const char* cell;
        const char* formula;
        int value;
    };
    for (const Total& t : {Total{"F11", "=SUBTOTAL(9,F9:F10)", 12}, Total{"F14", "=SUBTOTAL(9,F13:F13)", 3},
                           Total{"F15", "=SUBTOTAL(9,F9:F13)", 15}}) {
        const QJsonObject c = cell(book, t.cell);
        EXPECT_EQ(c.value("type").toString(), QStringLiteral("f")) << t.cell;
        EXPECT_EQ(c.value("value").toString(), QLatin1String(t.formula)) << t.cell;
        EXPECT_EQ(c.value("cached").toInt(), t.value) << t.cell;
        EXPECT_EQ(c.value("recomputed").toInt(), t.value) << t.cell;
        EXPECT_EQ(c.value("format").toString(), QStringLiteral("#,##0")) << t.cell;
    }
    // The footer shows the value named TotalByEmitent followed by its group's key, 1001.
    EXPECT_EQ(cell(book, "A11").value("value").toString(), QStringLiteral("TotalByEmitent 1001"));
    EXPECT_EQ(cell(book, "A15").value("value").toString(), QStringLiteral("TotalByReport"));
    EXPECT_EQ(cell(book, "A17").value("value").toString(), QStringLiteral("Исполнитель: "));

    // Eleven merges are named and fourteen are required, so three more exist that this list does
    // not pin down. Each merge of a repeated band row appears again at that row's output position
    // (B9:D9, B10:D10, B13:D13).
    const QStringList m = merges(book);
    for (const char* expected : {"A1:F1", "B7:D7", "A8:F8", "B9:D9", "B10:D10", "A11:E11", "A12:F12",
                                 "B13:D13", "A14:E14", "A15:E15", "A17:F17"})
        EXPECT_TRUE(m.contains(QLatin1String(expected))) << expected;
    EXPECT_EQ(m.size(), 14);
    // The template's width for column B survives the build.
    EXPECT_EQ(book.value("widths").toObject().value("B").toDouble(), 18);
}

INSTANTIATE_TEST_SUITE_P(Templates, GroupedVisitsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ResavedByOpenpyxl" : "AsBuilt";
                         });

TEST_F(ReportTest, TextsComeBackAsTheyWere)
{
    struct Case
    {
        const char* name;
        QString text;
    };
    // The control-character text is split into separate literals so that each hex escape stops
    // after its two digits. Without the split, "\x01b" would be the single character 0x1B. The
    // LiteralEscape case is text that looks like the workbook format's own _xHHHH_ escape, so it
    // must itself be escaped to come back unchanged.
    const std::vector<Case> cases = {
        {"Markup", QStringLiteral("A & B <c> \"d\" 'e'")},
        {"ControlCharacters", QStringLiteral("a\x01"
                                             "b\x0b"
                                             "c\x1f"
                                             "d")},
        {"LiteralEscape", QStringLiteral("_x0041_")},
        {"LeadingBlanks", QStringLiteral("   three blanks, trailing one ")},
        {"LinesAndTabs", QStringLiteral("one\ntwo\tthree")},
        {"Cyrillic", QStringLiteral("Ёлка и «кавычки»")},
        {"OutsideTheBasicPlane", QString::fromUtf8("smile \xF0\x9F\x98\x80")},
        {"LongestCellText", QString(kMaxCellText, QLatin1Char('x'))},
    };
    ReportMemTable table;
    table.addColumn("EMITENT", ColumnType::Text);
    table.addColumn("CLIENTS_COUNT", ColumnType::Integer);
    // Each text takes one data row. With a seven-row title, case i lands in A8+i.
    for (const Case& c : cases)
        table.addRow({c.text, 1});
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName("TEVCountVisitByEmitent");
    report.setTable(&table);
    setCommonValues(report);
    report.addBand(TEXLBandType::Title, "A1:D7");
    report.addBand(TEXLBandType::MasterData, "A9:D9");
    report.addBand(TEXLBandType::Summary, "A11:D15");
    report.build(output());
    const QJsonObject book = readWorkbook(output());
    for (size_t i = 0; i < cases.size(); ++i) {
        const QByteArray ref = "A" + QByteArray::number(8 + int(i));
        const QJsonObject c = cell(book, ref.constData());
        EXPECT_EQ(c.value("type").toString(), QStringLiteral("s")) << cases[i].name;
        EXPECT_EQ(c.value("text").toString(), cases[i].text) << cases[i].name;
    }
    // Eight data rows take 8-15, so the summary starts at 16, and its total counts one per row.
    const QJsonObject total = cell(book, "D16");
    EXPECT_EQ(total.value("value").toString(), QStringLiteral("=SUBTOTAL(9,D8:D15)"));
    EXPECT_EQ(total.value("cached").toInt(), int(cases.size()));
}

TEST_F(ReportTest, NoRowsGiveTitleAndSummaryWithZeroTotals)
{
    ReportMemTable table;
    fillVisits(table);
    // The columns stay and the rows go. With no data there are no group headers or footers either,
    // so the summary follows the title directly from row 8.
    table.clearRows();
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName("TEVCountVisit");
    report.setTable(&table);
    setCommonValues(report);
    setVisitsBands(report);
    report.build(output());
    const QJsonObject book = readWorkbook(output());
    EXPECT_EQ(cell(book, "A8").value("value").toString(), QStringLiteral("TotalByReport"));
    EXPECT_EQ(cell(book, "F8").value("type").toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(book, "F8").value("value").toInt(), 0);
    // Row 10 is the summary's third row, where the executor line lands (A17 in the grouped test);
    // openpyxl counts no row below it.
    EXPECT_EQ(book.value("max_row").toInt(), 10);
}

// Grouped: TEVLogins with the client as group header. Simple: TEVLoginsSimple, the group header
// band removed before building. Either way the active flag (band column 5) reads "Да"/"Нет".
class LoginsTest : public ReportTest, public testing::WithParamInterface<bool>
{
};

TEST_P(LoginsTest, ActiveFlagReplacedAndGroupsOnlyWhenGrouped)
{
    const bool grouped = GetParam();
    ReportMemTable table;
    table.addColumn("CLIENT_NAME", ColumnType::Text);
    table.addColumn("LOGIN", ColumnType::Text);
    table.addColumn("ACTIVE_LOGIN", ColumnType::Integer);
    table.addColumn("CARD_HOLDER_NAME", ColumnType::Text);
    table.addColumn("STATEHOLDERNAME", ColumnType::Text);
    table.addRow({"Alpha", "alpha1", 1, "Holder 1", "active"});
    table.addRow({"Alpha", "alpha2", 0, QVariant(), "blocked"});
    table.addRow({"Beta", "beta1", 2, "Holder 3", "active"});
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName(grouped ? "TEVLogins" : "TEVLoginsSimple");
    report.setTable(&table);
    setCommonValues(report);
    report.addBand(TEXLBandType::Title, "A1:G4");
    // Bands are kept ordered by type, so the index returned here is the one removeBand expects
    // inside the callback below.
    const int header = report.addBand(TEXLBandType::GroupHeader, "A5:G5", "CLIENT_NAME");
    report.addBand(TEXLBandType::MasterData, "A6:G6");
    report.addBand(TEXLBandType::Summary, "A7:G9");
    // The callback runs during build(). Without grouping, the header band is gone before any row
    // is laid out, and the same template sheet fills with plain rows.
    report.setBeforeBuild([&](TEXLReport& r) {
        if (!grouped)
            r.removeBand(header);
    });
    std::vector<int> columns;
    // Only master-data cells of band column 5 (E) are touched, and each one is recorded, so
    // exactly three calls prove the handler ran once per data row and not for other bands. The
    // flag 2 matches neither case and stays a number.
    report.setCellValueHandler([&](const TEXLBand& band, int column, QVariant& value) {
        if (band.type != TEXLBandType::MasterData || column != 5)
            return;
        columns.push_back(column);
        if (value == QVariant(0LL))
            value = QStringLiteral("Нет");
        else if (value == QVariant(1LL))
            value = QStringLiteral("Да");
    });
    report.build(output());
    EXPECT_EQ(columns.size(), 3u);
    const QJsonObject book = readWorkbook(output());
    // The header is template row 4 on both sheets, so the print titles are row 4 either way.
    EXPECT_EQ(book.value("print_titles").toString(), QStringLiteral("$4:$4"));

    // Grouped: title 1-4, Alpha 5-7, Beta 8-9, summary 10-12; simple: title 1-4, rows 5-7, summary 8-10.
    const char* const simpleRows[] = {"E5", "E6", "E7"};
    const char* const groupedRows[] = {"E6", "E7", "E9"};
    const char* const* flags = grouped ? groupedRows : simpleRows;
    EXPECT_EQ(cell(book, flags[0]).value("value").toString(), QStringLiteral("Да"));
    EXPECT_EQ(cell(book, flags[1]).value("value").toString(), QStringLiteral("Нет"));
    EXPECT_EQ(cell(book, flags[2]).value("type").toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(book, flags[2]).value("value").toInt(), 2);
    // The grouped header shows its template label before the client, while the simple sheet writes
    // the bare client name in column A.
    if (grouped) {
        EXPECT_EQ(cell(book, "A5").value("value").toString(), QStringLiteral("Name: Alpha"));
        EXPECT_EQ(cell(book, "A8").value("value").toString(), QStringLiteral("Name: Beta"));
        EXPECT_EQ(cell(book, "B9").value("value").toString(), QStringLiteral("beta1"));
        EXPECT_TRUE(merges(book).contains("A8:G8"));
        EXPECT_EQ(book.value("max_row").toInt(), 11);
    } else {
        EXPECT_EQ(cell(book, "A5").value("value").toString(), QStringLiteral("Alpha"));
        EXPECT_EQ(cell(book, "A7").value("value").toString(), QStringLiteral("Beta"));
        EXPECT_EQ(book.value("max_row").toInt(), 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Logins, LoginsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Grouped" : "Simple";
                         });

// Spreadsheet programs fit no row to a merged cell: a row whose wrapped texts need more lines is
// written as high as they need; a row whose texts fit keeps the template's height.
TEST_F(ReportTest, RowsGrowToTheirWrappedTexts)
{
    const QString access = QStringLiteral("только к своим картам и всем счетам клиента");
    const QString longName =
        QStringLiteral("Общество с ограниченной ответственностью ") + QString(160, QChar(u'Ж'));
    ReportMemTable table;
    table.addColumn("CLIENT_NAME", ColumnType::Text);
    table.addColumn("LOGIN", ColumnType::Text);
    table.addColumn("ACTIVE_LOGIN", ColumnType::Integer);
    table.addColumn("CARD_HOLDER_NAME", ColumnType::Text);
    table.addColumn("STATEHOLDERNAME", ColumnType::Text);
    table.addRow({"Alpha", "alpha1", 1, "Holder 1", "active"});
    table.addRow({"Alpha", "alpha2", 0, QVariant(), access});
    table.addRow({longName, "beta1", 1, QStringLiteral("Иванов\nПетров\nСидоров"), "active"});
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName("TEVLogins");
    report.setTable(&table);
    setCommonValues(report);
    report.addBand(TEXLBandType::Title, "A1:G4");
    report.addBand(TEXLBandType::GroupHeader, "A5:G5", "CLIENT_NAME");
    report.addBand(TEXLBandType::MasterData, "A6:G6");
    report.addBand(TEXLBandType::Summary, "A7:G9");
    report.build(output());
    const QJsonObject book = readWorkbook(output());
    const QJsonObject heights = book.value("heights").toObject();
    // Heights come from the reader in points. A row the reader gives no height for reads as 0
    // through the lambda's default.
    const double line = 12.75; // a line of the 10-point font
    auto height = [&](int row) { return heights.value(QString::number(row)).toDouble(0); };
    // Title 1-4, Alpha 5-7, the long client 8-9.
    EXPECT_EQ(height(4), 30) << "the header row keeps its height";
    EXPECT_EQ(height(5), 0) << "a short header sets none";
    EXPECT_EQ(height(6), 0) << "a row whose texts fit sets none";
    // Row 7 is alpha2, whose access text wraps to two lines in F. Row 8 is the merged header
    // holding the long name, and row 9 holds the three holders separated by line ends, which need
    // three lines.
    EXPECT_GE(height(7), 2 * line);
    EXPECT_LT(height(7), 3 * line);
    EXPECT_GE(height(8), 3 * line) << "the long name wraps in its merged header";
    EXPECT_GE(height(9), 3 * line);
    EXPECT_LT(height(9), 4 * line);
    EXPECT_TRUE(cell(book, "F7").value("wrap").toBool());
}

TEST_F(ReportTest, RussianLocaleStillWritesNumbersInTheCLocale)
{
    const QLocale before;
    // Both Qt's default locale and, where it is installed, the C library's numeric locale use a
    // comma as the decimal sign. The numbers in the file must still use a point.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The C library's own number format too, where the system has that locale.
    const bool cLocale = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    ReportMemTable table;
    table.addColumn("EMITENT", ColumnType::Text);
    table.addColumn("CLIENTS_COUNT", ColumnType::Float);
    table.addRow({"a", 1234.5});
    // A text given to a float column is written as the number it spells.
    table.addRow({"b", QStringLiteral("0.25")});
    table.addRow({"c", 1e-7});
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName("TEVCountVisitByEmitent");
    report.setTable(&table);
    setCommonValues(report);
    report.addBand(TEXLBandType::Title, "A1:D7");
    report.addBand(TEXLBandType::MasterData, "A9:D9");
    report.addBand(TEXLBandType::Summary, "A11:D15");
    report.build(output());
    // Both locales go back before the reader runs, so only the build saw the Russian ones.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
    if (!cLocale)
        std::cerr << "ru_RU.UTF-8 is not installed: only Qt's default locale was Russian\n";

    const QJsonObject book = readWorkbook(output());
    const double expected[] = {1234.5, 0.25, 1e-7};
    for (int i = 0; i < 3; ++i) {
        const QByteArray ref = "D" + QByteArray::number(8 + i);
        EXPECT_EQ(cell(book, ref.constData()).value("type").toString(), QStringLiteral("n"))
            << ref.constData();
        EXPECT_DOUBLE_EQ(cell(book, ref.constData()).value("value").toDouble(), expected[i])
            << ref.constData();
    }
    // Three rows take 8-10, so the summary starts at 11, and its cached total is 1234.5+0.25+1e-7.
    EXPECT_DOUBLE_EQ(cell(book, "D11").value("cached").toDouble(), 1234.7500001);
}

// A table far too long for a sheet, without holding its rows.
class EndlessTable : public ReportTable
{
public:
    int columnCount() const override { return 2; }
    QString columnName(int column) const override { return column ? "CLIENTS_COUNT" : "EMITENT"; }
    ColumnType columnType(int column) const override
    {
        return column ? ColumnType::Integer : ColumnType::Text;
    }
    // The seven-row title plus the five-row summary (A1:D7 and A11:D15 in its error case) add 12
    // rows. So this row count makes the sheet need one row more than kMaxRows, the 1048577 the
    // error message names. Values are computed on demand instead of held.
    int rowCount() const override { return kMaxRows - 7 - 5 + 1; }
    QVariant value(int row, int column) const override { return column ? QVariant(row) : QVariant("e"); }
};

// setUp spoils an otherwise buildable report or table, and message is a part the error text must
// contain.
struct ErrorCase
{
    const char* name;
    std::function<void(TEXLReport&, ReportMemTable&)> setUp;
    const char* message;
};

class ReportErrorTest : public ReportTest, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ReportErrorTest, RefusedClearlyAndTheOldFileKept)
{
    ReportMemTable table;
    fillVisits(table);
    TEXLReport report;
    report.setTemplateFile(kTemplate);
    report.setSheetName("TEVCountVisit");
    report.setTable(&table);
    setCommonValues(report);
    setVisitsBands(report);
    GetParam().setUp(report, table);
    {
        // A previous report already sits at the output path. After the refusal it must be
        // unchanged, and the directory must hold no other file, hidden ones included.
        QFile old(output());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous report");
    }
    try {
        report.build(output());
        FAIL() << "built";
    } catch (const TEXLReportError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().message))) << e.message().toStdString();
    }
    QFile old(output());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the previous report");
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"report.xlsx"}));
}

// The table lives at namespace scope, so the captureless setUp lambda can hand its address to a
// report that outlives that lambda's call.
const EndlessTable kEndless;

// Bands sit ordered as Title 0, GroupHeader 1, MasterData 2, GroupFooter 3, Summary 4. Removing 1
// leaves the footer without its header, and removing 2 leaves no data band. The text over the
// limit goes into column 1 of row 1. The non-workbook template is the reader script, a file that
// exists but cannot be opened as a workbook.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReportErrorTest,
    testing::Values(
        ErrorCase{"TextOver32767Characters",
                  [](TEXLReport&, ReportMemTable& t) { t.setValue(1, 1, QString(40000, QLatin1Char('y'))); },
                  "holds at most 32767"},
        ErrorCase{"MoreRowsThanASheet",
                  [](TEXLReport& r, ReportMemTable&) {
                      // A different sheet needs its own band ranges, so the visits bands are
                      // replaced with the ones the other tests use for this sheet.
                      r.setSheetName("TEVCountVisitByEmitent");
                      r.clearBands();
                      r.addBand(TEXLBandType::Title, "A1:D7");
                      r.addBand(TEXLBandType::MasterData, "A9:D9");
                      r.addBand(TEXLBandType::Summary, "A11:D15");
                      r.setTable(&kEndless);
                  },
                  "needs 1048577 rows, more than the 1048576"},
        ErrorCase{"UnknownSheet", [](TEXLReport& r, ReportMemTable&) { r.setSheetName("Nope"); },
                  "has no sheet \"Nope\""},
        ErrorCase{"MissingTemplate",
                  [](TEXLReport& r, ReportMemTable&) { r.setTemplateFile("/nonexistent/TEVReports.xlsx"); },
                  "does not exist"},
        ErrorCase{"NotAWorkbook", [](TEXLReport& r, ReportMemTable&) { r.setTemplateFile(kReader); },
                  "Cannot open the workbook"},
        ErrorCase{"UnknownColumn",
                  [](TEXLReport&, ReportMemTable& t) {
                      // The new table lacks CLIENT_NAME, which the visits sheet's data band refers
                      // to.
                      t = ReportMemTable();
                      t.addColumn("EMITENT", ColumnType::Integer);
                  },
                  "no column \"CLIENT_NAME\""},
        ErrorCase{"UnknownName", [](TEXLReport& r, ReportMemTable&) { r.clearValues(); },
                  "no value named \"Caption\""},
        ErrorCase{"FooterWithoutHeader", [](TEXLReport& r, ReportMemTable&) { r.removeBand(1); },
                  "has no group header grouped by \"EMITENT\""},
        ErrorCase{"NoMasterData", [](TEXLReport& r, ReportMemTable&) { r.removeBand(2); },
                  "no master-data band"},
        ErrorCase{"BadRange",
                  [](TEXLReport& r, ReportMemTable&) { r.addBand(TEXLBandType::Summary, "A14-F18"); },
                  "is not a cell range"},
        ErrorCase{"OverlappingBands",
                  [](TEXLReport& r, ReportMemTable&) {
                      // A10:F11 reaches into the master-data band's row 11.
                      r.addBand(TEXLBandType::GroupHeader, "A10:F11", "CLIENT_NAME");
                  },
                  "shares template rows"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

} // namespace
