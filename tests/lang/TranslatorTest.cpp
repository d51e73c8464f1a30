/*
 * Drives TTranslator against language files written into a temporary program folder. SetUp points
 * TEV_APP_DIR at a QTemporaryDir, which the last test shows to be the folder the language code
 * searches. Each test writes its files, calls FindLanguages with the "DEDAdize" prefix and then
 * SetLanguage, and reads the results through catalogue lookups, lang::tr and GetWord. Catalogue
 * and project texts are global tables that outlive any TTranslator, so TearDown resets every entry
 * to its default and restores the environment, keeping tests independent of their order.
 */
#include "AppFolder.h"
#include "Catalogue.h"
#include "Cp1251.h"
#include "TTranslator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using lang::TTranslator;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct LangFile
{
    QString name;
    QString text; // lines joined with \n; written in cp1251 with CR LF
};

struct Expect
{
    QString key;
    std::optional<QString> text; // nullopt: the entry's default
    // 0 for the first entry under a key, 1 for the second; only the two shared keys have a second.
    int occurrence = 0;
};

// Language files of a scenario in a program folder of their own (TEV_APP_DIR).
class TranslatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before any file is written outside a temporary folder.
        ASSERT_TRUE(mDir.isValid());
        // qgetenv gives a null array when the variable is unset, which TearDown tells apart from
        // one set to an empty value.
        mSavedAppDir = qgetenv("TEV_APP_DIR");
        qputenv("TEV_APP_DIR", QFile::encodeName(mDir.path()));
    }

    void TearDown() override
    {
        // SetLanguage writes into these global tables, so without this reset one test's
        // translation would leak into the next.
        for (int i = 0; i < lang::catalogueSize(); ++i)
            lang::setCatalogueText(i, lang::catalogueDefault(i));
        for (int i = 0; i < lang::projectTextsSize(); ++i)
            lang::setProjectText(i, lang::projectTextDefault(i));
        if (mSavedAppDir.isNull())
            qunsetenv("TEV_APP_DIR");
        else
            qputenv("TEV_APP_DIR", mSavedAppDir);
    }

    void write(const LangFile& f)
    {
        QFile file(mDir.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = f.text;
        // Every \n becomes \r\n and a final \r\n is appended before encoding to cp1251: "a\nb" is
        // written as the bytes of "a\r\nb\r\n".
        file.write(
            lang::toCp1251(text.replace(QLatin1Char('\n'), QLatin1String("\r\n")) + QLatin1String("\r\n")));
    }

    static QString currentText(const Expect& e) { return lang::catalogueText(e.key, e.occurrence); }
    static QString defaultText(const Expect& e)
    {
        return lang::catalogueDefault(lang::catalogueIndex(e.key, e.occurrence));
    }
    static bool allDefaults()
    {
        for (int i = 0; i < lang::catalogueSize(); ++i) {
            const QString key = lang::catalogueKey(i);
            // The entry at the first index found for its key is occurrence 0, any other is 1; this
            // holds because no key serves more than two entries.
            const int occurrence = lang::catalogueIndex(key, 0) == i ? 0 : 1;
            if (lang::catalogueText(key, occurrence) != lang::catalogueDefault(i))
                return false;
        }
        return true;
    }
    static QStringList listed(const TTranslator& t)
    {
        QStringList out;
        for (const lang::TLangRecord& r : t.languages())
            out << QStringLiteral("%1|%2|%3").arg(r.fileName, r.languageName).arg(r.languageId);
        return out;
    }

    QTemporaryDir mDir;
    QByteArray mSavedAppDir;
};

// The smallest useful language file: a title with id 9 and one translated word.
const QString kEnglish =
    QStringLiteral("[TITLE]\nrstrLangName=English\nrstrLangId=9\n[WORDS]\nrstrCancel=Cancel");

} // namespace

TEST_F(TranslatorTest, FillsTheCatalogueFromTheChosenLanguage)
{
    struct Row
    {
        const char* name;
        QList<LangFile> files;
        QList<int> ids; // SetLanguage calls, in order
        QStringList languages;
        bool defaults; // the defaults are in effect after the last call
        QList<Expect> expect;
    };
    // The listing is in file-name order whatever the write order, and with two files under id 9
    // the one listed later supplies the texts. A TITLE without keys makes no language, while an id
    // that is not a number lists as 0 and is chosen by SetLanguage(0). Values are trimmed,
    // surrounding quotes drop while the blanks inside stay, and backslash sequences stay as
    // written.
    const Row rows[] = {
        {"no language file", {}, {9}, {}, true, {{"rstrOk", "OK"}, {"rstrCancel", "Отмена"}}},
        {"English file with id 9",
         {{"DEDAdize_eng.ini", kEnglish}},
         {9},
         {"DEDAdize_eng.ini|English|9"},
         false,
         {{"rstrCancel", "Cancel"}, {"rstrYes", "Да"}}},
        {"key written in capitals",
         {{"DEDAdize_eng.ini", "[TITLE]\nrstrLangId=9\n[WORDS]\nRSTRCANCEL=Cancel"}},
         {9},
         {"DEDAdize_eng.ini||9"},
         false,
         {{"rstrCancel", "Cancel"}}},
        {"empty value gives an empty text",
         {{"DEDAdize_eng.ini", "[TITLE]\nrstrLangId=9\n[WORDS]\nrstrYes=\nrstrNo=No"}},
         {9},
         {"DEDAdize_eng.ini||9"},
         false,
         {{"rstrYes", ""}, {"rstrNo", "No"}}},
        {"switching back to an id without a file restores the defaults",
         {{"DEDAdize_eng.ini", kEnglish}},
         {9, 25},
         {"DEDAdize_eng.ini|English|9"},
         true,
         {{"rstrCancel", std::nullopt}}},
        {"two files with the same id: the one listed last wins",
         {{"DEDAdize_b.ini", "[TITLE]\nrstrLangName=B\nrstrLangId=9\n[WORDS]\nrstrCancel=from b"},
          {"DEDAdize_a.ini", "[TITLE]\nrstrLangName=A\nrstrLangId=9\n[WORDS]\nrstrCancel=from a"}},
         {9},
         {"DEDAdize_a.ini|A|9", "DEDAdize_b.ini|B|9"},
         false,
         {{"rstrCancel", "from b"}}},
        {"file without TITLE is no language",
         {{"DEDAdize_x.ini", "[WORDS]\nrstrCancel=Cancel"}},
         {9},
         {},
         true,
         {{"rstrCancel", std::nullopt}}},
        {"TITLE without keys is no language",
         {{"DEDAdize_x.ini", "[TITLE]\n[WORDS]\nrstrCancel=Cancel"}},
         {0},
         {},
         true,
         {{"rstrCancel", std::nullopt}}},
        {"id that is no number is listed as 0",
         {{"DEDAdize_x.ini", "[TITLE]\nrstrLangName=X\nrstrLangId=nine\n[WORDS]\nrstrCancel=Cancel"}},
         {0},
         {"DEDAdize_x.ini|X|0"},
         false,
         {{"rstrCancel", "Cancel"}}},
        {"a key serving two entries fills both",
         {{"DEDAdize_eng.ini",
           "[TITLE]\nrstrLangId=9\n[WORDS]\nrstrClient=Client\nvrstrEditTranslation=Edit"}},
         {9},
         {"DEDAdize_eng.ini||9"},
         false,
         {{"rstrClient", "Client", 0},
          {"rstrClient", "Client", 1},
          {"vrstrEditTranslation", "Edit", 0},
          {"vrstrEditTranslation", "Edit", 1}}},
        {"file names matched without regard to letter case",
         {{"dedadize_DE.INI", "[title]\nrstrLangName=Deutsch\nrstrLangId=7\n[words]\nrstrCancel=Abbrechen"}},
         {7},
         {"dedadize_DE.INI|Deutsch|7"},
         false,
         {{"rstrCancel", "Abbrechen"}}},
        {"other names are no language files",
         {{"DEDAdize.ini", kEnglish},
          {"DEDAdizeX_en.ini", kEnglish},
          {"DEDAdize_en.txt", kEnglish},
          {"Other_en.ini", kEnglish}},
         {9},
         {},
         true,
         {{"rstrCancel", std::nullopt}}},
        {"values in cp1251, trimmed, quotes dropped, no escapes",
         {{"DEDAdize_ukr.ini", "[TITLE]\nrstrLangName=Українська\nrstrLangId=34\n[WORDS]\n"
                               "rstrCancel =  Скасувати  \nrstrYes=\"  Так  \"\nrstrNo=Ні\\u0021"}},
         {34},
         {"DEDAdize_ukr.ini|Українська|34"},
         false,
         {{"rstrCancel", "Скасувати"}, {"rstrYes", "  Так  "}, {"rstrNo", "Ні\\u0021"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The temporary folder is shared by every row, so the previous row's files must go or
        // FindLanguages would find them too.
        for (const QString& name : QDir(mDir.path()).entryList(QDir::Files))
            QFile::remove(mDir.filePath(name));
        for (const LangFile& f : r.files)
            write(f);
        // A new translator for each row, but the global texts are not reset between rows; only
        // TearDown does that, and the rows expecting defaults check the whole catalogue.
        TTranslator t;
        t.FindLanguages(QStringLiteral("DEDAdize"));
        EXPECT_EQ(listed(t), r.languages);
        for (int id : r.ids)
            t.SetLanguage(id);
        EXPECT_EQ(t.useDefaults(), r.defaults);
        for (const Expect& e : r.expect) {
            SCOPED_TRACE(e.key.toStdString());
            EXPECT_EQ(currentText(e), e.text ? *e.text : defaultText(e));
        }
        // Checks every entry, not only the listed ones, when the row expects the defaults.
        if (r.defaults) {
            EXPECT_TRUE(allDefaults());
        }
    }
}

// A language the console does not ship translates the console's own texts as it does catalogue
// entries, and switching back restores both.
TEST_F(TranslatorTest, ThirdLanguageTranslatesOwnTextsAndCatalogueEntries)
{
    write({"DEDAdize_eng.ini", kEnglish});
    // The own key is written in capitals and still reaches tevstrDescriptionTooLong.
    write({"DEDAdize_ukr.ini", "[TITLE]\nrstrLangName=Українська\nrstrLangId=34\n[WORDS]\n"
                               "rstrCancel=Скасувати\nTEVSTRDESCRIPTIONTOOLONG=Опис довший за %1 символів."});
    TTranslator t;
    t.FindLanguages(QStringLiteral("DEDAdize"));
    EXPECT_EQ(listed(t), (QStringList{"DEDAdize_eng.ini|English|9", "DEDAdize_ukr.ini|Українська|34"}));
    t.SetLanguage(34);
    EXPECT_EQ(lang::tr(u"rstrCancel"), QStringLiteral("Скасувати"));
    // arg(100) fills %1, showing the translation kept the placeholder.
    EXPECT_EQ(lang::tr(u"tevstrDescriptionTooLong").arg(100), QStringLiteral("Опис довший за 100 символів."));
    EXPECT_EQ(lang::tr(u"tevstrNoteTooLong"), QStringLiteral("Примечание длиннее %1 символов."))
        << "an own text the file lacks keeps its default";
    // The translation wins over the default passed in, "x" here.
    EXPECT_EQ(t.GetWord(QStringLiteral("tevstrDescriptionTooLong"), QStringLiteral("x")),
              QStringLiteral("Опис довший за %1 символів."));

    // Id 25 has no file, so both the catalogue and the own texts go back to their defaults.
    t.SetLanguage(25);
    EXPECT_EQ(lang::tr(u"rstrCancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(lang::tr(u"tevstrDescriptionTooLong"), QStringLiteral("Описание длиннее %1 символов."));
}

TEST_F(TranslatorTest, GetWordFallsBackToTheDefault)
{
    TTranslator t;
    // Before any search or language is set, GetWord returns the default it is given.
    EXPECT_EQ(t.GetWord(QStringLiteral("rstrOk"), QStringLiteral("OK")), QStringLiteral("OK"))
        << "no file ever opened";
    // The added line falls in WORDS, the last section of kEnglish, and has an empty value.
    write({"DEDAdize_eng.ini", kEnglish + "\nrstrEmpty="});
    t.FindLanguages(QStringLiteral("DEDAdize"));
    t.SetLanguage(9);
    EXPECT_EQ(t.GetWord(QStringLiteral("rstrCancel"), QStringLiteral("x")), QStringLiteral("Cancel"));
    EXPECT_EQ(t.GetWord(QStringLiteral("rstrOk"), QStringLiteral("OK")), QStringLiteral("OK"));
    // An empty value gives an empty text, not the default passed in.
    EXPECT_EQ(t.GetWord(QStringLiteral("rstrEmpty"), QStringLiteral("x")), QString());
    t.SetLanguage(25);
    // After switching to an id without a file, GetWord gives the caller's "x", not the catalogue's
    // own default.
    EXPECT_EQ(t.GetWord(QStringLiteral("rstrCancel"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(TranslatorTest, LanguageFileGoneAfterTheSearch)
{
    write({"DEDAdize_eng.ini", kEnglish});
    TTranslator t;
    t.FindLanguages(QStringLiteral("DEDAdize"));
    t.SetLanguage(9);
    ASSERT_EQ(lang::tr(u"rstrCancel"), QStringLiteral("Cancel"));
    ASSERT_TRUE(QFile::remove(mDir.filePath(QStringLiteral("DEDAdize_eng.ini"))));
    // Choosing the same id again with the file gone falls back to defaults, so the file is read on
    // SetLanguage, not only during the search.
    t.SetLanguage(9);
    EXPECT_TRUE(t.useDefaults());
    EXPECT_EQ(lang::tr(u"rstrCancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(t.languages().size(), 1) << "the list stays until the next search";
}

TEST_F(TranslatorTest, ApplicationFolderComesFromTheEnvironment)
{
    EXPECT_EQ(lang::applicationFolder(), QDir(mDir.path()).absolutePath());
    EXPECT_EQ(lang::applicationFile(QStringLiteral("DEDAdize.ini")),
              mDir.filePath(QStringLiteral("DEDAdize.ini")));
    // A trailing slash in the variable does not change the folder reported.
    qputenv("TEV_APP_DIR", QFile::encodeName(mDir.path() + QStringLiteral("/")));
    EXPECT_EQ(lang::applicationFolder(), QDir(mDir.path()).absolutePath()) << "no trailing slash";

    // With the variable unset the folder comes from the running executable, found here through the
    // Linux /proc/self/exe link.
    qunsetenv("TEV_APP_DIR");
    // The test program's folder is writable here (a build folder), so it is the application folder.
    const QString exeFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    // When that folder is not writable nothing is asserted.
    if (QFileInfo(exeFolder).isWritable()) {
        EXPECT_EQ(lang::applicationFolder(), exeFolder);
    }
}
