/*
 * Unit tests of TdmMain that need no database. They cover the settings it reads from and writes to
 * the INI in the test's AppFolder on construction and destruction, the check of the active scheme
 * before connecting, and the static texts for Oracle error numbers. SetUp calls coreTestApp()
 * before each test. Each test writes any INI lines it needs and only then builds its TdmMain,
 * because the constructor reads the file.
 */
#include "TdmMain.h"

#include "Catalogue.h"
#include "CoreTestSupport.h"
#include "IniFile.h"
#include "RecordingPresenter.h"
#include "Session.h"

#include <gtest/gtest.h>

class TdmMainTest : public ::testing::Test
{
protected:
    void SetUp() override { coreTestApp(); }
    AppFolder folder;
};

TEST_F(TdmMainTest, FirstStartWritesLanguageAndActiveScheme)
{
    // Without an INI the defaults are used: manager -1, language 25, scheme TEV and the normal
    // connect dialog. The file is created with the language and scheme, and nothing connects.
    TdmMain dm;
    EXPECT_EQ(dm.ManagerId(), -1);
    EXPECT_FALSE(dm.RegisterMode());
    EXPECT_EQ(dm.LanguageId(), 25);
    EXPECT_EQ(dm.ActiveScheme(), "TEV");
    EXPECT_EQ(dm.session()->connectDialogClass(), "TfmNormalConnect");
    lang::IniFile ini(folder.ini());
    EXPECT_EQ(ini.readInteger("LANG_REFERENCE", "CurrentLanguageId"), 25);
    EXPECT_EQ(ini.readSection("SCHEMES"), QStringList{"TEV"});
    EXPECT_EQ(ini.readInteger("SCHEMES", "TEV"), 1);
    EXPECT_FALSE(dm.session()->connected());
}

TEST_F(TdmMainTest, ExistingSettingsAreRead)
{
    // separate_manage=1 selects the region connect dialog. WEB2, the only key with value 1,
    // becomes the active scheme.
    folder.write({"[LANG_REFERENCE]", "CurrentLanguageId=9", "[CONNECTION]", "separate_manage=1", "[SCHEMES]",
                  "TEV=0", "WEB2=1"});
    TdmMain dm;
    EXPECT_EQ(dm.LanguageId(), 9);
    EXPECT_EQ(dm.ActiveScheme(), "WEB2");
    EXPECT_EQ(dm.session()->connectDialogClass(), "TfmRegionConnect");
}

TEST_F(TdmMainTest, NoFlaggedSchemeMakesTevActive)
{
    // With no key flagged, TEV is appended with 1 after the existing keys, which keep their order
    // and values.
    folder.write({"[SCHEMES]", "WEB2=0", "OTHER=0"});
    TdmMain dm;
    EXPECT_EQ(dm.GetActiveScheme(), "TEV");
    lang::IniFile ini(folder.ini());
    EXPECT_EQ(ini.readSection("SCHEMES"), QStringList({"WEB2", "OTHER", "TEV"}));
    EXPECT_EQ(ini.readInteger("SCHEMES", "TEV"), 1);
    EXPECT_EQ(ini.readInteger("SCHEMES", "WEB2"), 0);
    // Activating another scheme clears TEV's flag in the file.
    dm.SetActiveScheme("OTHER");
    EXPECT_EQ(dm.GetActiveScheme(), "OTHER");
    EXPECT_EQ(ini.readInteger("SCHEMES", "TEV"), 0);
}

TEST_F(TdmMainTest, DestroyWritesTheLanguageOnce)
{
    {
        TdmMain dm;
        dm.SetLanguageId(9);
        // DataModuleDestroy writes the language. The file is then removed, so a second write by
        // the destructor would recreate it.
        dm.DataModuleDestroy();
        EXPECT_EQ(lang::IniFile(folder.ini()).readInteger("LANG_REFERENCE", "CurrentLanguageId"), 9);
        QFile::remove(folder.ini());
    } // the destructor must not write again
    EXPECT_FALSE(QFile::exists(folder.ini()));
}

// The active scheme prefixes every object in the console's SQL: one edited into the file by hand
// that is no identifier is refused before anything is sent.
TEST_F(TdmMainTest, AnActiveSchemeThatIsNoIdentifierIsNotConnected)
{
    // The flagged key contains a dot, a semicolon and spaces. Connect refuses it with a single
    // error box quoting the name, and the session stays closed.
    folder.write({"[SCHEMES]", "TEV=0", "tev.v_tev_configs; drop table x --=1"});
    RecordingPresenter presenter;
    TdmMain dm;
    EXPECT_FALSE(dm.Connect());
    EXPECT_FALSE(dm.session()->connected());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
    EXPECT_TRUE(presenter.last().text.contains("tev.v_tev_configs; drop table x --"))
        << presenter.last().text.toStdString();
}

// A folder the program may not write to is reported, not fatal.
TEST_F(TdmMainTest, ReadOnlyFolderShowsErrorBoxes)
{
    // Construction reports at least two failed writes; the destructor adds one more for the
    // language. Every box names DEDAdize.ini, and no file is left behind.
    folder.makeReadOnly();
    RecordingPresenter presenter;
    {
        TdmMain dm;
        EXPECT_EQ(dm.ActiveScheme(), "TEV");
        EXPECT_EQ(dm.LanguageId(), 25);
        ASSERT_GE(presenter.count(), 2); // language section, active scheme
        for (const lang::MessageRequest& r : presenter.requests()) {
            EXPECT_EQ(r.icon, lang::MsgIcon::Error);
            EXPECT_TRUE(r.text.contains("DEDAdize.ini")) << r.text.toStdString();
        }
        presenter.clear();
    }
    EXPECT_EQ(presenter.count(), 1); // the language at the end
    EXPECT_FALSE(QFile::exists(folder.ini()));
}

// ConnectErrorText returns a null QString for codes it has no text for, so the error keeps its own
// message. SignInErrorText falls back to "Ошибка при соединении" followed by the code, e.g. 1403.
// Code 4043 is the one code that has a different text in each.
TEST_F(TdmMainTest, ErrorTextsByOracleNumber)
{
    struct Row
    {
        int code;
        const char* hookText; // null: the error keeps its own text
        const char* dialogText;
    } rows[] = {
        {942, "Пользователь не зарегистрирован в схеме", "Пользователь не зарегистрирован в схеме"},
        {1005, "Не введен пароль", "Не введен пароль"},
        {1017, "Неверный пароль/логин", "Неверный пароль/логин"},
        {4043,
         "Не достаточно привелегий для подключения к БД (используйте для подключения к БД пользователя "
         "tev_user)",
         "Недостаточно привилегий"},
        {12154, "Сервер ненайден", "Сервер ненайден"},
        {12545, "Соединение по сети не установлено", "Соединение по сети не установлено"},
        {12560, "Соединение по сети не установлено", "Соединение по сети не установлено"},
        {28000, "Пользователь заблокирован", "Пользователь заблокирован"},
        {1403, nullptr, "Ошибка при соединении 1403"},
        {0, nullptr, "Ошибка при соединении 0"},
    };
    for (const Row& r : rows) {
        const QString hook = TdmMain::ConnectErrorText(r.code);
        if (r.hookText)
            EXPECT_EQ(hook, QString::fromUtf8(r.hookText)) << r.code;
        else
            EXPECT_TRUE(hook.isNull()) << r.code;
        EXPECT_EQ(TdmMain::SignInErrorText(r.code), QString::fromUtf8(r.dialogText)) << r.code;
    }
}
