/*
 * Parses one worksheet part of an xlsx template into a row map, merged ranges and column widths,
 * and later builds the result sheet around new cell and merge XML. The constructor streams the XML
 * once. The root start tag and the kept elements that belong before sheetData go into a head
 * buffer. Kept elements that belong after it go into a tail list, each tagged with its position in
 * kElementOrder. sheetData becomes TemplateRow records and mergeCells becomes CellRange records,
 * while other children are skipped. assemble then joins head, new sheetData, tail and new merges
 * in schema order and closes the root. Shared strings must be loaded before construction, because
 * cells of type s are resolved against them at once.
 */
#include "TemplateSheet.h"

#include "TEXLReportError.h"
#include "XlsxText.h"
#include "XmlCopy.h"

#include <QHash>
#include <memory>

namespace xlsx {

namespace {

// Children of <worksheet> in the order the schema requires them.
const char* const kElementOrder[] = {"sheetPr",
                                     "dimension",
                                     "sheetViews",
                                     "sheetFormatPr",
                                     "cols",
                                     "sheetData",
                                     "sheetCalcPr",
                                     "sheetProtection",
                                     "protectedRanges",
                                     "scenarios",
                                     "autoFilter",
                                     "sortState",
                                     "dataConsolidate",
                                     "customSheetViews",
                                     "mergeCells",
                                     "phoneticPr",
                                     "conditionalFormatting",
                                     "dataValidations",
                                     "hyperlinks",
                                     "printOptions",
                                     "pageMargins",
                                     "pageSetup",
                                     "headerFooter",
                                     "rowBreaks",
                                     "colBreaks",
                                     "customProperties",
                                     "cellWatches",
                                     "ignoredErrors",
                                     "smartTags",
                                     "drawing",
                                     "legacyDrawing",
                                     "legacyDrawingHF",
                                     "drawingHF",
                                     "picture",
                                     "oleObjects",
                                     "controls",
                                     "webPublishItems",
                                     "tableParts",
                                     "extLst"};
// Index of sheetData in kElementOrder. A kept element with a smaller index, such as cols at 4,
// belongs before the cells and goes into the head.
constexpr int kSheetDataPosition = 5;
// Index of mergeCells in kElementOrder. assemble writes the new merges before the first tail
// element whose index is greater, such as phoneticPr at 15 or pageMargins at 20.
constexpr int kMergeCellsPosition = 14;

// Elements that stay valid however the rows move.
bool isKept(QStringView name)
{
    static const char* const kept[] = {"sheetPr",     "sheetViews",      "sheetFormatPr", "cols",
                                       "sheetCalcPr", "sheetProtection", "phoneticPr",    "printOptions",
                                       "pageMargins", "pageSetup",       "headerFooter"};
    for (const char* k : kept)
        if (name == QLatin1String(k))
            return true;
    return false;
}

// Linear search over the 39 names, returning -1 for a name outside the list; every name in
// isKept's list is found here.
int orderOf(QStringView name)
{
    for (int i = 0; i < int(std::size(kElementOrder)); ++i)
        if (name == QLatin1String(kElementOrder[i]))
            return i;
    return -1;
}

// The relationship ids (r:id) point into the sheet's relationships, which the result does not keep.
bool isRelationshipId(QStringView qualifiedName)
{
    // Matches any prefixed attribute whose local part is id, such as r:id on pageSetup; an
    // unprefixed id does not match.
    return qualifiedName.contains(u':') && localName(qualifiedName) == u"id";
}

} // namespace

TemplateSheet::TemplateSheet(const QByteArray& xml, const std::vector<TemplateString>& sharedStrings,
                             const QString& partName)
    : mPartName(partName)
{
    std::unique_ptr<QXmlStreamReader> reader(newReader(xml));
    bool rootSeen = false;
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen) {
            rootSeen = true;
            // Children are compared below by qualified name without a prefix, so a prefixed root
            // such as x:worksheet would make every child fail to match and is refused instead.
            if (reader->qualifiedName().contains(u':'))
                throw TEXLReportError(
                    QStringLiteral(
                        "The sheet \"%1\" of the template writes its elements with a namespace prefix, "
                        "which is not supported; save the template again with a spreadsheet program")
                        .arg(partName));
            // Kept for the closing tag that assemble writes, because the head holds only the
            // root's start tag.
            mRootName = reader->qualifiedName().toUtf8();
            appendStartTag(mHead, *reader);
            continue;
        }
        const QStringView name = reader->qualifiedName();
        const int order = orderOf(name);
        if (name == u"sheetData") {
            readSheetData(*reader, sharedStrings);
        } else if (name == u"mergeCells") {
            // readNextStartElement returns false at </mergeCells>, ending the loop. Each mergeCell
            // is skipped to its end so the next call reaches its sibling, and a ref that does not
            // parse drops that merge silently.
            while (reader->readNextStartElement()) {
                int c0, r0, c1, r1;
                if (reader->qualifiedName() == u"mergeCell" &&
                    parseRange(reader->attributes().value(QLatin1String("ref")), &c0, &r0, &c1, &r1))
                    mMerges.push_back({c0, r0, c1, r1});
                reader->skipCurrentElement();
            }
        } else if (isKept(name)) {
            // A default is taken only when its attribute parses to a positive number, so a missing
            // value, 0 or text keeps 15 points and 8.43 characters.
            if (name == u"sheetFormatPr") {
                bool ok = false;
                const double height =
                    reader->attributes().value(QLatin1String("defaultRowHeight")).toDouble(&ok);
                if (ok && height > 0)
                    mDefaultRowHeight = height;
                const double width =
                    reader->attributes().value(QLatin1String("defaultColWidth")).toDouble(&ok);
                if (ok && width > 0)
                    mDefaultColumnWidth = width;
            }
            QByteArray element;
            copyElement(*reader, element, isRelationshipId);
            // The widths are read back from the copied bytes, so they match exactly what goes into
            // the output.
            if (name == u"cols")
                readColumnWidths(element);
            // Example: sheetViews (2) is appended to the head after the root tag, while
            // pageMargins (20) goes to the tail with 20 kept for placing the merges. The tail
            // keeps the order in which the elements appear.
            if (order < kSheetDataPosition)
                mHead.append(element);
            else
                mTail.emplace_back(order, element);
        } else {
            reader->skipCurrentElement();
        }
    }
    // A reader error ends the loop through atEnd; the reported line is where the reader stopped.
    if (reader->hasError())
        throw TEXLReportError(QStringLiteral("The sheet \"%1\" of the template cannot be read: %2 (line %3)")
                                  .arg(partName, reader->errorString())
                                  .arg(reader->lineNumber()));
    // Reached when the XML held no element at all, so there is no root name to close the result
    // with.
    if (!rootSeen)
        throw TEXLReportError(QStringLiteral("The sheet \"%1\" of the template is empty").arg(partName));
}

// Scans ranges in the order the col elements appeared, and the first range that holds the column
// wins. Example: col min=2 max=4 width=12 gives 12 for columns 2 to 4, a hidden range gives 0, and
// a column outside every range gets the sheetFormatPr default or 8.43.
double TemplateSheet::columnWidth(int column) const
{
    for (const ColumnWidth& c : mColumnWidths)
        if (column >= c.first && column <= c.last)
            return c.width;
    return mDefaultColumnWidth;
}

// A col without a parsable width is skipped, so its columns fall back to the default. hidden
// counts only as "1" or "true", and a min or max that fails to parse becomes 0.
void TemplateSheet::readColumnWidths(const QByteArray& cols)
{
    std::unique_ptr<QXmlStreamReader> reader(newReader(cols));
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement || reader->name() != u"col")
            continue;
        const QXmlStreamAttributes a = reader->attributes();
        bool ok = false;
        double width = a.value(QLatin1String("width")).toDouble(&ok);
        if (!ok)
            continue;
        if (a.value(QLatin1String("hidden")) == u"1" || a.value(QLatin1String("hidden")) == u"true")
            width = 0;
        mColumnWidths.push_back(
            {a.value(QLatin1String("min")).toInt(), a.value(QLatin1String("max")).toInt(), width});
    }
}

// Called with the reader on <sheetData>; it returns after the end tag. A row or cell without r
// takes the next number after the previous one. Example: a row lacking r after row 7 becomes row
// 8, and a cell lacking r after column 3 becomes column 4.
void TemplateSheet::readSheetData(QXmlStreamReader& reader, const std::vector<TemplateString>& sharedStrings)
{
    int lastRow = 0;
    while (reader.readNextStartElement()) {
        if (reader.qualifiedName() != u"row") {
            reader.skipCurrentElement();
            continue;
        }
        TemplateRow row;
        row.row = lastRow + 1;
        // spans is dropped because it gives the template row's column extent. Every other
        // attribute is written back with its value escaped, each with a leading blank, ready to be
        // pasted into a new row tag.
        for (const QXmlStreamAttribute& a : reader.attributes()) {
            if (a.qualifiedName() == u"r") {
                row.row = a.value().toInt();
            } else if (a.qualifiedName() != u"spans") {
                row.attributes.append(' ');
                row.attributes.append(a.qualifiedName().toUtf8());
                row.attributes.append("=\"");
                appendPlainText(row.attributes, a.value(), true);
                row.attributes.append('"');
            }
        }
        lastRow = row.row;
        int lastColumn = 0;
        while (reader.readNextStartElement()) {
            if (reader.qualifiedName() != u"c") {
                reader.skipCurrentElement();
                continue;
            }
            TemplateCell cell;
            cell.column = lastColumn + 1;
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                if (a.qualifiedName() == u"r") {
                    int col, r;
                    // A malformed reference keeps the running column. The row part is ignored
                    // because the row comes from the enclosing element.
                    if (parseCellRef(a.value(), &col, &r))
                        cell.column = col;
                } else if (a.qualifiedName() == u"s") {
                    cell.style = a.value().toUtf8();
                } else if (a.qualifiedName() == u"t") {
                    cell.type = a.value().toUtf8();
                }
            }
            lastColumn = cell.column;
            while (reader.readNextStartElement()) {
                const QStringView name = reader.qualifiedName();
                if (name == u"v") {
                    cell.value = reader.readElementText().toUtf8();
                } else if (name == u"f") {
                    copyElement(reader, cell.formula);
                } else if (name == u"is") {
                    cell.isText = true;
                    // Inline text is read by the same readStringItem used for shared-string items,
                    // so both kinds end in the same text and rich form.
                    cell.text = readStringItem(reader, &cell.rich);
                } else {
                    reader.skipCurrentElement();
                }
            }
            // For t="s", v must be an index into sharedStrings. Example: with 3 strings, "3", "-1"
            // or "x" all throw, while "2" copies the third string's text and rich XML into the
            // cell.
            if (cell.type == "s") {
                bool ok = false;
                const long long index = cell.value.toLongLong(&ok);
                if (!ok || index < 0 || index >= (long long)sharedStrings.size())
                    throw TEXLReportError(
                        QStringLiteral("The sheet \"%1\" of the template refers to shared string %2, "
                                       "which the workbook does not have")
                            .arg(mPartName, QString::fromUtf8(cell.value)));
                cell.isText = true;
                cell.text = sharedStrings[size_t(index)].text;
                cell.rich = sharedStrings[size_t(index)].rich;
            } else if (cell.type == "inlineStr") {
                cell.isText = true;
            }
            row.cells.push_back(std::move(cell));
        }
        // A second row with the same number replaces the first in the map.
        mRows[row.row] = std::move(row);
    }
}

// The reserve is only a size hint summed from the pieces; append still grows the buffer if it is
// short.
QByteArray TemplateSheet::assemble(const QByteArray& sheetData, const QByteArray& mergeCells) const
{
    qsizetype total = mHead.size() + sheetData.size() + mergeCells.size() + 64;
    for (const auto& [order, element] : mTail)
        total += element.size();
    QByteArray out;
    out.reserve(total);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    // mHead starts with the XML root start tag, so the new sheetData follows the head elements
    // directly.
    out.append(mHead);
    out.append(sheetData);
    bool mergesWritten = false;
    for (const auto& [order, element] : mTail) {
        // Merges go just before the first tail element placed after mergeCells. When none is, the
        // loop never writes them, and they follow the whole tail instead.
        if (!mergesWritten && order > kMergeCellsPosition) {
            out.append(mergeCells);
            mergesWritten = true;
        }
        out.append(element);
    }
    if (!mergesWritten)
        out.append(mergeCells);
    out.append("</");
    out.append(mRootName);
    out.append('>');
    return out;
}

} // namespace xlsx
