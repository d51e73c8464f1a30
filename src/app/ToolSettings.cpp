/*
 * Works out the language a command-line tool speaks and the scheme it works on, reading both from
 * the console's connection settings file in the application folder. applyToolLanguage first takes
 * any --lang option out of the argument list. It then always finds the language files and applies
 * the saved interface language, and only after that switches to the requested one, so an unknown
 * name is reported in the saved language. languageNamed searches the translator's language
 * records, so FindLanguages must already have run.
 */
#include "ToolSettings.h"

#include "AppFolder.h"
#include "Catalogue.h"
#include "ConnectionSettings.h"
#include "IniFile.h"
#include "TTranslator.h"

#include <QFileInfo>

namespace {

constexpr int kRussian = 25;

QString settingsPath()
{
    // The file is read afresh on each call, so both functions see whatever the console last saved.
    return lang::applicationFile(QString::fromLatin1(ConnectionSettings::kFileName));
}

// The language id that L names among the language files found, or -1.
int languageNamed(const QString& name)
{
    bool number = false;
    const int id = name.toInt(&number);
    // Russian answers before the records are searched, by id 25 or by "ru"/"rus", so it is
    // accepted even when no language file for it was found.
    if (number && id == kRussian)
        return id;
    if (name.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("rus"), Qt::CaseInsensitive) == 0)
        return kRussian;
    for (const lang::TLangRecord& record : lang::TTranslator::instance().languages()) {
        // The part of the base name after the first underscore, e.g. "DEDAdize_eng.ini" gives base
        // name "DEDAdize_eng" and suffix "eng".
        const QString suffix = QFileInfo(record.fileName).completeBaseName().section(QLatin1Char('_'), 1);
        // Records are tried in order and the first match wins; a number such as "9" can also match
        // a suffix or TITLE name below.
        if (number && record.languageId == id)
            return id;
        if (suffix.compare(name, Qt::CaseInsensitive) == 0 ||
            record.languageName.compare(name, Qt::CaseInsensitive) == 0)
            return record.languageId;
    }
    return -1;
}

} // namespace

QString applyToolLanguage(QStringList& args)
{
    QString wanted;
    bool given = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lang")) {
            given = true;
            wanted = args.value(i + 1);
            // Removes the flag and its value, or only the flag when it is last; in that case
            // value() gives an empty string and the call ends in the unknown-language error.
            args.remove(i, i + 1 < args.size() ? 2 : 1);
            // Only the first --lang is taken; any later one stays in args for the tool's own
            // parser.
            break;
        }
        if (args[i].startsWith(QLatin1String("--lang="))) {
            given = true;
            // Skips the seven characters of "--lang=", so "--lang=" alone leaves an empty name.
            wanted = args[i].mid(7);
            args.remove(i);
            break;
        }
    }
    lang::TTranslator& translator = lang::TTranslator::instance();
    translator.FindLanguages(QStringLiteral("DEDAdize"));
    lang::IniFile ini(settingsPath());
    // The saved language is set before the request is checked, so the error text from tr below is
    // already in the console's language.
    translator.SetLanguage(ConnectionSettings(ini).languageId());
    if (!given)
        return {};
    // An empty name gives -1 without searching, and so the error.
    const int id = wanted.isEmpty() ? -1 : languageNamed(wanted);
    if (id < 0)
        return lang::tr(u"tevstrToolUnknownLanguage").arg(wanted);
    translator.SetLanguage(id);
    return {};
}

QString savedActiveScheme()
{
    lang::IniFile ini(settingsPath());
    const QString flagged = ConnectionSettings(ini).flaggedScheme();
    return flagged.isEmpty() ? QString::fromLatin1(ConnectionSettings::kDefaultScheme) : flagged;
}
