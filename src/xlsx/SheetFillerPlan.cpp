/*
 * Reads the template's bands and cells into the plan that the row-by-row layout later follows.
 * planBands parses and checks each band's range, finds the single title, master-data and summary
 * bands, gives each group header a level and pairs each footer with a header. It then compiles the
 * cells of every band, master first. Each total found in a cell gets a slot in the three parallel
 * vectors mTotalTableColumn, mTotalSheetColumn and mTotalRowOffset. compileTotals must run after
 * planBands, since it dereferences mMaster and fills in the sheet column and row offset of each
 * slot.
 */
#include "SheetFillerParts.h"
#include "XmlCopy.h"

#include <QRegularExpression>

// The template read once before any row is written: the bands checked and ordered, each template
// cell compiled to what it writes, and each total tied to the master-data cell that feeds it.
namespace xlsx {

namespace {

// The lower-case band name used inside error messages; a value outside the enum gives an empty
// string.
QString bandTypeName(TEXLBandType type)
{
    switch (type) {
    case TEXLBandType::Title:
        return QStringLiteral("title");
    case TEXLBandType::GroupHeader:
        return QStringLiteral("group header");
    case TEXLBandType::MasterData:
        return QStringLiteral("master-data");
    case TEXLBandType::GroupFooter:
        return QStringLiteral("group footer");
    case TEXLBandType::Summary:
        return QStringLiteral("summary");
    }
    return QString();
}

// For example "The title band A1:F3"; planBands drops the first four characters ("The ") to put it
// mid-sentence as "title band A1:F3".
QString describe(const TEXLBand& band)
{
    return QStringLiteral("The %1 band %2").arg(bandTypeName(band.type), band.range);
}

// SUBTOTAL's function numbers.
struct TotalFunction
{
    // Matched against the upper-cased function name written in the template.
    const char* name;
    // Copied into Cell::totalCode; every code here is non-zero, so a totalCode of 0 means no name
    // matched.
    int code;
};
const TotalFunction kTotals[] = {{"SUM", 9},     {"COUNT", 2}, {"COUNTA", 3},
                                 {"AVERAGE", 1}, {"MIN", 5},   {"MAX", 4}};

struct Piece
{
    // True for the text between single braces, false for literal text.
    bool reference = false;
    QString text; // the literal text, or what stands between the braces
};

// "{name}" references with "{{" and "}}" for literal braces; a brace without its partner is text.
std::vector<Piece> splitTemplateText(const QString& text)
{
    std::vector<Piece> pieces;
    QString literal;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Doubled braces are tested before single ones, so "{{x}}" yields the literal "{x}" and
        // not a reference.
        if (c == u'{' && i + 1 < n && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
        } else if (c == u'}' && i + 1 < n && text[i + 1] == u'}') {
            literal += u'}';
            ++i;
        } else if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            const qsizetype nested = text.indexOf(u'{', i + 1);
            // A '{' stays literal when it has no closing brace, when another '{' comes first, or
            // when it is "{}". Example "a{b{c}": the brace at index 1 sees a nested one at 3
            // before the close at 5, so it is literal; the brace at 3 becomes reference "c",
            // giving literal "a{b" and reference "c".
            if (close < 0 || (nested >= 0 && nested < close) || close == i + 1) {
                literal += c;
                continue;
            }
            if (!literal.isEmpty())
                pieces.push_back({false, literal});
            literal.clear();
            // Trimmed, so "{ =Amount }" gives "=Amount".
            pieces.push_back({true, text.mid(i + 1, close - i - 1).trimmed()});
            // The loop's ++i then steps past the closing brace.
            i = close;
        } else {
            literal += c;
        }
    }
    // Empty input gives no pieces at all.
    if (!literal.isEmpty())
        pieces.push_back({false, literal});
    return pieces;
}

} // namespace

void SheetFiller::planBands()
{
    // Later loops store pointers into mBands, so it must not grow once they start.
    mBands.reserve(mBandList.size());
    for (const TEXLBand& b : mBandList) {
        Band band;
        band.band = &b;
        if (!parseRange(b.range, &band.firstColumn, &band.firstRow, &band.lastColumn, &band.lastRow))
            throw TEXLReportError(describe(b) + QStringLiteral(" is not a cell range such as A1:F7"));
        // Two inclusive row spans meet when each starts no later than the other ends, so rows 3-5
        // and 5-8 clash at row 5. Columns are not compared, so bands side by side on the same rows
        // are rejected too.
        for (const Band& other : mBands)
            if (band.firstRow <= other.lastRow && other.firstRow <= band.lastRow)
                throw TEXLReportError(describe(b) + QStringLiteral(" shares template rows with ") +
                                      describe(*other.band).mid(4));
        if (b.type == TEXLBandType::GroupHeader || b.type == TEXLBandType::GroupFooter) {
            // With no table, every group header or footer fails here.
            band.groupColumn = mTable ? mTable->columnIndex(b.groupColumn) : -1;
            if (band.groupColumn < 0)
                throw TEXLReportError(describe(b) +
                                      QStringLiteral(" groups by \"%1\", which the report's rows do not have")
                                          .arg(b.groupColumn));
        }
        mBands.push_back(std::move(band));
    }
    for (const Band& band : mBands) {
        const TEXLBand& b = *band.band;
        switch (b.type) {
        case TEXLBandType::Title:
            if (mTitle)
                throw TEXLReportError(QStringLiteral("The report has more than one title band"));
            mTitle = &band;
            break;
        case TEXLBandType::MasterData:
            if (mMaster)
                throw TEXLReportError(QStringLiteral("The report has more than one master-data band"));
            mMaster = &band;
            break;
        case TEXLBandType::Summary:
            if (mSummary)
                throw TEXLReportError(QStringLiteral("The report has more than one summary band"));
            mSummary = &band;
            break;
        // Headers take levels in the order they stand in mBands; mFooters gets a null entry so
        // both vectors stay indexed by level.
        case TEXLBandType::GroupHeader:
            for (int column : mGroupColumns)
                if (column == band.groupColumn)
                    throw TEXLReportError(
                        describe(b) +
                        QStringLiteral(": the rows are already grouped by \"%1\"").arg(b.groupColumn));
            mGroupColumns.push_back(band.groupColumn);
            mHeaders.push_back(&band);
            mFooters.push_back(nullptr);
            break;
        case TEXLBandType::GroupFooter:
            // Footers are matched in a later pass, once every header's level is known.
            break;
        }
    }
    if (!mMaster)
        throw TEXLReportError(QStringLiteral("The report has no master-data band"));
    for (const Band& band : mBands) {
        if (band.band->type != TEXLBandType::GroupFooter)
            continue;
        bool matched = false;
        // A footer takes the first level with its group column whose footer is still free. Header
        // group columns are unique, so a second footer for the same column finds no free level and
        // throws.
        for (size_t level = 0; level < mGroupColumns.size(); ++level) {
            if (mGroupColumns[level] == band.groupColumn && !mFooters[level]) {
                mFooters[level] = &band;
                matched = true;
                break;
            }
        }
        if (!matched)
            throw TEXLReportError(
                describe(*band.band) +
                QStringLiteral(" has no group header grouped by \"%1\"").arg(band.band->groupColumn));
    }
    // Without a title band both stay 0.
    if (mTitle) {
        mFirstTitleRow = mTitle->firstRow;
        mLastTitleRow = mTitle->lastRow;
    }

    // The master band first: the totals elsewhere refer to its cells.
    std::vector<Band*> order;
    // Master goes to the front so that compiling it cannot depend on totals, and every total slot
    // is created while the other bands compile.
    for (Band& band : mBands)
        if (&band == mMaster)
            order.insert(order.begin(), &band);
        else
            order.push_back(&band);
    for (Band* band : order) {
        // A template row missing from the sheet keeps present false and no cells.
        band->rows.resize(size_t(band->height()));
        for (int off = 0; off < band->height(); ++off) {
            const auto it = mSheet.rows().find(band->firstRow + off);
            if (it == mSheet.rows().end())
                continue;
            Band::Row& row = band->rows[size_t(off)];
            row.present = true;
            row.attributes = it->second.attributes;
            for (const TemplateCell& cell : it->second.cells)
                if (cell.column >= band->firstColumn && cell.column <= band->lastColumn)
                    row.cells.push_back(compileCell(*band, cell, band->firstRow + off));
        }
        // Only merges wholly inside the band are kept, with rows rebased to the band: merge B4:D5
        // in a band over rows 3-7 becomes rows 1 to 2. Merges crossing the band's edge are
        // dropped.
        for (const CellRange& m : mSheet.merges())
            if (m.firstRow >= band->firstRow && m.lastRow <= band->lastRow &&
                m.firstColumn >= band->firstColumn && m.lastColumn <= band->lastColumn)
                band->merges.push_back(
                    {m.firstColumn, m.firstRow - band->firstRow, m.lastColumn, m.lastRow - band->firstRow});
    }
}

SheetFiller::Cell SheetFiller::compileCell(const Band& band, const TemplateCell& source, int templateRow)
{
    Cell cell;
    const QString where = cellAddress(source.column, templateRow);
    cell.column = source.column;
    // One-based within the band: a cell in column 3 of a band starting at column 3 gets 1.
    cell.bandColumn = source.column - band.firstColumn + 1;
    cell.letters = columnLetters(source.column);
    // Style 0 is the SpreadsheetML default, so no attribute is written for it.
    if (!source.style.isEmpty() && source.style != "0")
        cell.style = " s=\"" + source.style + '"';
    cell.styleIndex = source.style.isEmpty() ? 0 : source.style.toInt();
    // A non-text cell with neither formula nor value stays Blank. constant holds the element's
    // tail after the style, e.g. a value 12 with no type gives "><v>12</v></c>".
    if (!source.isText) {
        if (!source.formula.isEmpty()) {
            cell.kind = Cell::Constant;
            cell.constant = (source.type == "str" ? QByteArray(" t=\"str\">") : QByteArray(">")) +
                            source.formula + "</c>";
        } else if (!source.value.isEmpty()) {
            cell.kind = Cell::Constant;
            // Type "n" is the default and is left out.
            if (!source.type.isEmpty() && source.type != "n")
                cell.constant = " t=\"" + source.type + '"';
            cell.constant += "><v>";
            appendPlainText(cell.constant, QString::fromUtf8(source.value));
            cell.constant += "</v></c>";
        }
    } else {
        const std::vector<Piece> pieces = splitTemplateText(source.text);
        bool hasReference = false;
        for (const Piece& p : pieces)
            hasReference = hasReference || p.reference;
        // Text without references becomes a fixed shared string; rich text is added through
        // addRaw. Empty text stays Blank.
        if (!hasReference) {
            if (!source.text.isEmpty()) {
                cell.kind = Cell::Constant;
                const int index =
                    source.rich.isEmpty() ? mStrings.add(source.text) : mStrings.addRaw(source.rich);
                cell.constant = " t=\"s\"><v>";
                appendInteger(cell.constant, index);
                cell.constant += "</v></c>";
            }
        } else {
            // Tried only when the whole cell is one reference: "{= sum( Amount )}" gives the
            // reference "= sum( Amount )", which captures "sum" and "Amount" with the spaces
            // trimmed.
            static const QRegularExpression totalForm(
                QStringLiteral("^=\\s*([A-Za-z]+)\\s*\\(\\s*(.+?)\\s*\\)$"));
            const auto columnOf = [&](const QString& name) {
                const int column = mTable ? mTable->columnIndex(name) : -1;
                if (column < 0)
                    throw TEXLReportError(
                        QStringLiteral("Template cell %1 (%2 band): the report's rows have no column \"%3\"")
                            .arg(where, bandTypeName(band.band->type), name));
                return column;
            };
            const auto namedValue = [&](const QString& name) {
                // Names are looked up lower-cased, matching how TEXLReport::setValue stores its
                // keys; the value is fixed here, when the cell is compiled.
                const auto it = mValues.constFind(name.toLower());
                if (it == mValues.constEnd())
                    throw TEXLReportError(
                        QStringLiteral("Template cell %1 (%2 band): the report has no value named \"%3\"")
                            .arg(where, bandTypeName(band.band->type), name));
                return it.value().second;
            };
            if (pieces.size() == 1) {
                const QString ref = pieces[0].text;
                const auto m = totalForm.match(ref);
                if (m.hasMatch()) {
                    const QString function = m.captured(1).toUpper();
                    for (const TotalFunction& f : kTotals)
                        if (function == QLatin1String(f.name))
                            cell.totalCode = f.code;
                    // Anything shaped like a call is taken as a total, so "{=FOO(x)}" throws here
                    // instead of being read as a column.
                    if (!cell.totalCode)
                        throw TEXLReportError(
                            QStringLiteral("Template cell %1: \"%2\" is not a total (use SUM, COUNT, "
                                           "COUNTA, AVERAGE, MIN or MAX)")
                                .arg(where, function));
                    if (band.band->type == TEXLBandType::MasterData)
                        throw TEXLReportError(
                            QStringLiteral("Template cell %1: a total cannot stand in the master-data band")
                                .arg(where));
                    cell.kind = Cell::Total;
                    cell.tableColumn = columnOf(m.captured(2));
                    // Totals over the same table column share one slot, so SUM(Amount) in a footer
                    // and MAX(Amount) in the summary both use the same slot. The sheet column and
                    // row offset are zero placeholders until compileTotals sets them.
                    for (size_t slot = 0; slot < mTotalTableColumn.size(); ++slot)
                        if (mTotalTableColumn[slot] == cell.tableColumn)
                            cell.totalSlot = int(slot);
                    if (cell.totalSlot < 0) {
                        cell.totalSlot = int(mTotalTableColumn.size());
                        mTotalTableColumn.push_back(cell.tableColumn);
                        mTotalSheetColumn.push_back(0);
                        mTotalRowOffset.push_back(0);
                    }
                } else if (ref.startsWith(u'=')) {
                    cell.kind = Cell::Column;
                    cell.tableColumn = columnOf(ref.mid(1).trimmed());
                } else {
                    cell.kind = Cell::Named;
                    cell.named = namedValue(ref);
                }
            } else {
                // Several pieces form a Text cell: literal text and named values both become (-1,
                // text), and column references become (column, empty). A reference such as
                // "=SUM(Amount)" here is looked up as a column named "SUM(Amount)".
                cell.kind = Cell::Text;
                for (const Piece& p : pieces) {
                    if (!p.reference)
                        cell.pieces.emplace_back(-1, p.text);
                    else if (p.text.startsWith(u'='))
                        cell.pieces.emplace_back(columnOf(p.text.mid(1).trimmed()), QString());
                    else
                        cell.pieces.emplace_back(-1, namedValue(p.text));
                }
            }
        }
    }
    return cell;
}

void SheetFiller::compileTotals()
{
    // The index recovered from mMaster gives mutable access to the master band.
    Band& master = mBands[size_t(mMaster - mBands.data())];
    for (size_t slot = 0; slot < mTotalTableColumn.size(); ++slot) {
        bool found = false;
        // Rows are searched top to bottom and cells left to right; only the first cell showing the
        // column feeds the slot, and later ones do not.
        for (size_t off = 0; off < master.rows.size() && !found; ++off) {
            for (Cell& c : master.rows[off].cells) {
                if (c.kind == Cell::Column && c.tableColumn == mTotalTableColumn[slot]) {
                    c.feedsSlot = int(slot);
                    mTotalSheetColumn[slot] = c.column;
                    mTotalRowOffset[slot] = int(off);
                    found = true;
                    break;
                }
            }
        }
        // A slot exists only after columnOf succeeded, which needs mTable, so mTable is not null
        // here.
        if (!found)
            throw TEXLReportError(
                QStringLiteral("A total of \"%1\" needs a cell of the master-data band that shows {=%1}")
                    .arg(mTable->columnName(mTotalTableColumn[slot])));
    }
}

} // namespace xlsx
