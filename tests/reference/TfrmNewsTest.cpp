/*
 * Tests the news window and its dialogs against the shared portal database. They cover the
 * headline and body rules of the news dialog, text stored as typed with Greek letters as escapes
 * and shown decoded, and rows left alone when nothing was edited. They also check the landing row
 * after deleting the last item, group binding as one transaction, group editing, and Ctrl+Delete
 * doing nothing in any grid. Database tests sign in with SignedInModule and answer modal dialogs
 * through ScriptedModalRunner and questions through RecordingPresenter.
 */
#include "TfrmNews.h"

#include "DBGrid.h"
#include "DatasetTableModel.h"
#include "NewsQueries.h"
#include "PortalCodec.h"
#include "RecordingPresenter.h"
#include "ReferenceTestSupport.h"
#include "ScriptedModalRunner.h"
#include "StoredProc.h"
#include "StoredTexts.h"
#include "TfmEditGroupForNews.h"
#include "TfmGroupForNewsEdit.h"
#include "TfmNewsEdit.h"
#include "TfmSelectGroupForNews.h"
#include "TfmSubscriberSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using N = NewsQueries::News;
using GL = NewsQueries::GroupList;

namespace {

// Turns a Latin-1 field-name constant into the QString that the dataset calls take.
QString field(const char* name)
{
    return QString::fromLatin1(name);
}

// A news item of its own, dated after every other one the tests make (they share one database).
int newNews(const QString& headline, int daysAhead)
{
    // The date is 2099-01-01 plus daysAhead days; for example, 300 and 301 in the deletion test
    // put those items last. The headline goes into the SQL literal as written, so it must hold no
    // quote.
    return adminValue(
               QStringLiteral("INSERT INTO tev.tev_news (headline_news, date_news, cardholder_visibility) "
                              "VALUES ('%1', timestamp '2099-01-01' + %2 * interval '1 day', 0) "
                              "RETURNING news_id")
                   .arg(headline)
                   .arg(daysAhead))
        .toInt();
}

// Adds a group and returns the id the database gave it; the name goes into the literal as written.
int newGroup(const QString& name)
{
    return adminValue(
               QStringLiteral("INSERT INTO tev.tev_news_group (name_group) VALUES ('%1') RETURNING group_id")
                   .arg(name))
        .toInt();
}

QString boundGroups(int news)
{
    // Gives the bound group ids in ascending order joined by commas, or an empty string when none
    // is bound.
    return adminValue(QStringLiteral("SELECT coalesce(string_agg(group_id::text, ',' ORDER BY group_id), '') "
                                     "FROM tev.tev_news_group_link WHERE news_id = %1")
                          .arg(news));
}

QString shown(DBGrid* grid, int column)
{
    // Gives the text the grid's model shows in a column of the dataset's current row, which is
    // what the user reads rather than the stored value.
    return grid->model()->data(grid->model()->index(grid->dataset()->currentRow(), column)).toString();
}

bool tickGroup(db::Dataset* list, int group, int value)
{
    // Returns false when the group is not in the list. Otherwise it writes the tick value, 1
    // ticked or 0 not, into the row that locate made current.
    if (!list->locate(field(GL::kGroupId), group))
        return false;
    list->setValueAt(list->currentRow(), list->fieldIndex(field(GL::kCheck)), value);
    return true;
}

} // namespace

TEST(TfmNewsEditTest, ABlankHeadlineIsRefusedAndTextsAreTrimmed)
{
    referenceTestApp();
    // Constructed with true, the dialog shows the add title; the group dialog constructed with
    // false shows the edit title.
    TfmNewsEdit d(true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Добавление новости"));
    RecordingPresenter presenter;
    d.edtHeadline()->setText(QStringLiteral("   "));
    // A headline of blanks is refused with one message, and the dialog stays unaccepted.
    d.OkClick();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Заголовок новости не может быть пустым"));
    EXPECT_NE(d.result(), int(QDialog::Accepted));

    d.edtHeadline()->setText(QStringLiteral("  Заголовок "));
    // 4001 characters is one over the body limit and disables OK, while a body of blanks and line
    // ends is allowed.
    d.memBody()->setPlainText(QString(4001, QLatin1Char('x')));
    EXPECT_FALSE(d.btnOk()->isEnabled());
    d.memBody()->setPlainText(QStringLiteral(" \n "));
    EXPECT_TRUE(d.btnOk()->isEnabled());
    d.OkClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // The headline loses its surrounding blanks, and a body of only blanks reads back as a null
    // QString.
    EXPECT_EQ(d.headline(), QStringLiteral("Заголовок"));
    EXPECT_EQ(d.body(), QString());
    EXPECT_EQ(d.edtHeadline()->maxLength(), 255);

    TfmGroupForNewsEdit g(false);
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Редактирование группы"));
    g.edtName()->setText(QStringLiteral(" \t"));
    // The group dialog keeps the same rule: a space and a tab count as an empty name.
    g.OkClick();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Название группы не может быть пустым"));
    EXPECT_NE(g.result(), int(QDialog::Accepted));
}

TEST(TfrmNewsTest, NewsIsStoredAsTypedAndShownAsPlainText)
{
    REQUIRE_PG();
    SignedInModule m;
    TfrmNews w(*m.dm);
    w.show();
    ScriptedModalRunner runner;

    // The longest Greek headline and a body of markup.
    const QString headline = QString(255, QChar(0x03BB));
    const QString markup = QStringLiteral("<b>x</b><img src=file:///etc/passwd>");
    runner.answer = answerDialog<TfmNewsEdit>([&](TfmNewsEdit& d) {
        d.edtHeadline()->setText(headline);
        // Minutes are set but no seconds, so the stored date reads back as 07:08:00.
        d.edtDate()->setDateTime(QDateTime(QDate(2091, 5, 6), QTime(7, 8)));
        d.memBody()->setPlainText(markup);
        d.chkCardholders()->setChecked(true);
        d.OkClick();
        return d.result();
    });
    w.acAddNewsExecute();
    const QString id = w.news()->asString(field(N::kId));
    EXPECT_EQ(adminValue("SELECT headline_news FROM tev.tev_news WHERE news_id = " + id),
              EncodeUnicodeEscapes(headline));
    // The markup is plain ASCII and is stored exactly as typed, and the ticked box gives
    // visibility 1.
    EXPECT_EQ(
        adminValue("SELECT body_news || '|' || cardholder_visibility || '|' || date_news FROM tev.tev_news "
                   "WHERE news_id = " +
                   id),
        markup + QStringLiteral("|1|2091-05-06 07:08:00"));
    EXPECT_EQ(shown(w.grdNews(), 1), headline);
    // Column 2 shows the visibility as a word, not as the stored 1.
    EXPECT_EQ(shown(w.grdNews(), 2), QStringLiteral("Да"));

    // A headline of markup is a headline like any other.
    runner.answer = answerDialog<TfmNewsEdit>([&](TfmNewsEdit& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование новости"));
        EXPECT_EQ(d.edtHeadline()->text(), headline);
        EXPECT_EQ(d.memBody()->toPlainText(), markup);
        d.edtHeadline()->setText(markup);
        // A body of blanks is stored as null, as the coalesce to 'null' below shows.
        d.memBody()->setPlainText(QStringLiteral("   "));
        d.OkClick();
        return d.result();
    });
    w.acEditNewsExecute();
    // The edit leaves the current row on the same item.
    EXPECT_EQ(w.news()->asString(field(N::kId)), id);
    EXPECT_EQ(adminValue("SELECT headline_news || '|' || coalesce(body_news, 'null') FROM tev.tev_news WHERE "
                         "news_id = " +
                         id),
              markup + QStringLiteral("|null"));
    EXPECT_EQ(shown(w.grdNews(), 1), markup);

    // The longest body of characters outside the code page fits too.
    const QString body = QString(4000, QChar(0x03B4));
    runner.answer = answerDialog<TfmNewsEdit>([&](TfmNewsEdit& d) {
        d.memBody()->setPlainText(body);
        d.OkClick();
        return d.result();
    });
    w.acEditNewsExecute();
    EXPECT_EQ(adminValue("SELECT body_news FROM tev.tev_news WHERE news_id = " + id),
              EncodeUnicodeEscapes(body));
    EXPECT_EQ(w.news()->asString(field(N::kBodyShown)), body);

    // The delete question names the item as it reads; Cancel keeps it.
    RecordingPresenter presenter({lang::mrCancel});
    w.acDeleteNewsExecute();
    ASSERT_EQ(presenter.count(), 1);
    // The question puts the headline after a blank line, as it reads in the grid.
    EXPECT_EQ(presenter.last().text, QStringLiteral("Удалить новость?\n\n") + markup);
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_news WHERE news_id = " + id), QStringLiteral("1"));
    w.close();
}

TEST(TfrmNewsTest, BodiesAreStoredAsTheyWereShown)
{
    REQUIRE_PG();
    SignedInModule m;
    TfrmNews w(*m.dm);
    ScriptedModalRunner runner;
    // Gives the whole row as text, so a change in any column shows.
    auto newsRow = [](int id) {
        return adminValue(QStringLiteral("SELECT n::text FROM tev.tev_news n WHERE news_id = %1").arg(id));
    };
    int day = 200; // before the items the deletion test puts last
    for (const StoredTextCase& c : storedTextCases()) {
        SCOPED_TRACE(c.name);
        // Blanks around the headline, seconds in the date and a lower-case escape are the portal's
        // too.
        const int id =
            adminValue(QStringLiteral("INSERT INTO tev.tev_news (headline_news, date_news, body_news, "
                                      "cardholder_visibility) VALUES (' \\u03bb headline ', "
                                      "timestamp '2099-01-01 10:11:37' + %1 * interval '1 day', "
                                      "$t$%2$t$, 1) RETURNING news_id")
                           .arg(++day)
                           .arg(EncodeUnicodeEscapes(c.text)))
                .toInt();
        // The window is shown again in each pass, after that pass's insert, and closed at its end;
        // locate must then find the row just inserted.
        w.show();
        ASSERT_TRUE(w.news()->locate(field(N::kId), id));

        // OK untouched: no update at all.
        const QString before = newsRow(id);
        {
            // The untouched OK runs while the refusal is in place, must report no error, and must
            // leave the row text unchanged.
            RefusedUpdate refused(m.session(), QStringLiteral("tev_news"), QStringLiteral("true"));
            runner.answer = answerDialog<TfmNewsEdit>([](TfmNewsEdit& d) {
                d.btnOk()->click();
                return d.result();
            });
            RecordingPresenter presenter;
            w.acEditNewsExecute();
            EXPECT_EQ(presenter.count(), 0) << "no error reported";
        }
        EXPECT_EQ(newsRow(id), before);

        // One word of the body edited: the rest of the body and everything else stays as stored.
        runner.answer = answerDialog<TfmNewsEdit>([](TfmNewsEdit& d) {
            editWord(d.memBody());
            d.btnOk()->click();
            return d.result();
        });
        ASSERT_TRUE(w.news()->locate(field(N::kId), id));
        w.acEditNewsExecute();
        // Only the word edited to BETA differs in the whole row; the headline's blanks and escape
        // and the date's seconds are kept.
        EXPECT_EQ(newsRow(id), QString(before).replace(QStringLiteral("beta"), QStringLiteral("BETA")));
        EXPECT_EQ(adminValue(QStringLiteral("SELECT body_news FROM tev.tev_news WHERE news_id = %1").arg(id)),
                  EncodeUnicodeEscapes(editedStoredText(c.text)));
        w.close();
    }
}

TEST(TfmNewsEditTest, AnEditedBodyLosesOnlyTheBlanksTypedAroundIt)
{
    referenceTestApp();
    // Blanks and line ends typed at either end are dropped, while those already stored are kept.
    // For example, with "  text\r\n" stored, "\n" typed before and "\n\n" typed after, the body
    // returns to "  text\r\n".
    const struct
    {
        const char* name;
        QString stored;
        QString typedBefore, typedAfter;
        QString expected;
    } rows[] = {
        {"new body", "", "  ", " \n", ""},
        {"stored line end kept", "text\r\n", "", "  ", "text\r\n"},
        {"stored blanks kept, typed ones dropped", "  text\r\n", "\n", "\n\n", "  text\r\n"},
        {"typed blank line at the end", "text", "", "\n", "text"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TfmNewsEdit d(false);
        d.setNews(QStringLiteral("h"), QDateTime(QDate(2099, 1, 1), QTime(1, 2, 3)), r.stored, false);
        d.memBody()->moveCursor(QTextCursor::Start);
        d.memBody()->insertPlainText(r.typedBefore);
        d.memBody()->moveCursor(QTextCursor::End);
        d.memBody()->insertPlainText(r.typedAfter);
        EXPECT_EQ(d.body(), r.expected);
    }
}

TEST(TfrmNewsTest, DeletingTheLastItemLandsOnThePreviousOne)
{
    REQUIRE_PG();
    SignedInModule m;
    const int previous = newNews(QStringLiteral("Предпоследняя"), 300);
    // The headline holds an escape, so the delete question must show it decoded as "Café".
    const int last = newNews(QStringLiteral("Caf\\u00E9"), 301);
    TfrmNews w(*m.dm);
    w.show();
    // The two items are dated 300 and 301 days after 2099-01-01, so the later one is the last row.
    w.news()->last();
    ASSERT_EQ(w.news()->asInteger(field(N::kId)), last);
    RecordingPresenter presenter({lang::mrOk});
    w.acDeleteNewsExecute();
    EXPECT_EQ(presenter.last().text, QString::fromUtf8("Удалить новость?\n\nCafé"));
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM tev.tev_news WHERE news_id = %1").arg(last)),
              QStringLiteral("0"));
    // After the last row is deleted, the current row is the one before it.
    EXPECT_EQ(w.news()->asInteger(field(N::kId)), previous);
    w.close();
}

TEST(TfrmNewsTest, BindingIsOneTransactionAndAFailureKeepsTheWindowWithItsTicks)
{
    REQUIRE_PG();
    SignedInModule m;
    const int news = newNews(QStringLiteral("Привязка"), 0);
    // kept is bound before the dialog opens; the dialog unbinds it and binds added instead.
    const int kept = newGroup(QStringLiteral("bound before"));
    const int added = newGroup(QStringLiteral("bound now"));
    adminValue(QStringLiteral("INSERT INTO tev.tev_news_group_link VALUES (%1, %2)").arg(news).arg(kept));
    TfrmNews w(*m.dm);
    w.show();
    ASSERT_TRUE(w.news()->locate(field(N::kId), news));
    EXPECT_EQ(w.groups()->recordCount(), 1);

    ScriptedModalRunner runner;
    RecordingPresenter presenter;
    // The first attempt fails on the second change; the window stays with the ticks as they were.
    runner.answer = answerDialog<TfmSelectGroupForNews>([&](TfmSelectGroupForNews& d) {
        db::Dataset* list = d.ListDataset();
        EXPECT_EQ(d.grdList()->gridColumnCount(), 2);
        EXPECT_TRUE(tickGroup(list, kept, 0));
        EXPECT_TRUE(tickGroup(list, added, 1));
        // The trigger fires only when the link for added is inserted, so the removal of kept can
        // run and the insert of added then fails.
        adminValue(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; "
                "CREATE TRIGGER tev_test_refuse_link BEFORE INSERT ON tev.tev_news_group_link FOR EACH "
                "ROW WHEN (NEW.group_id = %1) EXECUTE FUNCTION tev.tev_test_refuse()")
                .arg(added));
        d.ApplyClick();
        // The trigger goes once the console's transaction is over (a commit makes anything left durable).
        m.session().commit();
        adminValue(QStringLiteral("DROP TRIGGER tev_test_refuse_link ON tev.tev_news_group_link"));
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(presenter.count(), 1);
        // kept is still bound, so its removal was undone together with the failed insert: both
        // changes are one transaction.
        EXPECT_EQ(boundGroups(news), QString::number(kept));
        // The dialog keeps the ticks as the user set them, so the next Apply sends the same
        // changes again.
        EXPECT_TRUE(list->locate(field(GL::kGroupId), added));
        EXPECT_EQ(list->asInteger(field(GL::kCheck)), 1);
        // Then it goes through.
        d.ApplyClick();
        return d.result();
    });
    w.acSelectGroupExecute();
    // Only added is bound now, and the window's group list shows it as its one row.
    EXPECT_EQ(boundGroups(news), QString::number(added));
    ASSERT_EQ(w.groups()->recordCount(), 1);
    EXPECT_EQ(w.groups()->asInteger(QStringLiteral("GROUP_ID")), added);
    w.close();
}

TEST(TfmEditGroupForNewsTest, GroupsAreAddedRenamedAndDeletedWithTheirNamesDecoded)
{
    REQUIRE_PG();
    SignedInModule m;
    TfmEditGroupForNews w(*m.dm);
    w.show();
    // The window works on the data module's group-list procedure, which is already open once the
    // window is shown.
    db::StoredProc* list = m.dm->queries().ospGetGroupList;
    ASSERT_TRUE(list->isOpen());
    // No ticks in this window: one column, no tick commands, no apply button.
    EXPECT_EQ(w.grdList()->gridColumnCount(), 1);
    EXPECT_FALSE(w.acCheckAll()->isVisible());
    EXPECT_FALSE(w.btnOk()->isVisibleTo(&w));
    EXPECT_EQ(w.btnCancel()->text(), QStringLiteral("Закрыть"));

    ScriptedModalRunner runner;
    // 255 Greek capitals are stored as escapes and shown decoded in the list's shown-name field.
    const QString name = QString(255, QChar(0x03A9));
    runner.answer = answerDialog<TfmGroupForNewsEdit>([&](TfmGroupForNewsEdit& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Добавление группы"));
        d.edtName()->setText(name);
        d.OkClick();
        return d.result();
    });
    w.acAddGroupExecute();
    const QString id = list->asString(field(GL::kGroupId));
    EXPECT_EQ(adminValue("SELECT name_group FROM tev.tev_news_group WHERE group_id = " + id),
              EncodeUnicodeEscapes(name));
    EXPECT_EQ(list->asString(field(GL::kNameShown)), name);

    // A name the portal already has is refused with the operation's message; nothing changes.
    RecordingPresenter presenter;
    runner.answer = answerDialog<TfmGroupForNewsEdit>([&](TfmGroupForNewsEdit& d) {
        EXPECT_EQ(d.edtName()->text(), name);
        // Group 3 of the portal already has this name, as the membership check below shows, so the
        // rename fails with the operation's message.
        d.edtName()->setText(QString::fromUtf8("VIP Élite"));
        d.OkClick();
        return d.result();
    });
    w.acUpdGroupExecute();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Ошибка при редактировании группы")));
    // The list stays on the same group, and its stored name is unchanged.
    EXPECT_EQ(list->asString(field(GL::kGroupId)), id);
    EXPECT_EQ(adminValue("SELECT name_group FROM tev.tev_news_group WHERE group_id = " + id),
              EncodeUnicodeEscapes(name));

    // The membership window carries the decoded name.
    runner.answer = [](QDialog&) { return int(QDialog::Rejected); };
    // Rejecting the membership dialog only records its class and title, and the title is group 3's
    // decoded name.
    ASSERT_TRUE(list->locate(field(GL::kGroupId), 3));
    w.acSelectSubscriberExecute();
    EXPECT_EQ(runner.dialogs.last(), QStringLiteral("TfmSubscriberSelect"));
    EXPECT_EQ(runner.titles.last(), QString::fromUtf8("VIP Élite"));

    ASSERT_TRUE(list->locate(field(GL::kGroupId), id));
    // OK is set as the answer to the delete question.
    presenter.answer(lang::mrOk);
    w.acDeleteGroupExecute();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Удалить Группу?\n\n") + name);
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_news_group WHERE group_id = " + id),
              QStringLiteral("0"));
    // The deleted group is gone from the open list as well as from the table.
    EXPECT_FALSE(list->locate(field(GL::kGroupId), id));
    w.close();
}

TEST(TfrmNewsTest, CtrlDeleteDeletesNothingInAnyGrid)
{
    REQUIRE_PG();
    SignedInModule m;
    TfrmNews news(*m.dm);
    news.show();
    TfmEditGroupForNews groups(*m.dm);
    groups.show();
    const int group = newGroup(QStringLiteral("ctrl delete"));
    // One client link and one emitent link give the membership lists rows to try deleting.
    adminValue(QStringLiteral("INSERT INTO tev.tev_group_client VALUES (%1, 1); "
                              "INSERT INTO tev.tev_group_emitent VALUES (%1, 1)")
                   .arg(group));
    TfmSubscriberSelect members(*m.dm, group);
    members.show();
    // These are the grids of the news window, the group editor and every list of the membership
    // window.
    QList<DBGrid*> grids = {news.grdNews(), news.grdGroups(), groups.grdList()};
    for (int list = 0; list < TfmSubscriberSelect::kListCount; ++list)
        grids << members.grid(TfmSubscriberSelect::List(list));
    const QString counts = adminValue("SELECT (SELECT count(*) FROM tev.tev_news) || '/' || "
                                      "(SELECT count(*) FROM tev.tev_news_group) || '/' || "
                                      "(SELECT count(*) FROM tev.tev_group_client) || '/' || "
                                      "(SELECT count(*) FROM tev.tev_group_emitent)");
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    for (DBGrid* grid : grids) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // Each grid has a row, so a deletion would change its record count.
        ASSERT_FALSE(grid->dataset()->isEmpty());
        const int rows = grid->dataset()->recordCount();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(grid->dataset()->recordCount(), rows);
    }
    // Nothing was asked and no dialog opened, and all four table counts match the ones taken
    // before the key presses.
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_TRUE(runner.dialogs.isEmpty());
    EXPECT_EQ(adminValue("SELECT (SELECT count(*) FROM tev.tev_news) || '/' || "
                         "(SELECT count(*) FROM tev.tev_news_group) || '/' || "
                         "(SELECT count(*) FROM tev.tev_group_client) || '/' || "
                         "(SELECT count(*) FROM tev.tev_group_emitent)"),
              counts);
}
