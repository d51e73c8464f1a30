#pragma once

// What the report tests share: a widget application, a private application folder holding the
// template, a private reports folder, a recording file opener, and workbooks read back by openpyxl
// (tests/xlsx/read_workbook.py), never by the engine's own reader.

#include "FileOpener.h"
#include "PgFixture.h"
#include "Session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

// Runs SQL as the superuser on the fixture's database; returns the first value.
inline QString admin(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}

// TEV_APP_DIR with ReportTemplates/TEVReports.xlsx, and TEV_REPORTS_DIR, both private.
class ReportFolders
{
public:
    ReportFolders()
    {
        qputenv("TEV_APP_DIR", app.path().toLocal8Bit());
        qputenv("TEV_REPORTS_DIR", reportsPath().toLocal8Bit());
        QDir(app.path()).mkpath(QStringLiteral("ReportTemplates"));
        QFile::copy(QStringLiteral(TEV_REPORT_TEMPLATE),
                    app.filePath(QStringLiteral("ReportTemplates/TEVReports.xlsx")));
    }
    ~ReportFolders()
    {
        qunsetenv("TEV_APP_DIR");
        qunsetenv("TEV_REPORTS_DIR");
    }
    QString reportsPath() const { return out.filePath(QStringLiteral("reports")); }
    QStringList reportFiles() const { return QDir(reportsPath()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir app;
    QTemporaryDir out;
};

// Records the files the console asks the desktop to open, and answers as told.
class RecordingOpener : public framework::FileOpener
{
public:
    RecordingOpener() : mPrevious(framework::setFileOpener(this)) {}
    ~RecordingOpener() override { framework::setFileOpener(mPrevious); }
    bool open(const QString& path) override
    {
        opened << path;
        return result;
    }
    QStringList opened;
    bool result = true;

private:
    framework::FileOpener* mPrevious;
};

// A workbook as openpyxl reads it: cells by row and column letter, merges, sheet names.
struct Workbook
{
    QJsonObject json;
    QMap<int, QMap<QString, QJsonObject>> rows;

    QStringList sheets() const
    {
        QStringList out;
        for (const QJsonValue& v : json.value("sheets").toArray())
            out << v.toString();
        return out;
    }
    QJsonObject cell(int row, const QString& column) const { return rows.value(row).value(column); }
    QString text(int row, const QString& column) const { return cell(row, column).value("value").toString(); }
    // Rows whose cell in `column` has the openpyxl type (n, s, d, f).
    QList<int> rowsWithType(const QString& column, const QString& type) const
    {
        QList<int> out;
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it.value().value(column).value("type").toString() == type)
                out << it.key();
        return out;
    }
};

inline Workbook readWorkbook(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TEV_SOURCE_DIR "/tests/xlsx/read_workbook.py"), path});
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    Workbook book;
    book.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(book.json.value("package_errors").toArray(), QJsonArray()) << path.toStdString();
    const QJsonObject cells = book.json.value("cells").toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString ref = it.key();
        qsizetype digits = 0;
        while (digits < ref.size() && ref[digits].isLetter())
            ++digits;
        book.rows[ref.mid(digits).toInt()][ref.left(digits)] = it.value().toObject();
    }
    return book;
}

// Whether every text of the sheet shows whole when the workbook is opened: a cell that wraps sits
// in a row as high as its lines need, any other text fits its cell (or runs over empty cells to its
// right). Texts are measured with DejaVu Sans, wider than Arial, which a Linux desktop shows the
// sheet with when it has no Arial; a column of w characters is w * 7 + 5 pixels. Returns the
// number of wrapped cells that needed more than one line.
inline int ExpectTextsShowWhole(const Workbook& book)
{
    const QJsonObject widths = book.json.value("widths").toObject();
    const QJsonObject heights = book.json.value("heights").toObject();
    const double defaultHeight = book.json.value("default_height").toDouble(15);
    auto columnNumber = [](const QString& letters) {
        int n = 0;
        for (QChar c : letters)
            n = n * 26 + (c.unicode() - 'A' + 1);
        return n;
    };
    auto letters = [](int n) {
        QString s;
        for (; n > 0; n = (n - 1) / 26)
            s.prepend(QChar(u'A' + (n - 1) % 26));
        return s;
    };
    auto columnWidth = [&](int n) { return widths.value(letters(n)).toDouble(8.43); };
    // Merges as first cell -> (last column, rows covered).
    QMap<QString, std::pair<int, int>> merges;
    QSet<QString> covered;
    for (const QJsonValue& v : book.json.value("merges").toArray()) {
        const QStringList ends = v.toString().split(u':');
        const auto split = [&](const QString& ref) {
            qsizetype i = 0;
            while (i < ref.size() && ref[i].isLetter())
                ++i;
            return std::pair<int, int>(columnNumber(ref.left(i)), ref.mid(i).toInt());
        };
        const auto [c0, r0] = split(ends[0]);
        const auto [c1, r1] = split(ends[1]);
        merges[ends[0]] = {c1, r1 - r0 + 1};
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (r != r0 || c != c0)
                    covered.insert(letters(c) + QString::number(r));
    }
    int wrapped = 0;
    for (auto row = book.rows.begin(); row != book.rows.end(); ++row) {
        const double rowHeight = heights.value(QString::number(row.key())).toDouble(defaultHeight);
        for (auto cell = row.value().begin(); cell != row.value().end(); ++cell) {
            const QJsonObject c = cell.value();
            if (c.value("type").toString() != QStringLiteral("s"))
                continue;
            const QString text = c.value("value").toString();
            const QString ref = cell.key() + QString::number(row.key());
            if (text.isEmpty() || covered.contains(ref))
                continue;
            const int column = columnNumber(cell.key());
            int last = column;
            int rows = 1;
            if (merges.contains(ref))
                std::tie(last, rows) = merges.value(ref);
            double width = 0;
            for (int n = column; n <= last; ++n)
                width += columnWidth(n);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(qRound(c.value("font_size").toDouble() * 96 / 72));
            font.setBold(c.value("bold").toBool());
            const QFontMetricsF metrics(font);
            const double pixels = std::floor(width * 7 + 5) - 6;
            if (!c.value("wrap").toBool()) {
                // Runs over the empty cells on its right.
                double room = pixels;
                for (int n = last + 1; merges.value(ref).first == 0 && n <= 30; ++n) {
                    if (row.value().contains(letters(n)) &&
                        !row.value().value(letters(n)).value("value").toString().isEmpty())
                        break;
                    room += std::floor(columnWidth(n) * 7 + 5);
                }
                EXPECT_LE(metrics.horizontalAdvance(text), room)
                    << ref.toStdString() << " is cut: " << text.toStdString();
                continue;
            }
            int lines = 0;
            for (const QString& paragraph : text.split(u'\n')) {
                ++lines;
                double used = 0;
                for (const QString& word : paragraph.split(u' ')) {
                    const double w = metrics.horizontalAdvance(word);
                    const double with = used > 0 ? used + metrics.horizontalAdvance(u' ') + w : w;
                    if (with <= pixels) {
                        used = with;
                        continue;
                    }
                    if (used > 0)
                        ++lines;
                    used = 0;
                    for (QChar ch : word) {
                        const double cw = metrics.horizontalAdvance(ch);
                        if (used > 0 && used + cw > pixels) {
                            ++lines;
                            used = 0;
                        }
                        used += cw;
                    }
                }
            }
            if (lines > 1)
                ++wrapped;
            const double needed = lines * metrics.lineSpacing() * 72 / 96;
            EXPECT_GE(rowHeight * rows + 0.01, needed)
                << ref.toStdString() << " needs " << lines << " lines: " << text.toStdString();
        }
    }
    return wrapped;
}
