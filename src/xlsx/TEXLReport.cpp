/*
 * Keeps a report's settings: named values found case-insensitively, and bands kept in order of
 * their type. build runs the optional before-build callback, checks the template and output paths,
 * reads the chosen sheet from the template archive and fills it with SheetFiller. It then writes
 * the workbook to a temporary file in the output folder and renames that over the output path. On
 * any failure the temporary file is removed, and the output path is only replaced by the final
 * rename.
 */
#include "TEXLReport.h"

#include "RowHeights.h"
#include "SharedStrings.h"
#include "SheetFiller.h"
#include "TemplateSheet.h"
#include "WorkbookTemplate.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace xlsx {

TEXLReport::TEXLReport() = default;

void TEXLReport::setValue(const QString& name, const QString& value)
{
    // The key is lower-cased while the name as given is kept in the pair's first member.
    mValues.insert(name.toLower(), qMakePair(name, value));
}

QString TEXLReport::value(const QString& name) const
{
    // An unknown name gives an empty string.
    return mValues.value(name.toLower()).second;
}

bool TEXLReport::hasValue(const QString& name) const
{
    return mValues.contains(name.toLower());
}

int TEXLReport::addBand(TEXLBandType type, const QString& range, const QString& groupColumn)
{
    // upper_bound keeps mBands sorted by the type's integer value and places a new band after
    // those already of the same type; the returned index is where it landed.
    const auto at = std::upper_bound(mBands.begin(), mBands.end(), type,
                                     [](TEXLBandType t, const TEXLBand& b) { return int(t) < int(b.type); });
    const auto inserted = mBands.insert(at, TEXLBand{type, range, groupColumn});
    return int(inserted - mBands.begin());
}

void TEXLReport::removeBand(int index)
{
    if (index < 0 || index >= bandCount())
        throw TEXLReportError(QStringLiteral("There is no band at position %1 (the report has %2)")
                                  .arg(index)
                                  .arg(bandCount()));
    mBands.erase(mBands.begin() + index);
}

namespace {

// A name in the result's folder that nothing else uses, for writing before the rename.
QString temporaryNameFor(const QString& outputPath)
{
    const QFileInfo info(outputPath);
    for (;;) {
        // A dot-prefixed name made from the file name and eight hex digits of a random number; the
        // loop draws again until no such file exists.
        const QString name =
            info.dir().filePath(QStringLiteral(".%1.%2.tmp")
                                    .arg(info.fileName())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

void TEXLReport::build(const QString& outputPath)
{
    // Runs before the checks, so the callback can still set the template or other settings.
    if (mBeforeBuild)
        mBeforeBuild(*this);
    if (mTemplateFile.isEmpty())
        throw TEXLReportError(QStringLiteral("The report has no template file"));
    if (!QFileInfo::exists(mTemplateFile))
        throw TEXLReportError(QStringLiteral("The template \"%1\" does not exist").arg(mTemplateFile));
    if (outputPath.isEmpty())
        throw TEXLReportError(QStringLiteral("The report has no file to be written to"));

    ZipReader zip(mTemplateFile);
    WorkbookTemplate workbook(zip, mTemplateFile);
    workbook.selectSheet(mSheetName);
    const TemplateSheet sheet(workbook.sheetXml(), workbook.sharedStrings(), workbook.sheetPart());

    SharedStrings strings;
    const RowHeights heights(workbook.stylesXml());
    SheetFiller filler(sheet, mBands, mTable, mValues, mCellValue, strings, heights);
    filler.fill();
    const QByteArray sheetXml = sheet.assemble(filler.sheetData(), filler.mergeCells());

    // Kept in the output's folder so the rename below stays within one file system.
    const QString temporary = temporaryNameFor(outputPath);
    try {
        ZipWriter out(temporary);
        workbook.write(out, sheetXml, strings.xml(), filler.firstTitleRow(), filler.lastTitleRow());
        out.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // rename() replaces an existing report in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(outputPath).constData()) !=
        0) {
        // errno is read before QFile::remove, which could change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throw TEXLReportError(QStringLiteral("Cannot write the report \"%1\": %2").arg(outputPath, reason));
    }
}

} // namespace xlsx
