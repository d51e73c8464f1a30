/*
 * Pure helpers for the report window: mapping filter choices and flags to shown values, picking
 * the default period, formatting moments and messages, and building a report's file name and a
 * free path in the reports folder.
 */
#include "ReportRules.h"

#include "AppFolder.h"
#include "Catalogue.h"
#include "DateRangeSelector.h"
#include "TComBaseForm.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace reports {

int loginStateFilter(int choice)
{
    // Choice 1 gives 4 and choice 2 gives 2. Choice 0, and any other value, gives -1.
    switch (choice) {
    case 1:
        return 4;
    case 2:
        return 2;
    default:
        return -1;
    }
}

QVariant activeLoginText(const QVariant& value)
{
    if (value.isNull())
        return value;
    bool ok = false;
    const qlonglong flag = value.toLongLong(&ok);
    // Any value that converts to the integer 1 or 0 is replaced, strings such as "1" included. A
    // null value or one that does not convert is returned as it came.
    if (ok && flag == 1)
        return lang::tr(u"rstrYes");
    if (ok && flag == 0)
        return lang::tr(u"rstrNo");
    return value;
}

std::pair<QDateTime, QDateTime> defaultPeriod(const QDate& today)
{
    // Stepping back one month from today lands in the previous month even near a month's end. The
    // whole of that month is then taken.
    return DateRangeSelector::wholeUnit(today.addMonths(-1), DateRangeSelector::Month);
}

QString reportMomentText(const QDateTime& moment, const QLocale& locale)
{
    return locale.toString(moment,
                           TComBaseForm::localeEditorFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"), locale));
}

// For two titles A and B this gives the pair of lines for A, then CR LF, then the pair for B. An
// empty list gives an empty string.
QString noDataText(const QStringList& titles)
{
    QStringList lines;
    for (const QString& title : titles)
        lines.append(lang::tr(u"rstrNoDataFound") + QStringLiteral(":\r\n\t") + title);
    return lines.join(QStringLiteral("\r\n"));
}

QString notOpenedText(const QString& path)
{
    return lang::tr(u"tevstrReportNotOpened").arg(QDir::toNativeSeparators(path));
}

QString reportFileName(const QString& title, const QDateTime& moment)
{
    QString name;
    // For example, "  Q1/Q2   sales " is simplified to "Q1/Q2 sales" and becomes "Q1_Q2 sales".
    // Control characters become "_" as well.
    for (QChar c : title.simplified()) {
        const bool bad = c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += bad ? QLatin1Char('_') : c;
    }
    // Long titles would make unwieldy names; the moment keeps them apart.
    name = name.left(80).trimmed();
    // Leading dots are stripped after the cut. A title made only of dots or bad spacing falls back
    // to "report".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("report");
    return name + QLatin1Char(' ') + moment.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
           QStringLiteral(".xlsx");
}

QString newReportPath(const QString& folder, const QString& title, const QDateTime& moment)
{
    QDir().mkpath(folder);
    const QString name = reportFileName(title, moment);
    // chopped(5) removes ".xlsx", so the second copy is written as "stem (2).xlsx".
    const QString stem = name.chopped(5);
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
    return path;
}

QString reportsFolder()
{
    const QString overridden = qEnvironmentVariable("TEV_REPORTS_DIR");
    // A non-empty override wins and is returned as it is. Without a documents location the home
    // folder is used instead.
    if (!overridden.isEmpty())
        return overridden;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("TEV reports"));
}

QString reportTemplatePath()
{
    const QString folder = lang::fileInFolder(lang::applicationFolder(), QStringLiteral("ReportTemplates"));
    return lang::fileInFolder(folder, QStringLiteral("TEVReports.xlsx"));
}

} // namespace reports
