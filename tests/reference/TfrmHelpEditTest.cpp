/*
 * Tests the help-item editor against the portal database. The type dialog enables Apply only with
 * a name, at least one kind and a description of at most 4000 characters. A built-in item keeps
 * its name and kinds and cannot be deleted. Own items are added, edited and deleted, and an apply
 * that changes nothing sends nothing. Each database test signs in through SignedInModule, opens
 * the window on its data module, answers the modal type dialog through ScriptedModalRunner and
 * checks the rows with admin queries.
 */
#include "TfrmHelpEdit.h"

#include "PortalCodec.h"
#include "RecordingPresenter.h"
#include "ReferenceQueries.h"
#include "ReferenceTestSupport.h"
#include "ScriptedModalRunner.h"
#include "StoredTexts.h"
#include "TfrmHelpTypeEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using H = ReferenceQueries::Help;

namespace {

// Number of rows in the events journal; the tests take an unchanged count to mean that no call
// reached the portal.
QString journalCount()
{
    return adminValue("SELECT count(*) FROM tev.tev_events_journal");
}

// Every help row as text, sorted so the result does not depend on scan order; equal dumps mean
// that no column of any item changed.
QString helpDump()
{
    return adminValue("SELECT string_agg(h::text, E'\\n' ORDER BY h::text) FROM tev.tev_help h");
}

} // namespace

TEST(TfrmHelpTypeEditTest, ApplyOnlyWithANameAndAKind)
{
    referenceTestApp();
    struct Row
    {
        const char* name;
        QString text;
        QString type;
        int descLength;
        bool enabled;
    };
    // The type is a string of three flags, one per kind checkbox, so "000" sets no kind and
    // disables Apply. A name of blanks counts as empty, and a 4000-character description is still
    // accepted while 4001 is not.
    const Row rows[] = {{"name and a kind", "Оплата", "100", 0, true},
                        {"empty name", "", "111", 0, false},
                        {"blank name", "   ", "111", 0, false},
                        {"no kind", "Оплата", "000", 0, false},
                        {"longest description", "Оплата", "001", 4000, true},
                        {"description too long", "Оплата", "001", 4001, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TfrmHelpTypeEdit d;
        d.setItem(r.text, QString(r.descLength, QLatin1Char('x')), r.type, false);
        EXPECT_EQ(d.btnApply()->isEnabled(), r.enabled);
    }
}

TEST(TfrmHelpEditTest, BuiltInItemsKeepNameAndKindsAndCannotBeDeleted)
{
    REQUIRE_PG();
    // The test treats id 9999 as a built-in item, while items the window adds get ids above 9999.
    // ON CONFLICT lets a row left by an earlier run stay as it is.
    adminValue("INSERT INTO tev.tev_help VALUES (9999, 25, 'Встроенный пункт', 'Старое описание', '101') "
               "ON CONFLICT DO NOTHING");
    SignedInModule m;
    TfrmHelpEdit w(*m.dm);
    w.show();
    db::Query* q = w.list();
    EXPECT_EQ(w.webLanguageId(), 25);
    ASSERT_TRUE(q->locate(QString::fromLatin1(H::kId), 9999));
    // Type "101" sets the first and third kinds, which the list shows as two abbreviations joined
    // by a slash.
    EXPECT_EQ(q->asString(QString::fromLatin1(H::kTypeShown)), QStringLiteral("ОЦ/БК"));
    EXPECT_EQ(w.memDesc()->toPlainText(), QStringLiteral("Старое описание"));
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfrmHelpEdit::Cmd::acEditTrnType)->isEnabled());
    // Edit stays enabled for a built-in item so that its description can change; only Delete is
    // off.
    EXPECT_FALSE(w.action(TfrmHelpEdit::Cmd::acDelTrnType)->isEnabled());

    ScriptedModalRunner runner;
    // For a built-in item the dialog locks the name and the set kinds, so this answer changes only
    // the description.
    runner.answer = answerDialog<TfrmHelpTypeEdit>([](TfrmHelpTypeEdit& d) {
        EXPECT_FALSE(d.edtName()->isEnabled());
        EXPECT_TRUE(d.kind(0)->isChecked());
        EXPECT_FALSE(d.kind(1)->isChecked());
        EXPECT_TRUE(d.kind(2)->isChecked());
        EXPECT_FALSE(d.kind(0)->isEnabled());
        d.memDesc()->setPlainText(QStringLiteral("Новое описание"));
        return int(QDialog::Accepted);
    });
    w.acEditTrnTypeExecute();
    EXPECT_EQ(
        adminValue("SELECT tev_help_name || '|' || tev_help_desc || '|' || tev_help_type FROM tev.tev_help "
                   "WHERE tev_help_id = 9999 AND tev_help_lang_id = 25"),
        QStringLiteral("Встроенный пункт|Новое описание|101"));
    // After the edit, the window's description pane shows the saved text.
    EXPECT_EQ(w.memDesc()->toPlainText(), QStringLiteral("Новое описание"));

    RecordingPresenter presenter({lang::mrOk});
    // Delete is disabled, so calling its handler directly must neither ask a question nor remove
    // the row.
    w.acDelTrnTypeExecute();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_help WHERE tev_help_id = 9999"), QStringLiteral("1"));
    w.close();
}

TEST(TfrmHelpEditTest, OwnItemsAreAddedEditedAndDeletedAndAnUnchangedEditCallsNothing)
{
    REQUIRE_PG();
    SignedInModule m;
    TfrmHelpEdit w(*m.dm);
    w.show();
    db::Query* q = w.list();
    ScriptedModalRunner runner;

    // Added in the chosen web language with the longest Greek name and description.
    w.selectWebLanguage(9);
    // 100 and 4000 characters are the longest name and description. Greek letters are stored as
    // escapes, as the comparisons with EncodeUnicodeEscapes show.
    const QString name = QString(100, QChar(0x03BB));
    const QString desc = QString(4000, QChar(0x03B4));
    runner.answer = answerDialog<TfrmHelpTypeEdit>([&](TfrmHelpTypeEdit& d) {
        d.edtName()->setText(name);
        d.memDesc()->setPlainText(desc);
        d.kind(1)->setChecked(true);
        return int(QDialog::Accepted);
    });
    w.acAddTrnTypeExecute();
    const QString id = q->asString(QString::fromLatin1(H::kId));
    EXPECT_GT(id.toInt(), 9999);
    EXPECT_EQ(
        adminValue("SELECT tev_help_name FROM tev.tev_help WHERE tev_help_lang_id = 9 AND tev_help_id = " +
                   id),
        EncodeUnicodeEscapes(name));
    // 4000 letters give a stored length of 24000, which is six stored characters per letter. The
    // type "010" follows, from the second kind alone.
    EXPECT_EQ(
        adminValue("SELECT length(tev_help_desc) || tev_help_type FROM tev.tev_help WHERE tev_help_id = " +
                   id),
        QStringLiteral("24000010"));
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfrmHelpEdit::Cmd::acDelTrnType)->isEnabled());

    // Accepted without a change: no call at all.
    const QString journal = journalCount();
    runner.answer = answerDialog<TfrmHelpTypeEdit>([](TfrmHelpTypeEdit& d) {
        // The name stays editable for an own item.
        EXPECT_TRUE(d.edtName()->isEnabled());
        return int(QDialog::Accepted);
    });
    w.acEditTrnTypeExecute();
    EXPECT_EQ(journalCount(), journal);

    runner.answer = answerDialog<TfrmHelpTypeEdit>([](TfrmHelpTypeEdit& d) {
        d.edtName()->setText(QStringLiteral("Renamed"));
        // Ticking the first kind on top of "010" gives "110". The row keeps its id, so the list
        // stays on it.
        d.kind(0)->setChecked(true);
        return int(QDialog::Accepted);
    });
    w.acEditTrnTypeExecute();
    EXPECT_EQ(adminValue("SELECT tev_help_name || tev_help_type FROM tev.tev_help WHERE tev_help_id = " + id),
              QStringLiteral("Renamed110"));
    EXPECT_EQ(q->asString(QString::fromLatin1(H::kId)), id);

    RecordingPresenter presenter({lang::mrOk});
    w.acDelTrnTypeExecute();
    // The delete question quotes the item's current name, "Renamed".
    EXPECT_EQ(presenter.last().text, QStringLiteral("Удалить тип операции \"Renamed\"?"));
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_help WHERE tev_help_id = " + id), QStringLiteral("0"));
    w.close();
}

TEST(TfrmHelpEditTest, DescriptionsAreStoredAsTheyWereShown)
{
    REQUIRE_PG();
    SignedInModule m;
    TfrmHelpEdit w(*m.dm);
    w.show();
    ScriptedModalRunner runner;
    // Each stored-text case gets its own id from 30001 up, well above the ids the window gives.
    int id = 30000;
    for (const StoredTextCase& c : storedTextCases()) {
        SCOPED_TRACE(c.name);
        ++id;
        // The name holds an escape the console would write otherwise (lower-case digits).
        adminValue(QStringLiteral("INSERT INTO tev.tev_help VALUES (%1, 25, 'Item \\u03bb', $t$%2$t$, '100')")
                       .arg(id)
                       .arg(EncodeUnicodeEscapes(c.text)));
        w.selectWebLanguage(25);
        ASSERT_TRUE(w.list()->locate(QString::fromLatin1(H::kId), id));

        // Applied untouched: no update at all.
        const QString before = helpDump();
        const QString journal = journalCount();
        {
            // The refusal covers only the untouched apply, and the edited apply below runs outside
            // it.
            RefusedUpdate refused(m.session(), QStringLiteral("tev_help"), QStringLiteral("true"));
            runner.answer = answerDialog<TfrmHelpTypeEdit>([](TfrmHelpTypeEdit& d) {
                d.btnApply()->click();
                return d.result();
            });
            EXPECT_NO_THROW(w.acEditTrnTypeExecute());
        }
        EXPECT_EQ(helpDump(), before);
        EXPECT_EQ(journalCount(), journal);

        // One word edited: the rest, line ends and the name's escape included, stays as stored.
        runner.answer = answerDialog<TfrmHelpTypeEdit>([](TfrmHelpTypeEdit& d) {
            editWord(d.memDesc());
            d.btnApply()->click();
            return d.result();
        });
        w.acEditTrnTypeExecute();
        // The name keeps its lower-case escape, and the description is the stored text with one
        // word edited, encoded the same way.
        EXPECT_EQ(adminValue(QStringLiteral("SELECT tev_help_name || '|' || tev_help_desc FROM tev.tev_help "
                                            "WHERE tev_help_id = %1")
                                 .arg(id)),
                  QStringLiteral("Item \\u03bb|") + EncodeUnicodeEscapes(editedStoredText(c.text)));
    }
    w.close();
}
