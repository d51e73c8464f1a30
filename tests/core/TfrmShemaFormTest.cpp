/*
 * Tests of TfrmShemaForm, the dialog that shows the keys of the INI's SCHEMES section under a
 * single root item and lets the user add, activate and delete them, writing each change to the
 * file. The helpers find the tree and the active-scheme field by object name. flag and keys open
 * the file afresh on every call, so each check sees what was written rather than what the form
 * holds. Prompts and confirmations are answered by ScriptedModalRunner, RecordingPresenter and
 * whenModal, so no user is needed.
 */
#include "TfrmShemaForm.h"

#include "ConnectionSettings.h"
#include "CoreTestSupport.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QTreeWidget* tree(TfrmShemaForm& f)
{
    return f.findChild<QTreeWidget*>("tvShemes");
}

// Lists the names of the root item's children in tree order, which follows the order of the keys
// in the file.
QStringList children(TfrmShemaForm& f)
{
    QStringList names;
    QTreeWidgetItem* root = tree(f)->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    return names;
}

// An empty name selects the root; a name that matches no child leaves the current item as it was.
void select(TfrmShemaForm& f, const QString& scheme)
{
    QTreeWidgetItem* root = tree(f)->topLevelItem(0);
    if (scheme.isEmpty()) {
        tree(f)->setCurrentItem(root);
        return;
    }
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == scheme)
            tree(f)->setCurrentItem(root->child(i));
}

QString shown(TfrmShemaForm& f)
{
    return f.findChild<QLineEdit*>("edtActiveSheme")->text();
}

} // namespace

class TfrmShemaFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        coreTestApp();
        folder.write({"[CONNECTION]", "user=tev_user", "[SCHEMES]", "TEV=1", "WEB2=0"});
    }
    void TearDown() override {}
    // -1 stands for a key that is absent, so it cannot be confused with a stored 0.
    int flag(const QString& scheme) const
    {
        return lang::IniFile(folder.ini()).readInteger("SCHEMES", scheme, -1);
    }
    QStringList keys() const { return lang::IniFile(folder.ini()).readSection("SCHEMES"); }

    AppFolder folder;
};

TEST_F(TfrmShemaFormTest, ShowsSchemesUnderTheRoot)
{
    TfrmShemaForm f(folder.ini());
    EXPECT_EQ(f.windowTitle(), "Схемы БД");
    EXPECT_EQ(f.findChild<QLabel*>("lblActiveSheme")->text(), "Активная схема");
    EXPECT_EQ(f.findChild<QPushButton*>("btnNewSheme")->text(), "Новая схема");
    EXPECT_EQ(f.findChild<QPushButton*>("btnActivate")->text(), "Активизировать");
    EXPECT_EQ(f.findChild<QPushButton*>("btnDelete")->text(), "Удалить");
    EXPECT_EQ(f.findChild<QPushButton*>("btnExit")->text(), "Выход");
    EXPECT_EQ(shown(f), "TEV");
    ASSERT_EQ(tree(f)->topLevelItemCount(), 1);
    EXPECT_EQ(tree(f)->topLevelItem(0)->text(0), "Доступные схемы");
    EXPECT_TRUE(tree(f)->topLevelItem(0)->isExpanded());
    EXPECT_EQ(children(f), QStringList({"TEV", "WEB2"}));

    auto* activate = f.findChild<QPushButton*>("btnActivate");
    auto* remove = f.findChild<QPushButton*>("btnDelete");
    // Activate starts disabled. Selecting a scheme enables both Activate and Delete, and selecting
    // the root disables both again.
    EXPECT_FALSE(activate->isEnabled());
    select(f, "WEB2");
    EXPECT_TRUE(activate->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    select(f, "");
    EXPECT_FALSE(activate->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(TfrmShemaFormTest, NoActiveSchemeMakesTallymaxActive)
{
    struct Row
    {
        const char* name;
        QStringList lines;
        QStringList keys;
    } rows[] = {
        {"no section", {"[CONNECTION]", "user=x"}, {"TALLYMAX5"}},
        {"none flagged", {"[SCHEMES]", "TEV=0"}, {"TEV", "TALLYMAX5"}},
    };
    // Whether the section is missing or has no flagged key, TALLYMAX5 is appended with 1 after any
    // existing keys and shown as active.
    for (const Row& r : rows) {
        folder.write(r.lines);
        TfrmShemaForm f(folder.ini());
        EXPECT_EQ(shown(f), "TALLYMAX5") << r.name;
        EXPECT_EQ(children(f), r.keys) << r.name;
        EXPECT_EQ(flag("TALLYMAX5"), 1) << r.name;
    }
}

TEST_F(TfrmShemaFormTest, NewSchemeIsWrittenUnflagged)
{
    // The answers are used in order. "WEB3" is added with 0 and selected. The blank and the empty
    // name are refused with error boxes. " web2 " is taken as the existing WEB2, so the section
    // keeps three keys.
    QStringList answers = {"WEB3", "  ", "", " web2 "};
    QString caption;
    ScriptedModalRunner runner;
    runner.answer = [&](QDialog& prompt) {
        EXPECT_EQ(prompt.objectName(), TfrmShemaForm::kNamePromptName);
        caption = prompt.windowTitle();
        prompt.findChild<QLineEdit*>("edtName")->setText(answers.takeFirst());
        return int(QDialog::Accepted);
    };
    RecordingPresenter presenter;
    TfrmShemaForm f(folder.ini());
    f.btnNewShemeClick();
    EXPECT_EQ(caption, "Новая схема");
    EXPECT_EQ(flag("WEB3"), 0);
    EXPECT_EQ(children(f), QStringList({"TEV", "WEB2", "WEB3"}));
    EXPECT_EQ(tree(f)->currentItem()->text(0), "WEB3");

    // Blank names are refused with an error; nothing is written.
    f.btnNewShemeClick();
    f.btnNewShemeClick();
    EXPECT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
    // A name that is there already is not added twice.
    f.btnNewShemeClick();
    EXPECT_EQ(keys(), QStringList({"TEV", "WEB2", "WEB3"}));
    EXPECT_EQ(children(f), QStringList({"TEV", "WEB2", "WEB3"}));
    // Adding schemes never moves the active flag away from TEV.
    EXPECT_EQ(flag("TEV"), 1);

    // Cancelled: nothing.
    runner.answer = [](QDialog& prompt) {
        prompt.findChild<QLineEdit*>("edtName")->setText("WEB4");
        return int(QDialog::Rejected);
    };
    f.btnNewShemeClick();
    EXPECT_EQ(keys(), QStringList({"TEV", "WEB2", "WEB3"}));
}

// A scheme name goes into SQL as it is: only plain identifiers are taken, as new names and when a
// name edited into the file by hand is activated.
TEST_F(TfrmShemaFormTest, SchemeNamesAreIdentifiers)
{
    // These cases fix the rule: an ASCII letter first, then ASCII letters, digits, '_' or '$', and
    // at most 63 characters. A leading digit or underscore, '-', '.', '"', ';', a space, Cyrillic
    // letters or 64 characters are all refused.
    EXPECT_TRUE(ConnectionSettings::isSchemeName("TALLYMAX5"));
    EXPECT_TRUE(ConnectionSettings::isSchemeName("Web_2$a"));
    EXPECT_TRUE(ConnectionSettings::isSchemeName(QString(63, 'a')));
    QStringList answers = {"tev; drop schema tev cascade",
                           "2TEV",
                           "_TEV",
                           "TEV-2",
                           "Схема",
                           "TEV.X",
                           "TEV\"X",
                           QString(64, 'a')};
    // Counted before the runner's takeFirst empties the list.
    const int refused = int(answers.size());
    ScriptedModalRunner runner;
    runner.answer = [&](QDialog& prompt) {
        prompt.findChild<QLineEdit*>("edtName")->setText(answers.takeFirst());
        return int(QDialog::Accepted);
    };
    RecordingPresenter presenter;
    TfrmShemaForm f(folder.ini());
    for (int i = 0; i < refused; ++i)
        f.btnNewShemeClick();
    EXPECT_EQ(presenter.count(), refused);
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
    EXPECT_EQ(keys(), QStringList({"TEV", "WEB2"}));

    folder.write({"[SCHEMES]", "TEV=1", "TEV X=0"});
    TfrmShemaForm g(folder.ini());
    select(g, "TEV X");
    // A hand-edited name that is no identifier is refused on activation with a box quoting it. The
    // dialog is not accepted, and both flags stay as they were.
    g.btnActivateClick();
    EXPECT_EQ(presenter.count(), refused + 1);
    EXPECT_TRUE(presenter.last().text.contains("\"TEV X\"")) << presenter.last().text.toStdString();
    EXPECT_NE(g.result(), QDialog::Accepted);
    EXPECT_EQ(flag("TEV"), 1);
    EXPECT_EQ(flag("TEV X"), 0);
}

TEST_F(TfrmShemaFormTest, ActivateClosesWithTheNewScheme)
{
    TfrmShemaForm f(folder.ini());
    select(f, "WEB2");
    f.btnActivateClick();
    // Activating closes the dialog as accepted, shows WEB2 and moves the only 1 in the file from
    // TEV to WEB2.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(shown(f), "WEB2");
    EXPECT_EQ(flag("TEV"), 0);
    EXPECT_EQ(flag("WEB2"), 1);
    EXPECT_EQ(f.ActiveScheme(), "WEB2");

    // A double click on a scheme does the same; on the root nothing.
    TfrmShemaForm g(folder.ini());
    QTreeWidgetItem* root = tree(g)->topLevelItem(0);
    // Emitting the signal stands in for a real double click. The root is ignored, while child 0,
    // TEV, is activated and takes the flag back.
    emit tree(g)->itemDoubleClicked(root, 0);
    EXPECT_EQ(flag("WEB2"), 1);
    emit tree(g)->itemDoubleClicked(root->child(0), 0);
    EXPECT_EQ(flag("TEV"), 1);
    EXPECT_EQ(flag("WEB2"), 0);
}

TEST_F(TfrmShemaFormTest, DeleteAsksFirst)
{
    // The presenter answers No to the first question and Yes to the second, so only the second
    // delete removes WEB2. The question shows just the quoted name, with Удалить as its caption.
    RecordingPresenter presenter({lang::mrNo, lang::mrYes});
    TfrmShemaForm f(folder.ini());
    select(f, "WEB2");
    f.btnDeleteClick();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, "\"WEB2\"");
    EXPECT_EQ(presenter.last().caption, "Удалить");
    EXPECT_EQ(keys(), QStringList({"TEV", "WEB2"}));
    f.btnDeleteClick();
    EXPECT_EQ(keys(), QStringList({"TEV"}));
    EXPECT_EQ(children(f), QStringList({"TEV"}));
}

// Deleting the active scheme and leaving: the dialog's own default becomes active.
TEST_F(TfrmShemaFormTest, DeletingTheActiveSchemeLeavesTallymax)
{
    RecordingPresenter presenter({lang::mrYes});
    whenModal<TfrmShemaForm>([](TfrmShemaForm& f) {
        select(f, "TEV");
        f.btnDeleteClick();
        f.findChild<QPushButton*>("btnExit")->click();
    });
    // Run returns the active scheme on exit. With TEV deleted, TALLYMAX5 is appended after WEB2
    // and flagged 1.
    EXPECT_EQ(TfrmShemaForm::Run(folder.ini()), "TALLYMAX5");
    EXPECT_EQ(keys(), QStringList({"WEB2", "TALLYMAX5"}));
    EXPECT_EQ(flag("TALLYMAX5"), 1);
}

TEST_F(TfrmShemaFormTest, RunnerAnswersForTheDialog)
{
    ScriptedModalRunner runner;
    // answerDialog hands the runner's QDialog to this lambda as a TfrmShemaForm. The runner
    // records the class name of every dialog it answers, and the lambda's result becomes the
    // dialog's result.
    runner.answer = answerDialog<TfrmShemaForm>([](TfrmShemaForm& f) {
        select(f, "WEB2");
        f.btnActivateClick();
        return f.result();
    });
    EXPECT_EQ(TfrmShemaForm::Run(folder.ini()), "WEB2");
    EXPECT_EQ(runner.dialogs, QStringList{"TfrmShemaForm"});
    EXPECT_EQ(flag("WEB2"), 1);
}
