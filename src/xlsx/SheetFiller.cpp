/*
 * Lays a report's planned bands onto one sheet. fill walks the table rows and opens and closes
 * group bands wherever the group keys change. It renders each band's rows as cell XML into ordered
 * chunks and collects merged ranges along the way. Header and title rows are rendered only once
 * their totals are known, into chunks reserved at their place in the sheet, so rows are numbered
 * in sheet order even though their bytes are written later. Master rows feed the totals of every
 * open scope, and sheetData and mergeCells return the finished parts.
 */
#include "SheetFiller.h"

#include "RowHeights.h"
#include "SheetFillerParts.h"
#include "XlsxText.h"
#include "XmlCopy.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

// Bands planned by SheetFillerPlan.cpp are laid out here: rows rendered band after band, groups
// opened and closed, totals accumulated, values written as cells.
namespace xlsx {

namespace {

// Any integer or floating value counts as a number, and so does any date the sheet can give a
// serial for. Infinities, NaN and every other type do not count, so they stay out of sums,
// averages and extremes.
bool isNumber(const QVariant& v, double* number)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        *number = v.toDouble();
        return std::isfinite(*number);
    case QMetaType::QDateTime:
        return excelSerial(v.toDateTime(), number);
    case QMetaType::QDate:
        return excelSerial(v.toDate().startOfDay(), number);
    default:
        return false;
    }
}

} // namespace

SheetFiller::SheetFiller(const TemplateSheet& sheet, const std::vector<TEXLBand>& bands,
                         const ReportTable* table, const NamedValues& values,
                         const TEXLReport::CellValueHandler& onCellValue, SharedStrings& strings,
                         const RowHeights& heights)
    : mSheet(sheet), mBandList(bands), mTable(table), mValues(values), mOnCellValue(onCellValue),
      mStrings(strings), mHeights(heights)
{
}

SheetFiller::~SheetFiller() = default;

void SheetFiller::checkRowCount(const std::vector<int>& breakLevel) const
{
    // The rows are counted before anything is written, so an oversized report fails at once with a
    // readable error.
    const long long rows = mTable ? mTable->rowCount() : 0;
    long long total =
        (mTitle ? mTitle->height() : 0) + (mSummary ? mSummary->height() : 0) + rows * mMaster->height();
    for (size_t level = 0; level < mHeaders.size() && rows > 0; ++level) {
        // A level has one group for the first row, plus one for each later row whose break level
        // is at or outside that level. For example, with break levels 2, 1, 0, 2 over two levels,
        // level 0 has 2 groups and level 1 has 3, and each group adds its header and footer rows.
        long long groups = 1;
        for (size_t r = 1; r < breakLevel.size(); ++r)
            if (breakLevel[r] <= int(level))
                ++groups;
        total += groups * (mHeaders[level]->height() + (mFooters[level] ? mFooters[level]->height() : 0));
    }
    if (total > kMaxRows)
        throw TEXLReportError(QStringLiteral("The report needs %1 rows, more than the %2 rows a sheet holds; "
                                             "choose a shorter period or fewer rows")
                                  .arg(total)
                                  .arg(kMaxRows));
}

int SheetFiller::reserveChunk()
{
    // The first new chunk is the reserved one, returned by index. The second becomes
    // mChunks.back(), where everything rendered afterwards goes, so the reserved chunk keeps its
    // place ahead of the later rows.
    mChunks.emplace_back();
    const int index = int(mChunks.size()) - 1;
    mChunks.emplace_back();
    return index;
}

QVariant SheetFiller::columnValue(int tableRow, int column) const
{
    // A negative row means there is no table row, as for a title or summary over an empty table,
    // and gives an empty value.
    if (tableRow < 0 || !mTable)
        return QVariant();
    QVariant v = mTable->value(tableRow, column);
    if (v.isNull())
        return QVariant();
    bool ok = false;
    // Each value is converted to its column's declared type when the conversion succeeds; a value
    // that cannot be converted is passed on unchanged.
    switch (mTable->columnType(column)) {
    case ColumnType::Text:
        if (v.typeId() != QMetaType::QString)
            v = QVariant(v.toString());
        break;
    case ColumnType::Integer:
        if (v.typeId() != QMetaType::LongLong) {
            const long long i = v.toLongLong(&ok);
            if (ok)
                v = QVariant(i);
        }
        break;
    case ColumnType::Float:
        if (v.typeId() != QMetaType::Double) {
            const double d = v.toDouble(&ok);
            if (ok)
                v = QVariant(d);
        }
        break;
    case ColumnType::DateTime:
        if (v.typeId() == QMetaType::QDate) {
            v = QVariant(v.toDate().startOfDay());
        } else if (v.typeId() == QMetaType::QString) {
            const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
            if (dt.isValid())
                v = QVariant(dt);
        }
        break;
    }
    return v;
}

QString SheetFiller::textOf(const QVariant& value) const
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QDateTime:
        // Dates use the current locale's short format, and doubles are written with up to 15
        // significant digits.
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

namespace {

// Leaves the cell tag open; the caller ends it with a type and value, or with "/>". The style
// bytes are appended unchanged.
void openCell(QByteArray& out, const QByteArray& letters, int row, const QByteArray& style)
{
    out.append("<c r=\"", 6);
    out.append(letters);
    appendInteger(out, row);
    out.append('"');
    out.append(style);
}

} // namespace

void SheetFiller::writeValue(QByteArray& out, const Cell& cell, int row, QVariant value)
{
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Bool:
        openCell(out, cell.letters, row, cell.style);
        out.append(value.toBool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        openCell(out, cell.letters, row, cell.style);
        out.append("><v>", 4);
        // Integers are written exactly; unsigned 64-bit values are written with the doubles below.
        appendInteger(out, value.toLongLong());
        out.append("</v></c>", 8);
        return;
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        openCell(out, cell.letters, row, cell.style);
        // An infinite or NaN number becomes the #NUM! error value.
        if (!std::isfinite(number)) {
            out.append(" t=\"e\"><v>#NUM!</v></c>");
        } else {
            out.append("><v>", 4);
            appendDouble(out, number);
            out.append("</v></c>", 8);
        }
        return;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (excelSerial(dt, &number)) {
            openCell(out, cell.letters, row, cell.style);
            out.append("><v>", 4);
            appendDouble(out, number);
            out.append("</v></c>", 8);
            return;
        }
        // Before 1900 a sheet has no serial for it: it goes as text.
        value = dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) : QVariant();
        break;
    }
    default:
        break;
    }
    const QString text = value.isNull() ? QString() : value.toString();
    // An empty text produces a cell only when the cell has a style, which keeps its formatting;
    // otherwise nothing is written.
    if (text.isEmpty()) {
        if (!cell.style.isEmpty()) {
            openCell(out, cell.letters, row, cell.style);
            out.append("/>", 2);
        }
        return;
    }
    // A text longer than kMaxCellText stops the whole fill with an error that names the cell.
    if (text.size() > kMaxCellText)
        throw TEXLReportError(
            QStringLiteral("Cell %1 of the report would hold a text of %2 characters; a cell holds "
                           "at most %3")
                .arg(cellAddress(cell.column, row))
                .arg(text.size())
                .arg(kMaxCellText));
    openCell(out, cell.letters, row, cell.style);
    out.append(" t=\"s\"><v>", 10);
    // The text goes into the shared strings table; the cell holds its index, and each use is
    // counted.
    appendInteger(out, mStrings.add(text));
    mStrings.countUse();
    out.append("</v></c>", 8);
}

double SheetFiller::cellWidth(const Band& band, int rowOffset, int column) const
{
    // Returns the width available for the cell's text, in the sheet's column units. In a merge
    // within one row, the first cell gets the sum of the merged columns, so columns of 10 and 15
    // give 25.
    for (const CellRange& m : band.merges) {
        if (column < m.firstColumn || column > m.lastColumn || rowOffset < m.firstRow ||
            rowOffset > m.lastRow)
            continue;
        // A merge over several rows has their heights to share; only its first cell holds text.
        if (m.firstRow != m.lastRow || column != m.firstColumn)
            return 0;
        double width = 0;
        for (int c = m.firstColumn; c <= m.lastColumn; ++c)
            width += mSheet.columnWidth(c);
        return width;
    }
    return mSheet.columnWidth(column);
}

QByteArray SheetFiller::rowAttributes(const QByteArray& attributes, double neededHeight) const
{
    static const QRegularExpression heightAttribute(QStringLiteral("\\s+ht=\"([^\"]*)\""));
    static const QRegularExpression customAttribute(QStringLiteral("\\s+customHeight=\"[^\"]*\""));
    QString text = QString::fromUtf8(attributes);
    const QRegularExpressionMatch m = heightAttribute.match(text);
    bool ok = false;
    // Uses the row's own ht when it parses as a number, otherwise the sheet's default row height.
    const double set = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
    const double height = ok ? set : mSheet.defaultRowHeight();
    // The template's height is kept when it is already enough, within 0.01 points, so rows never
    // shrink.
    if (neededHeight <= height + 0.01)
        return attributes;
    text.remove(heightAttribute).remove(customAttribute);
    // The new height is rounded up to a quarter point: a need of 25.6 gives 25.75, and 25.5 stays
    // 25.50. The old ht and customHeight are removed first, so the row ends up with only one of
    // each.
    return text.toUtf8() + " ht=\"" + QByteArray::number(std::ceil(neededHeight * 4) / 4, 'f', 2) +
           "\" customHeight=\"1\"";
}

void SheetFiller::render(const Band& band, int startRow, int tableRow, const Scope* scope, QByteArray& out,
                         bool accumulate)
{
    for (int off = 0; off < band.height(); ++off) {
        const Band::Row& row = band.rows[size_t(off)];
        if (!row.present)
            continue;
        const int r = startRow + off;
        // A row with no cells is written as an empty row element that keeps its attributes.
        if (row.cells.empty()) {
            out.append("<row r=\"", 8);
            appendInteger(out, r);
            out.append('"');
            out.append(row.attributes);
            out.append("/>", 2);
            continue;
        }
        // The cells first: the row's height depends on the texts they got.
        QByteArray cells;
        double needed = 0;
        for (const Cell& cell : row.cells) {
            QVariant value;
            switch (cell.kind) {
            case Cell::Blank:
                if (!cell.style.isEmpty()) {
                    openCell(cells, cell.letters, r, cell.style);
                    cells.append("/>", 2);
                }
                continue;
            case Cell::Constant:
                openCell(cells, cell.letters, r, cell.style);
                cells.append(cell.constant);
                continue;
            case Cell::Total: {
                const Scope::Accumulator& a = scope->totals[size_t(cell.totalSlot)];
                openCell(cells, cell.letters, r, cell.style);
                // A firstMasterRow of 0 means no master row fell into this scope, since sheet rows
                // start at 1. There is then no range to total, so 0 is written.
                if (scope->firstMasterRow == 0) {
                    cells.append("><v>0</v></c>");
                    continue;
                }
                // The range covers the scope's master rows, shifted by the row offset of the
                // total's source cell within the master band, in the column where that cell sits.
                const QByteArray column = columnLetters(mTotalSheetColumn[size_t(cell.totalSlot)]);
                const int offset = mTotalRowOffset[size_t(cell.totalSlot)];
                double cached = 0;
                bool error = false;
                // The cached value matches what SUBTOTAL gives for the code, so the sheet shows a
                // value before it recalculates. The codes are 9 sum, 2 count of numbers, 3 count
                // of filled cells, 1 average, 5 minimum and 4 maximum.
                switch (cell.totalCode) {
                case 9:
                    cached = a.sum;
                    break;
                case 2:
                    cached = double(a.numbers);
                    break;
                case 3:
                    cached = double(a.filled);
                    break;
                case 1:
                    // An average over no numbers is cached as a #DIV/0! error cell, the same
                    // result the formula itself gives.
                    error = a.numbers == 0;
                    cached = error ? 0 : a.sum / double(a.numbers);
                    break;
                case 5:
                    cached = a.numbers ? a.min : 0;
                    break;
                case 4:
                    cached = a.numbers ? a.max : 0;
                    break;
                }
                cells.append(error ? " t=\"e\"><f>SUBTOTAL(" : "><f>SUBTOTAL(");
                appendInteger(cells, cell.totalCode);
                cells.append(',');
                cells.append(column);
                appendInteger(cells, scope->firstMasterRow + offset);
                cells.append(':');
                cells.append(column);
                appendInteger(cells, scope->lastMasterRow + offset);
                cells.append(")</f><v>");
                if (error)
                    cells.append("#DIV/0!");
                else
                    appendDouble(cells, cached);
                cells.append("</v></c>");
                continue;
            }
            case Cell::Column:
                value = columnValue(tableRow, cell.tableColumn);
                break;
            case Cell::Named:
                value = cell.named;
                break;
            case Cell::Text: {
                QString text;
                for (const auto& [column, literal] : cell.pieces)
                    text += column < 0 ? literal : textOf(columnValue(tableRow, column));
                value = text;
                break;
            }
            }
            if (mOnCellValue)
                mOnCellValue(*band.band, cell.bandColumn, value);
            // Only master rows accumulate. Each value feeds its slot in every open scope, both the
            // whole report and each group, so an outer total also covers the rows of its inner
            // groups.
            if (accumulate && cell.feedsSlot >= 0) {
                double number = 0;
                const bool numeric = isNumber(value, &number);
                // A value counts as filled when it is neither null nor an empty string, so text
                // counts as well as numbers.
                const bool filled =
                    !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
                for (Scope& s : mScopes) {
                    Scope::Accumulator& a = s.totals[size_t(cell.feedsSlot)];
                    if (numeric) {
                        a.sum += number;
                        ++a.numbers;
                        a.min = std::min(a.min, number);
                        a.max = std::max(a.max, number);
                    }
                    if (filled)
                        ++a.filled;
                }
            }
            // Only texts in wrapping styles can raise the row, and the tallest estimate among the
            // row's cells wins.
            if (value.typeId() == QMetaType::QString && mHeights.wraps(cell.styleIndex)) {
                const double width = cellWidth(band, off, cell.column);
                if (width > 0)
                    needed = std::max(needed, mHeights.textHeight(value.toString(), cell.styleIndex, width));
            }
            writeValue(cells, cell, r, std::move(value));
        }
        out.append("<row r=\"", 8);
        appendInteger(out, r);
        out.append('"');
        out.append(rowAttributes(row.attributes, needed));
        out.append('>');
        out.append(cells);
        out.append("</row>", 6);
    }
    // Merges are stored shifted to the sheet rows at which the band was rendered.
    for (const CellRange& m : band.merges) {
        mMerges.append("<mergeCell ref=\"");
        mMerges.append(columnLetters(m.firstColumn));
        appendInteger(mMerges, startRow + m.firstRow);
        mMerges.append(':');
        mMerges.append(columnLetters(m.lastColumn));
        appendInteger(mMerges, startRow + m.lastRow);
        mMerges.append("\"/>");
        ++mMergeCount;
    }
}

void SheetFiller::fill()
{
    planBands();
    compileTotals();
    const int rows = mTable ? mTable->rowCount() : 0;
    const int levels = int(mGroupColumns.size());

    // The outermost group level whose key changes at each row (levels when none does).
    std::vector<int> breakLevel(size_t(std::max(rows, 0)), levels);
    if (levels > 0) {
        std::vector<QVariant> previous(static_cast<size_t>(levels));
        for (int r = 0; r < rows; ++r) {
            for (int level = 0; level < levels; ++level) {
                QVariant key = mTable->value(r, mGroupColumns[size_t(level)]);
                // Keeps the first, outermost level whose key differs from the previous row; the
                // inner levels then count as changed too. For example, keys (A,x), (A,y), (B,y)
                // give break levels 2, 1, 0.
                if (r > 0 && breakLevel[size_t(r)] == levels && !(key == previous[size_t(level)]))
                    breakLevel[size_t(r)] = level;
                previous[size_t(level)] = std::move(key);
            }
        }
    }
    checkRowCount(breakLevel);

    mChunks.clear();
    mChunks.emplace_back();
    const size_t slotCount = mTotalTableColumn.size();
    mScopes.clear();
    // Scope 0 spans the whole table and supplies the summary and title totals. On an empty table
    // its first row is -1.
    mScopes.push_back(Scope());
    mScopes[0].totals.resize(slotCount);
    mScopes[0].firstTableRow = rows > 0 ? 0 : -1;
    mScopes[0].lastTableRow = rows - 1;

    int row = 1;
    int titleChunk = -1;
    int titleRow = 0;
    if (mTitle) {
        // Written last: its totals are known only at the end.
        titleChunk = reserveChunk();
        titleRow = row;
        row += mTitle->height();
    }
    // Opening a group reserves its header chunk and header rows at the current position. The
    // header is rendered when the group closes, once its totals are complete.
    const auto openGroup = [&](int level, int tableRow) {
        Scope s;
        s.firstTableRow = tableRow;
        s.totals.resize(slotCount);
        s.headerChunk = reserveChunk();
        s.headerRow = row;
        row += mHeaders[size_t(level)]->height();
        mScopes.push_back(std::move(s));
    };
    // Closing a group renders its header into the reserved chunk and its footer after the group's
    // rows, then pops the innermost scope.
    const auto closeGroup = [&](int level, int lastTableRow) {
        Scope& s = mScopes.back();
        s.lastTableRow = lastTableRow;
        render(*mHeaders[size_t(level)], s.headerRow, s.firstTableRow, &s, mChunks[size_t(s.headerChunk)],
               false);
        if (const Band* footer = mFooters[size_t(level)]) {
            render(*footer, row, s.lastTableRow, &s, mChunks.back(), false);
            row += footer->height();
        }
        mScopes.pop_back();
    };
    for (int r = 0; r < rows; ++r) {
        // Groups from the break level inward are closed innermost first and then reopened
        // outermost first, so the scopes stay nested on the stack.
        const int from = r == 0 ? 0 : breakLevel[size_t(r)];
        if (r > 0)
            for (int level = levels - 1; level >= from; --level)
                closeGroup(level, r - 1);
        for (int level = from; level < levels; ++level)
            openGroup(level, r);
        for (Scope& s : mScopes) {
            // Every open scope, including the outer ones, spans this master row.
            if (s.firstMasterRow == 0)
                s.firstMasterRow = row;
            s.lastMasterRow = row;
        }
        render(*mMaster, row, r, nullptr, mChunks.back(), true);
        row += mMaster->height();
    }
    if (rows > 0)
        for (int level = levels - 1; level >= 0; --level)
            closeGroup(level, rows - 1);
    // The summary comes after everything else and totals scope 0; with no rows, its table row is
    // -1.
    if (mSummary)
        render(*mSummary, row, rows - 1, &mScopes[0], mChunks.back(), false);
    if (mTitle)
        render(*mTitle, titleRow, rows > 0 ? 0 : -1, &mScopes[0], mChunks[size_t(titleChunk)], false);
}

QByteArray SheetFiller::sheetData() const
{
    qsizetype total = 32;
    for (const QByteArray& chunk : mChunks)
        total += chunk.size();
    QByteArray out;
    out.reserve(total);
    out.append("<sheetData>");
    for (const QByteArray& chunk : mChunks)
        out.append(chunk);
    out.append("</sheetData>");
    return out;
}

QByteArray SheetFiller::mergeCells() const
{
    // With no merges, no mergeCells element is written at all.
    if (mMergeCount == 0)
        return QByteArray();
    QByteArray out("<mergeCells count=\"");
    appendInteger(out, mMergeCount);
    out.append("\">");
    out.append(mMerges);
    out.append("</mergeCells>");
    return out;
}

} // namespace xlsx
