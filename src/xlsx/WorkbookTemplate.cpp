/*
 * Reads the package structure of an xlsx template through a zip reader and writes a new package
 * that keeps only one chosen sheet. The constructor finds the workbook part through the package
 * relationships and fixes the shared-strings part name. selectSheet picks the report sheet by
 * name, and stylesXml, sheetXml and sharedStrings hand its data to callers. write asks keptParts
 * for every part reachable through relationships apart from other sheets and the calculation
 * chain. It then emits rewritten content types, workbook and workbook relationships, the new sheet
 * and shared strings, and copies the other kept parts raw. write and sheetXml depend on the index,
 * id and part that selectSheet sets.
 */
#include "WorkbookTemplate.h"

#include "TEXLReportError.h"
#include "XlsxText.h"
#include "XmlCopy.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QRegularExpression>
#include <memory>

namespace xlsx {

namespace {

const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kSharedStringsType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char kSharedStringsContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// Example: "xl/workbook.xml" gives "xl"; a name without a slash gives an empty folder.
QString folderOf(const QString& part)
{
    const auto slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// An empty name stands for the package itself. Example: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and "a.xml" gives "_rels/a.xml.rels".
QString relationshipsPartOf(const QString& part)
{
    if (part.isEmpty())
        return QStringLiteral("_rels/.rels");
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file +
           QStringLiteral(".rels");
}

// A relationship's target as a part name (no leading slash, dots resolved).
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    // Example: from "xl/workbook.xml", "../docProps/app.xml" joins to "xl/../docProps/app.xml" and
    // resolves to "docProps/app.xml", while "/xl/styles.xml" becomes "xl/styles.xml". A ".." with
    // nothing left to remove is dropped.
    QString path = target.startsWith(u'/')
                       ? target.mid(1)
                       : (folderOf(sourcePart).isEmpty() ? target : folderOf(sourcePart) + u'/' + target);
    QStringList out;
    for (const QString& segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (!out.isEmpty())
                out.removeLast();
        } else {
            out.append(segment);
        }
    }
    return out.join(u'/');
}

// The target written relative to the workbook's folder, as spreadsheet programs write it.
QString relativeTarget(const QString& fromPart, const QString& part)
{
    // Example: "xl/sharedStrings.xml" from "xl/workbook.xml" becomes "sharedStrings.xml"; a part
    // outside that folder gets an absolute target starting with a slash.
    const QString folder = folderOf(fromPart);
    if (!folder.isEmpty() && part.startsWith(folder + u'/'))
        return part.mid(folder.size() + 1);
    return u'/' + part;
}

// Picks out the prefixed id attribute, such as r:id, that links a sheet element to the workbook
// relationships.
bool isRelationshipIdName(QStringView qualifiedName)
{
    return qualifiedName.contains(u':') && localName(qualifiedName) == u"id";
}

// Keeps the text after the last slash, so the sharedStrings URI above becomes "sharedStrings".
// With no slash, lastIndexOf gives -1 and the whole string is kept.
QString typeName(QStringView typeUri)
{
    return typeUri.mid(typeUri.lastIndexOf(u'/') + 1).toString();
}

} // namespace

WorkbookTemplate::WorkbookTemplate(const ZipReader& zip, const QString& templateFile)
    : mZip(zip), mTemplateFile(templateFile)
{
    // The empty part name reads the package's own relationships; the first internal officeDocument
    // target is taken as the workbook.
    for (const Relationship& r : readRelationships(QString())) {
        if (r.type == u"officeDocument" && !r.external) {
            mWorkbookPart = r.target;
            break;
        }
    }
    if (mWorkbookPart.isEmpty() || !mZip.contains(mWorkbookPart))
        throw TEXLReportError(
            QStringLiteral("\"%1\" is not an xlsx workbook (it has no workbook part)").arg(templateFile));
    mWorkbookRelationships = readRelationships(mWorkbookPart);
    // If several sharedStrings relationships exist, the last one wins. mHasSharedStrings records
    // whether its part really exists, since sharedStrings() reads nothing otherwise.
    for (const Relationship& r : mWorkbookRelationships) {
        if (r.type == u"sharedStrings") {
            mSharedStringsPart = r.target;
            mHasSharedStrings = mZip.contains(r.target);
        }
    }
    // With no relationship, the name is placed next to the workbook, such as
    // "xl/sharedStrings.xml". This lets write, the relationships writer and the content-types
    // writer add the part.
    if (mSharedStringsPart.isEmpty())
        mSharedStringsPart = resolveTarget(mWorkbookPart, QStringLiteral("sharedStrings.xml"));
}

// A part without a .rels part yields an empty list. Relationship elements are matched by local
// name, so a prefixed package namespace is read too. Internal targets are resolved against
// partName, and external ones are kept as written.
std::vector<WorkbookTemplate::Relationship> WorkbookTemplate::readRelationships(const QString& partName) const
{
    std::vector<Relationship> result;
    const QString relsPart = relationshipsPartOf(partName);
    if (!mZip.contains(relsPart))
        return result;
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(relsPart)));
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement ||
            localName(reader->qualifiedName()) != u"Relationship")
            continue;
        const QXmlStreamAttributes a = reader->attributes();
        Relationship r;
        r.id = a.value(QLatin1String("Id")).toString();
        r.type = typeName(a.value(QLatin1String("Type")));
        r.external = a.value(QLatin1String("TargetMode")) == u"External";
        r.target = r.external ? a.value(QLatin1String("Target")).toString()
                              : resolveTarget(partName, a.value(QLatin1String("Target")).toString());
        result.push_back(r);
    }
    if (reader->hasError())
        throw TEXLReportError(QStringLiteral("The part \"%1\" of \"%2\" cannot be read: %3")
                                  .arg(relsPart, mTemplateFile, reader->errorString()));
    return result;
}

// Names match without regard to case, and mSheetIndex is set only on the first match. index counts
// every sheet element in document order, the same count that localSheetId and workbookXml use. All
// names are gathered for the error message.
void WorkbookTemplate::selectSheet(const QString& name)
{
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(mWorkbookPart)));
    QStringList names;
    int index = 0;
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement || reader->qualifiedName() != u"sheet")
            continue;
        const QString sheetName = reader->attributes().value(QLatin1String("name")).toString();
        names.append(sheetName);
        if (mSheetIndex < 0 && sheetName.compare(name, Qt::CaseInsensitive) == 0) {
            mSheetIndex = index;
            for (const QXmlStreamAttribute& a : reader->attributes())
                if (isRelationshipIdName(a.qualifiedName()))
                    mSheetId = a.value().toString();
        }
        ++index;
    }
    if (mSheetIndex < 0)
        throw TEXLReportError(QStringLiteral("The template \"%1\" has no sheet \"%2\" (its sheets: %3)")
                                  .arg(mTemplateFile, name, names.join(QStringLiteral(", "))));
    // The id found above must belong to a worksheet relationship, so a chartsheet with the
    // requested name fails here.
    for (const Relationship& r : mWorkbookRelationships)
        if (r.id == mSheetId && r.type == u"worksheet")
            mSheetPart = r.target;
    if (mSheetPart.isEmpty() || !mZip.contains(mSheetPart))
        throw TEXLReportError(
            QStringLiteral(
                "The sheet \"%1\" of the template \"%2\" is not a worksheet or its part is missing")
                .arg(name, mTemplateFile));
}

// Returns empty bytes when the workbook has no internal styles part that the zip contains.
QByteArray WorkbookTemplate::stylesXml() const
{
    for (const Relationship& r : mWorkbookRelationships)
        if (r.type == QLatin1String("styles") && !r.external && mZip.contains(r.target))
            return mZip.read(r.target);
    return {};
}

QByteArray WorkbookTemplate::sheetXml() const
{
    return mZip.read(mSheetPart);
}

// Each si becomes one entry in document order, so a cell's shared-string index is its position in
// the result. The result is empty when the part is absent.
std::vector<TemplateString> WorkbookTemplate::sharedStrings() const
{
    std::vector<TemplateString> result;
    if (!mHasSharedStrings)
        return result;
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(mSharedStringsPart)));
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement || reader->qualifiedName() != u"si")
            continue;
        TemplateString s;
        s.text = readStringItem(*reader, &s.rich);
        result.push_back(std::move(s));
    }
    if (reader->hasError())
        throw TEXLReportError(QStringLiteral("The shared strings of \"%1\" cannot be read: %2")
                                  .arg(mTemplateFile, reader->errorString()));
    return result;
}

QSet<QString> WorkbookTemplate::keptParts() const
{
    // Everything reachable through relationships, except the other sheets, the calculation chain
    // (it lists cells of the template) and what only the report sheet's own relationships reach.
    QSet<QString> kept{QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                       relationshipsPartOf(mWorkbookPart), mSheetPart, mSharedStringsPart};
    QStringList queue;
    for (const Relationship& r : readRelationships(QString()))
        if (!r.external)
            queue.append(r.target);
    // Breadth-first walk over internal targets, starting from the package relationships.
    while (!queue.isEmpty()) {
        const QString part = queue.takeFirst();
        if (kept.contains(part) && part != mWorkbookPart)
            continue;
        // Targets missing from the zip are ignored, so a dangling relationship neither fails nor
        // adds a name.
        if (!mZip.contains(part))
            continue;
        kept.insert(part);
        // From the workbook, relationships to sheets of any kind, calcChain and sharedStrings are
        // not followed; the report sheet and shared strings are already in the set. The workbook's
        // .rels is seeded, so it is not inserted here.
        if (part == mWorkbookPart) {
            for (const Relationship& r : mWorkbookRelationships) {
                if (r.external || r.type == u"worksheet" || r.type == u"chartsheet" ||
                    r.type == u"dialogsheet" || r.type == u"macrosheet" || r.type == u"calcChain" ||
                    r.type == u"sharedStrings")
                    continue;
                queue.append(r.target);
            }
            continue;
        }
        const QString rels = relationshipsPartOf(part);
        if (!mZip.contains(rels))
            continue;
        // A part's .rels part is kept whenever it exists, and its internal targets are queued.
        kept.insert(rels);
        for (const Relationship& r : readRelationships(part))
            if (!r.external)
                queue.append(r.target);
    }
    return kept;
}

// Streams the workbook XML back out event by event, rewriting only sheet, workbookView and
// definedNames. Every other element is re-emitted as a start tag, and its closing comes from the
// EndElement case, so nesting is kept.
QByteArray WorkbookTemplate::workbookXml(int firstTitleRow, int lastTitleRow) const
{
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(mWorkbookPart)));
    QByteArray out(kXmlDeclaration);
    int sheetIndex = 0;
    // Matches whole-row spans such as $1:$3 in a print-titles formula.
    static const QRegularExpression rowSpan(QStringLiteral("\\$(\\d+):\\$(\\d+)"));
    while (!reader->atEnd()) {
        switch (reader->readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader->qualifiedName();
            if (name == u"sheet") {
                // Counts sheet elements in the same order as selectSheet, so only the report sheet
                // is copied.
                if (sheetIndex++ == mSheetIndex)
                    copyElement(*reader, out);
                else
                    reader->skipCurrentElement();
            } else if (name == u"workbookView") {
                // The predicate matches activeTab and firstSheet, attributes that hold indexes
                // into the template's list of sheets.
                copyElement(*reader, out, [](QStringView attribute) {
                    return attribute == u"activeTab" || attribute == u"firstSheet";
                });
            } else if (name == u"definedNames") {
                // Only the report sheet's print titles survive, moved with the title band; every other
                // name refers to cells of the template or to sheets that are gone.
                QByteArray names;
                while (reader->readNextStartElement()) {
                    const QXmlStreamAttributes a = reader->attributes();
                    const bool isTitles =
                        a.value(QLatin1String("name"))
                            .compare(QLatin1String("_xlnm.Print_Titles"), Qt::CaseInsensitive) == 0;
                    // toInt gives 0 for a missing attribute; hasAttribute keeps a workbook-wide
                    // name from passing as sheet 0.
                    const bool ofSheet = a.value(QLatin1String("localSheetId")).toInt() == mSheetIndex &&
                                         a.hasAttribute(QLatin1String("localSheetId"));
                    // The text is read before any continue, so the reader moves past each
                    // definedName whether it is kept or not.
                    QString text = reader->readElementText(QXmlStreamReader::IncludeChildElements);
                    // firstTitleRow of 0 or less means no title band, and then no print titles are
                    // written.
                    if (!isTitles || !ofSheet || firstTitleRow <= 0)
                        continue;
                    bool fits = true;
                    QString moved;
                    qsizetype last = 0;
                    // Example: with firstTitleRow 4 and lastTitleRow 6, "Sheet!$4:$5" becomes
                    // "Sheet!$1:$2" and fits. "Sheet!$3:$5" starts before the band, so the whole
                    // name is dropped. Text between matches, such as the sheet name, is copied
                    // unchanged.
                    for (auto it = rowSpan.globalMatch(text); it.hasNext();) {
                        const auto m = it.next();
                        const int from = m.captured(1).toInt();
                        const int to = m.captured(2).toInt();
                        fits = fits && from >= firstTitleRow && to <= lastTitleRow;
                        moved += text.mid(last, m.capturedStart() - last);
                        moved += QStringLiteral("$%1:$%2")
                                     .arg(from - firstTitleRow + 1)
                                     .arg(to - firstTitleRow + 1);
                        last = m.capturedEnd();
                    }
                    moved += text.mid(last);
                    if (!fits)
                        continue;
                    // localSheetId is 0 because the report sheet is the only sheet in the result.
                    names.append("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">");
                    appendPlainText(names, moved);
                    names.append("</definedName>");
                }
                // Without a surviving title, no definedNames element is written at all.
                if (!names.isEmpty()) {
                    out.append("<definedNames>");
                    out.append(names);
                    out.append("</definedNames>");
                }
            } else {
                appendStartTag(out, *reader);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            appendEndTag(out, reader->qualifiedName());
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only text is dropped; other text is escaped as it is appended.
            if (!reader->isWhitespace())
                appendPlainText(out, reader->text());
            break;
        default:
            break;
        }
    }
    if (reader->hasError())
        throw TEXLReportError(QStringLiteral("The workbook part of \"%1\" cannot be read: %2")
                                  .arg(mTemplateFile, reader->errorString()));
    return out;
}

// Copies each workbook relationship attribute by attribute, dropping other sheets and calcChain.
// The report sheet's relationship keeps its Id, so the copied sheet element's r:id still resolves.
QByteArray WorkbookTemplate::workbookRelationshipsXml() const
{
    QByteArray out(kXmlDeclaration);
    out.append("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(relationshipsPartOf(mWorkbookPart))));
    QSet<QString> ids;
    bool hasSharedStrings = false;
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement ||
            localName(reader->qualifiedName()) != u"Relationship")
            continue;
        const QXmlStreamAttributes a = reader->attributes();
        const QString type = typeName(a.value(QLatin1String("Type")));
        const QString id = a.value(QLatin1String("Id")).toString();
        // Every Id is collected, including those of dropped relationships, so a new id never
        // repeats one.
        ids.insert(id);
        const bool otherSheet = (type == u"worksheet" || type == u"chartsheet" || type == u"dialogsheet" ||
                                 type == u"macrosheet") &&
                                id != mSheetId;
        if (otherSheet || type == u"calcChain")
            continue;
        hasSharedStrings = hasSharedStrings || type == u"sharedStrings";
        out.append("<Relationship");
        for (const QXmlStreamAttribute& attribute : a) {
            out.append(' ');
            out.append(attribute.qualifiedName().toUtf8());
            out.append("=\"");
            appendPlainText(out, attribute.value(), true);
            out.append('"');
        }
        out.append("/>");
    }
    // Adds a sharedStrings relationship when the template had none. Example: if rIdSharedStrings
    // is taken, rIdSharedStrings1 is tried, then rIdSharedStrings11.
    if (!hasSharedStrings) {
        QString id = QStringLiteral("rIdSharedStrings");
        while (ids.contains(id))
            id += u'1';
        out.append("<Relationship Id=\"" + id.toUtf8() + "\" Type=\"" + kSharedStringsType + "\" Target=\"");
        appendPlainText(out, relativeTarget(mWorkbookPart, mSharedStringsPart), true);
        out.append("\"/>");
    }
    out.append("</Relationships>");
    return out;
}

// Default elements are copied as they are. An Override is kept only for a part in the set; its
// PartName loses the leading slash for the lookup, so "/xl/styles.xml" is looked up as
// "xl/styles.xml".
QByteArray WorkbookTemplate::contentTypesXml(const QSet<QString>& parts) const
{
    QByteArray out(kXmlDeclaration);
    out.append("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
    std::unique_ptr<QXmlStreamReader> reader(newReader(mZip.read(QStringLiteral("[Content_Types].xml"))));
    bool sharedStringsDeclared = false;
    QByteArray overrides;
    while (!reader->atEnd()) {
        if (reader->readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = localName(reader->qualifiedName());
        if (name == u"Default") {
            appendStartTag(out, *reader, {}, true);
        } else if (name == u"Override") {
            const QString part = reader->attributes().value(QLatin1String("PartName")).toString().mid(1);
            if (!parts.contains(part))
                continue;
            sharedStringsDeclared = sharedStringsDeclared || part == mSharedStringsPart;
            appendStartTag(overrides, *reader, {}, true);
        }
    }
    if (reader->hasError())
        throw TEXLReportError(QStringLiteral("The content types of \"%1\" cannot be read: %2")
                                  .arg(mTemplateFile, reader->errorString()));
    // Overrides are gathered separately, so they all follow the Default elements.
    out.append(overrides);
    // An override is added for the shared-strings part when the template declared none, matching
    // the part that write always adds.
    if (!sharedStringsDeclared) {
        out.append("<Override PartName=\"/");
        appendPlainText(out, mSharedStringsPart, true);
        out.append("\" ContentType=\"");
        out.append(kSharedStringsContentType);
        out.append("\"/>");
    }
    out.append("</Types>");
    return out;
}

void WorkbookTemplate::write(ZipWriter& out, const QByteArray& sheetXml, const QByteArray& sharedStringsXml,
                             int firstTitleRow, int lastTitleRow) const
{
    // Content types are written first, then kept entries in the template zip's order, then the
    // shared strings. Names in the set that the zip lacks are never written, apart from the shared
    // strings.
    const QSet<QString> parts = keptParts();
    const QString contentTypes = QStringLiteral("[Content_Types].xml");
    const QString workbookRels = relationshipsPartOf(mWorkbookPart);
    out.add(contentTypes, contentTypesXml(parts));
    for (const QString& name : mZip.names()) {
        // The shared-strings part is skipped here so it is written exactly once, from
        // sharedStringsXml, whether or not the template had one.
        if (!parts.contains(name) || name == contentTypes || name == mSharedStringsPart)
            continue;
        if (name == mWorkbookPart)
            out.add(name, workbookXml(firstTitleRow, lastTitleRow));
        else if (name == workbookRels)
            out.add(name, workbookRelationshipsXml());
        else if (name == mSheetPart)
            out.add(name, sheetXml, 1);
        else
            out.copyRaw(mZip, name);
    }
    out.add(mSharedStringsPart, sharedStringsXml, 1);
}

} // namespace xlsx
