/*
 * Keeps the process-wide language choice and pushes translated texts into the catalogue.
 * FindLanguages lists the prefix_*.ini files in the application folder whose TITLE section holds a
 * key, recording each file's name, display name and id. SetLanguage then picks a file by id, and
 * ApplyCatalogue replaces every catalogue and project text with its WORDS entry, or with its
 * default when the file lacks the key or no file is chosen. SetLanguage only searches mLanguages,
 * so FindLanguages must run first.
 */
#include "TTranslator.h"

#include "AppFolder.h"
#include "Catalogue.h"

#include <QDir>
#include <QFileInfo>

namespace lang {

TTranslator::TTranslator() = default;
TTranslator::~TTranslator() = default;

TTranslator& TTranslator::instance()
{
    static TTranslator translator;
    return translator;
}

void TTranslator::FindLanguages(const QString& prefix)
{
    mLanguages.clear();
    // Names as the original's file search matches them: letter case ignored, hidden files included.
    // Sorted by name, the order the original's file system lists them in.
    QDir dir(applicationFolder());
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("_*.ini")}, QDir::Files | QDir::Hidden | QDir::System,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const IniFile ini(dir.filePath(name));
        // A file whose TITLE section has no key is not offered as a language.
        if (!ini.sectionExists(QStringLiteral("TITLE")))
            continue;
        TLangRecord record;
        record.fileName = name;
        record.languageName = ini.readString(QStringLiteral("TITLE"), QStringLiteral("rstrLangName"));
        // A missing or non-numeric id reads as 0.
        record.languageId = ini.readInteger(QStringLiteral("TITLE"), QStringLiteral("rstrLangId"), 0);
        mLanguages.append(record);
    }
}

void TTranslator::SetLanguage(int languageId)
{
    QString chosen;
    // Every record is checked, so when two files share an id the later one in name order wins.
    for (const TLangRecord& record : mLanguages) {
        if (record.languageId == languageId)
            chosen = record.fileName;
    }
    const QString path = chosen.isEmpty() ? QString() : applicationFile(chosen);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        mFile = std::make_unique<IniFile>(path);
        mUseDefaults = false;
    } else {
        // The previous IniFile object is kept, but every word now falls back to its default and
        // languageFile() returns an empty path.
        mUseDefaults = true;
    }
    ApplyCatalogue();
}

QString TTranslator::GetWord(const QString& key, const QString& defaultText) const
{
    if (mUseDefaults || !mFile)
        return defaultText;
    return mFile->readString(QStringLiteral("WORDS"), key, defaultText);
}

void TTranslator::ApplyCatalogue()
{
    const int n = catalogueSize();
    for (int i = 0; i < n; ++i)
        setCatalogueText(i, GetWord(catalogueKey(i), catalogueDefault(i)));
    const int own = projectTextsSize();
    for (int i = 0; i < own; ++i)
        setProjectText(i, GetWord(projectTextKey(i), projectTextDefault(i)));
}

QString TTranslator::languageFile() const
{
    return mUseDefaults || !mFile ? QString() : mFile->path();
}

} // namespace lang
