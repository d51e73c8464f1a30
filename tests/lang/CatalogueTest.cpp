/*
 * Checks the built-in string catalogue and the shipped English language file against each other.
 * The table tests read lang::kCatalogue and lang::kProjectTexts directly through keyAt, defaultAt
 * and entriesOf, and pin the entry count, the key shapes, the two keys that serve two entries
 * each, exact defaults and the line-end form of every default. The EnglishLanguageFile fixture
 * opens the INI in the source tree afresh for each test. Its tests check that the WORDS section
 * covers exactly the catalogue and project keys and carries over placeholders, accelerators and
 * edge blanks, and that the file's bytes round-trip through code page 1251 with CR LF line ends.
 */
#include "lang/Catalogue.h"

#include "lang/CatalogueTable.h"
#include "lang/Cp1251.h"
#include "lang/IniFile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QString in a failed expectation as quoted UTF-8 text; without an overload
// gtest falls back to dumping the object's bytes.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Built at compile time from TEV_SOURCE_DIR, so the tests read the file in the source tree rather
// than any installed copy.
const QString kEnglishFile = QStringLiteral(TEV_SOURCE_DIR "/resources/lang/DEDAdize_eng.ini");

QString keyAt(int index)
{
    // The index must lie in [0, kCatalogueSize); nothing here checks it.
    return QString::fromUtf8(lang::kCatalogue[index].key);
}

QString defaultAt(int index)
{
    return QString::fromUtf8(lang::kCatalogue[index].defaultText);
}

// Indexes of the entries under a key, in catalogue order.
QList<int> entriesOf(const QString& key)
{
    QList<int> found;
    // A linear scan that compares keys without regard to case, so "rstrClient" yields two indexes
    // and a key that is absent yields an empty list.
    for (int i = 0; i < lang::kCatalogueSize; ++i)
        if (keyAt(i).compare(key, Qt::CaseInsensitive) == 0)
            found.append(i);
    return found;
}

// The things a translation must carry over unchanged, in order: format arguments, mail template
// placeholders and the "##" line marks of the mail templates.
QStringList placeholders(const QString& text)
{
    // Static, so the pattern is compiled once. Matches come back in text order and the callers
    // compare lists for equality, so "с %s по %s" gives ["%s", "%s"] and a translation that drops
    // or adds an argument fails.
    static const QRegularExpression token(
        QStringLiteral("%(?:LOGIN|PASSWORD|BLOCK_DATE|CLIENT_NAME)%|%[sd]|##"));
    QStringList found;
    for (auto it = token.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

int accelerators(QString text)
{
    // Doubled ampersands are removed first, so "&Язык интерфейса" counts 1, "A && B" counts 0 and
    // "&&&x" counts 1.
    text.remove(QStringLiteral("&&")); // a literal ampersand
    return int(text.count(QLatin1Char('&')));
}

} // namespace

TEST(CatalogueTable, HoldsEntriesUnderDistinctKeys)
{
    // Pinned first, so any change to the table shows up here before the distinct-key count of 675
    // below, which must change with it.
    ASSERT_EQ(lang::kCatalogueSize, 677);

    // vrtsrEmitentsValues is spelled so wherever the limits window asks for it
    static const QRegularExpression keyShape(QStringLiteral("^(v?rstr[A-Za-z0-9_]+|vrtsrEmitentsValues)$"));
    QHash<QString, int> perKey;
    for (int i = 0; i < lang::kCatalogueSize; ++i) {
        const QString key = keyAt(i);
        EXPECT_TRUE(keyShape.match(key).hasMatch()) << "entry " << i << ": " << key.toStdString();
        EXPECT_FALSE(defaultAt(i).isEmpty()) << key.toStdString();
        bool lossless = false;
        // Only the lossless flag is used; the converted bytes are thrown away.
        lang::toCp1251(defaultAt(i), &lossless);
        EXPECT_TRUE(lossless) << key.toStdString() << " has a default outside code page 1251";
        // Counted under the case-folded key, so two keys that differ only in letter case land on
        // one entry, as entriesOf would treat them.
        ++perKey[key.toCaseFolded()];
    }
    // 677 entries under 675 distinct keys means exactly two keys occur twice; the next lines name
    // them.
    EXPECT_EQ(perKey.size(), 675);

    QStringList shared;
    for (auto it = perKey.cbegin(); it != perKey.cend(); ++it)
        if (it.value() > 1)
            shared.append(it.key());
    // Sorted because QHash iteration order is unspecified; the expected names are the case-folded
    // forms.
    shared.sort();
    EXPECT_EQ(shared, (QStringList{"rstrclient", "vrstredittranslation"}));
}

TEST(CatalogueTable, OwnTextsHaveDistinctPrefixedKeys)
{
    static const QRegularExpression keyShape(QStringLiteral("^tevstr[A-Z][A-Za-z0-9]*$"));
    QSet<QString> keys;
    for (int i = 0; i < lang::kProjectTextsSize; ++i) {
        const QString key = QString::fromLatin1(lang::kProjectTexts[i].key);
        const QString text = QString::fromUtf8(lang::kProjectTexts[i].defaultText);
        EXPECT_TRUE(keyShape.match(key).hasMatch()) << key.toStdString();
        // An own key must not clash with any catalogue key, letter case ignored.
        EXPECT_TRUE(entriesOf(key).isEmpty()) << key.toStdString() << " is a catalogue key";
        EXPECT_FALSE(keys.contains(key.toCaseFolded())) << key.toStdString() << " twice";
        keys.insert(key.toCaseFolded());
        EXPECT_FALSE(text.isEmpty()) << key.toStdString();
        bool lossless = false;
        lang::toCp1251(text, &lossless);
        EXPECT_TRUE(lossless) << key.toStdString() << " has a default outside code page 1251";
        // The catalogue's lookup by key must also reach the project texts and give back the same
        // text as the table.
        EXPECT_EQ(lang::catalogueText(key), text) << "read through the catalogue's lookup";
    }
}

TEST(CatalogueTable, SharedKeysKeepBothDefaultsInOrder)
{
    const QList<int> client = entriesOf("rstrClient");
    ASSERT_EQ(client.size(), 2);
    // Both entries under rstrClient carry the same default.
    EXPECT_EQ(defaultAt(client[0]), "Клиент");
    EXPECT_EQ(defaultAt(client[1]), "Клиент");

    // the single-phrase action reads the first, the all-translations actions the second
    const QList<int> translation = entriesOf("vrstrEditTranslation");
    ASSERT_EQ(translation.size(), 2);
    EXPECT_EQ(defaultAt(translation[0]), "Редактировать перевод");
    EXPECT_EQ(defaultAt(translation[1]), "Редактировать переводы");
}

TEST(CatalogueTable, QuotedDefaultsAreExact)
{
    struct Row
    {
        const char* key;
        const char* text;
    };
    // Each key here must name exactly one entry, and its default must match byte for byte, quotes
    // and format arguments included.
    static const Row rows[] = {
        {"vrstrConByScheme", "Соединение по схеме \"%s\""},
        {"rstrCouldNotLoad", "Не смог загрузить \"%s\""},
        {"rstrNotFoundFunction", "Не нашел функции \"%s\".\"%s\""},
        {"rstrTypeOperationDelete", "Удалить тип операции \"%s\"?"},
        {"rstr_fmtmsg_IncorrectSortingField", "Некорректное поле \"%s\" для сортировки"},
        {"rstrFormatPeriod", "с %s по %s"},
        {"vrstrTrGrNotLinkedTrn", "Количество незакрепленных за группами типов транзакций: %d"},
        {"vrstrDeleteLogin", "Удалить логин: %s?"},
        {"vrstrChangeManagerPassword", "Изменить пароль администратору: %s?"},
        {"vrstrLoginExists", "Логин %s уже существует"},
        {"vrstrSendingFinishedLog", "Отправка завершена. Успешно отправлено: %d Ошибок: %d"},
        {"vrstrMesPasswordIsNotSecure", "Указанный пароль не соответствует настройкам безопасности (%s). "
                                        "Изменить пароль логина на небезопасный?"},
        {"vrstrMesPasswordIsNotSecure2", "Указанный пароль не соответствует настройкам безопасности (%s). "
                                         "Назначить логину небезопасный пароль?"},
        {"vrstrDBObjectNotFound", "На выбранной схеме %s ошибка в объектах базы данных: "},
        {"vrstrFoundActiveConnect", "Обнаружены активные соединения с БД Системы (%s)."},
        {"rstrFirstRec", "На первую запись"},
        {"rstrPriorRec", "На предыдущую запись"},
        {"rstrNextRec", "На следующую запись"},
        {"rstrLastRec", "На последнюю запись"},
        {"rstrRefreshData", "Обновить данные"},
        {"vrstrmiLangRU", "Русский"},
        {"rstrLangs", "&Язык интерфейса"},
        {"rstrWebLangs", "Язык WEB-интерфейса"},
        // message dialog buttons and captions
        {"rstrOk", "OK"},
        {"rstrCancel", "Отмена"},
        {"rstrAbort", "Прервать"},
        {"rstrRepeat", "Повторить"},
        {"rstrIgnore", "Игнорировать"},
        {"rstrYes", "Да"},
        {"rstrNo", "Нет"},
        {"rstrAll", "Все"},
        {"rstrAllNo", "Все нет"},
        {"rstrAllYes", "Все да"},
        {"rstrWarning", "Предупреждение"},
        {"rstrError", "Ошибка"},
        {"rstrConfirmation", "Подтверждение"},
        {"rstrMessage", "Сообщение"},
    };
    for (const Row& row : rows) {
        const QList<int> found = entriesOf(row.key);
        // ASSERT rather than EXPECT: for a missing key found[0] on the next line would be out of
        // range.
        ASSERT_EQ(found.size(), 1) << row.key;
        EXPECT_EQ(defaultAt(found[0]), QString::fromUtf8(row.text)) << row.key;
    }
}

TEST(CatalogueTable, LineBreaksAreCrLfExceptTheManagerSignInError)
{
    for (int i = 0; i < lang::kCatalogueSize; ++i) {
        const QString text = defaultAt(i);
        // Compared with exact letter case, unlike entriesOf.
        if (keyAt(i) == "vrstrTEVMagagerEnterError") {
            // kept as LF CR, the way the sign-in refusal has always shown it
            EXPECT_EQ(text.count("\n\r"), 1);
            EXPECT_FALSE(text.contains("\r\n"));
            EXPECT_TRUE(text.startsWith("TEV_MANAGER предназначен для входа"));
            EXPECT_TRUE(text.endsWith("separate_manage = 1"));
            continue;
        }
        // Both counts equal the CR LF count only when every CR is followed by LF and every LF
        // follows a CR: "a\r\nb" gives 1, 1, 1, while "a\nb" gives a CR count of 0, an LF count of
        // 1 and a pair count of 0, and fails.
        EXPECT_EQ(text.count('\r'), text.count("\r\n")) << keyAt(i).toStdString();
        EXPECT_EQ(text.count('\n'), text.count("\r\n")) << keyAt(i).toStdString();
    }
}

class EnglishLanguageFile : public ::testing::Test
{
protected:
    // Built for each test before its body runs, so TitleNamesEnglishWithId9 checks that the file
    // exists before anything is read from it.
    lang::IniFile ini{kEnglishFile};
};

TEST_F(EnglishLanguageFile, TitleNamesEnglishWithId9)
{
    ASSERT_TRUE(QFile::exists(kEnglishFile)) << kEnglishFile.toStdString();
    EXPECT_EQ(ini.readString("TITLE", "rstrLangName"), "English");
    EXPECT_EQ(ini.readInteger("TITLE", "rstrLangId"), 9);
}

TEST_F(EnglishLanguageFile, TranslatesEveryKeyAndNothingElse)
{
    for (int i = 0; i < lang::kCatalogueSize; ++i) {
        EXPECT_TRUE(ini.valueExists("WORDS", keyAt(i))) << keyAt(i).toStdString();
        EXPECT_FALSE(ini.readString("WORDS", keyAt(i)).isEmpty()) << keyAt(i).toStdString();
    }

    // the catalogue's keys and the console's own ones, and nothing else
    const QStringList words = ini.readSection("WORDS");
    // The shared keys are written once each in the file, so the catalogue part is the 675 distinct
    // keys, not the 677 entries.
    EXPECT_EQ(words.size(), 675 + lang::kProjectTextsSize);
    for (const QString& key : words) {
        // The prefix decides which table the key must be found in; for own keys a non-negative
        // index means found.
        const bool own = key.startsWith(QLatin1String(lang::kProjectKeyPrefix));
        EXPECT_TRUE(own ? lang::projectTextIndex(key) >= 0 : !entriesOf(key).isEmpty())
            << "unknown key " << key.toStdString();
    }
    for (int i = 0; i < lang::kProjectTextsSize; ++i) {
        const QString key = QString::fromLatin1(lang::kProjectTexts[i].key);
        EXPECT_FALSE(ini.readString("WORDS", key).isEmpty()) << key.toStdString();
    }
}

TEST_F(EnglishLanguageFile, OwnTextsKeepPlaceholdersAndOuterBlanks)
{
    // Qt-style arguments %1 to %9 plus %v and %m. Sorted, so a translation may reorder them,
    // unlike the catalogue check below, which compares in order.
    static const QRegularExpression arg(QStringLiteral("%[1-9vm]"));
    auto args = [](const QString& text) {
        QStringList found;
        for (auto it = arg.globalMatch(text); it.hasNext();)
            found.append(it.next().captured());
        found.sort();
        return found;
    };
    for (int i = 0; i < lang::kProjectTextsSize; ++i) {
        const QString key = QString::fromLatin1(lang::kProjectTexts[i].key);
        const QString russian = QString::fromUtf8(lang::kProjectTexts[i].defaultText);
        const QString english = ini.readString("WORDS", key);
        EXPECT_EQ(args(english), args(russian)) << key.toStdString();
        EXPECT_EQ(english.startsWith(' '), russian.startsWith(' ')) << key.toStdString();
        EXPECT_EQ(english.endsWith(' '), russian.endsWith(' ')) << key.toStdString();
    }
}

TEST_F(EnglishLanguageFile, KeepsPlaceholdersAcceleratorsAndOuterBlanks)
{
    for (int i = 0; i < lang::kCatalogueSize; ++i) {
        const QString russian = defaultAt(i);
        const QString english = ini.readString("WORDS", keyAt(i));
        const std::string key = keyAt(i).toStdString();
        EXPECT_EQ(placeholders(english), placeholders(russian)) << key;
        // Only the number of accelerators must match, not which letter carries them.
        EXPECT_LE(accelerators(russian), 1) << key;
        EXPECT_EQ(accelerators(english), accelerators(russian)) << key;
        EXPECT_EQ(english.startsWith(' '), russian.startsWith(' ')) << key;
        EXPECT_EQ(english.endsWith(' '), russian.endsWith(' ')) << key;
    }
}

TEST_F(EnglishLanguageFile, IsCp1251WithCrLfLineEnds)
{
    QFile file(kEnglishFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());

    EXPECT_FALSE(bytes.contains('\x98')) << "byte 0x98 has no character in code page 1251";
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no UTF-8 byte order mark";
    bool lossless = false;
    // Decoding and re-encoding must give back the very same bytes, so no byte is dropped or
    // changed by the code page mapping.
    EXPECT_EQ(lang::toCp1251(lang::fromCp1251(bytes), &lossless), bytes);
    EXPECT_TRUE(lossless);

    // The last line also ends in CR LF, the same form that TranslatorTest's write produces.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
}
