/*
 * Tests of the managers window against the PostgreSQL fixture. Each test builds a ManagersWindow,
 * which snapshots the manager tables, signs in a module with the emitent list open and shows the
 * window. The tests then call the window's actions directly, with scripted answers standing in for
 * its modal dialogs and message boxes. Database state is read back through the admin connection
 * with given() and column() and compared with what the window's datasets hold. RefusedGift and
 * RefusedUpdate make particular writes fail so the tests can check what is taken back and what is
 * reported.
 */
#include "TfmManager.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "LostConnection.h"
#include "ManagerQueries.h"
#include "OraError.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "RecordingPresenter.h"
#include "ReferenceTestSupport.h"
#include "ScriptedModalRunner.h"
#include "StoredProc.h"
#include "TfmManagerEdit.h"
#include "TfmSelectEmForManager.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using M = ManagerQueries::Managers;
using E = ManagerQueries::Emitents;
using F = ManagerQueries::FreeEmitents;

namespace {

// Builds the ascending, comma-joined emitent ids linked to the manager in the database, e.g.
// "1,2,3" for manager 1 in the shared data. coalesce turns a manager with no links into an empty
// string rather than NULL, so tests can compare it with QString().
QString given(int manager)
{
    return adminValue(
        QStringLiteral("SELECT coalesce(string_agg(emitent_id_web::text, ',' ORDER BY "
                       "emitent_id_web), '') FROM tev.tev_manager_emitent WHERE manager_id = %1")
            .arg(manager));
}

// The values keep the dataset's own row order. A closed dataset yields an empty string, so a list
// the window has closed compares equal to an empty one.
QString column(db::Dataset* ds, const char* field)
{
    QStringList values;
    if (ds->isOpen())
        for (int row = 0; row < ds->recordCount(); ++row)
            values << ds->value(row, ds->fieldIndex(QString::fromLatin1(field))).toString();
    return values.join(QLatin1Char(','));
}

// The emitent ids of a list in ascending order, as given() writes them.
QString sortedIds(db::Dataset* ds)
{
    // The window's row order need not follow the ids, so they are sorted before joining. Sorting
    // them as numbers rather than text keeps 10 after 9, as given()'s integer ORDER BY does.
    QList<int> ids;
    // SkipEmptyParts makes an empty or closed list give no ids, so the result is an empty string
    // and matches given() for a manager with no emitents.
    for (const QString& id : column(ds, E::kId).split(',', Qt::SkipEmptyParts))
        ids << id.toInt();
    std::sort(ids.begin(), ids.end());
    QStringList text;
    for (int id : ids)
        text << QString::number(id);
    return text.join(',');
}

// The texts come in the order the messages were shown, so tests can check both which questions
// were asked and their sequence.
QStringList texts(const RecordingPresenter& presenter)
{
    QStringList all;
    for (const lang::MessageRequest& r : presenter.requests())
        all << r.text;
    return all;
}

// Fills the manager dialog and presses OK the way a person does: the dialog decides whether it
// closes.
std::function<int(QDialog&)> fillManager(const QString& name, const QString& password)
{
    // In change-password mode the login field is left alone, because the dialog shows it disabled
    // there. Clicking OK rather than accepting directly lets the dialog run its own checks.
    // d.result() then tells the runner whether the dialog really closed as accepted.
    return answerDialog<TfmManagerEdit>([name, password](TfmManagerEdit& d) {
        if (!d.changePasswordMode())
            d.edtLogin()->setText(name);
        d.edtPassword()->setText(password);
        d.OkBtn()->click();
        return d.result();
    });
}

// Ticks exactly the given emitents in the free-emitent choice.
std::function<int(QDialog&)> chooseEmitents(QList<int> ids, int result = QDialog::Accepted)
{
    return answerDialog<TfmSelectEmForManager>([ids, result](TfmSelectEmForManager& d) {
        db::Dataset* list = d.ListDataset();
        // Every row of the free list is set, ticked with 1 when its id is listed and 0 otherwise,
        // so no tick the dialog started with survives. Listed ids that are not in the free list
        // are ignored.
        for (int row = 0; row < list->recordCount(); ++row) {
            const int id = list->value(row, list->fieldIndex(QString::fromLatin1(F::kId))).toInt();
            list->setValueAt(row, list->fieldIndex(QString::fromLatin1(F::kChoice)),
                             ids.contains(id) ? 1 : 0);
        }
        // The result does not depend on the ticks, so a case can accept with nothing ticked or
        // cancel with ticks.
        return result;
    });
}

// While it lives, giving the emitent `emitentId` to any manager fails with ORA-20001. Removing the
// trigger waits for the console's open transaction, so the session commits first.
class RefusedGift
{
public:
    // The trigger fires per row before the insert, so in a multi-row gift the rows placed before
    // the refused id are already inserted when the exception is raised. Only a rollback of the
    // whole transaction removes them again.
    RefusedGift(db::Session& session, int emitentId) : mSession(session)
    {
        adminValue(QStringLiteral(
                       "CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql "
                       "AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; "
                       "CREATE TRIGGER tev_test_refuse BEFORE INSERT ON tev.tev_manager_emitent FOR EACH ROW "
                       "WHEN (NEW.emitent_id_web = %1) EXECUTE FUNCTION tev.tev_test_refuse()")
                       .arg(emitentId));
    }
    ~RefusedGift()
    {
        mSession.commit();
        adminValue(QStringLiteral("DROP TRIGGER tev_test_refuse ON tev.tev_manager_emitent"));
    }

private:
    // A reference only: the session must outlive this object, which holds in the tests because the
    // guard is declared inside a block after the window.
    db::Session& mSession;
};

// The managers and their emitents as the test found them, put back when it ends: the tests of
// this program share one database.
class KeepManagers
{
public:
    KeepManagers()
    {
        // Any copies a previous run left behind are dropped first. Lowering client_min_messages
        // keeps DROP IF EXISTS from reporting a notice when the tables are absent.
        adminValue("SET client_min_messages = warning; "
                   "DROP TABLE IF EXISTS public.keep_manager, public.keep_manager_emitent; "
                   "CREATE TABLE public.keep_manager AS SELECT * FROM tev.tev_manager; "
                   "CREATE TABLE public.keep_manager_emitent AS SELECT * FROM tev.tev_manager_emitent");
    }
    ~KeepManagers()
    {
        // Links are deleted before their managers and inserted after them, so no link row is ever
        // present without its manager row.
        adminValue("DELETE FROM tev.tev_manager_emitent; DELETE FROM tev.tev_manager; "
                   "INSERT INTO tev.tev_manager SELECT * FROM public.keep_manager; "
                   "INSERT INTO tev.tev_manager_emitent SELECT * FROM public.keep_manager_emitent; "
                   "DROP TABLE public.keep_manager, public.keep_manager_emitent");
    }
};

// Members are built in declaration order: keep snapshots the tables, m signs in, and w is built on
// m's data module. On destruction the body runs first, then w, m and keep go in reverse order. The
// rollback therefore happens while the session still exists, and the tables are restored last.
struct ManagersWindow
{
    ManagersWindow() : w(*m.dm)
    {
        w.ensureCreated();
        w.show();
    }
    ~ManagersWindow()
    {
        w.close();
        // Anything the console session still has open is rolled back before keep restores the
        // tables through the admin connection.
        m.session().rollback();
    }
    // Returns false when no manager has the id; tests turn that into a fatal assertion so later
    // checks do not run on the wrong row.
    bool toManager(int id) { return w.managers()->locate(QString::fromLatin1(M::kId), id); }
    int currentManager() const { return int(w.managers()->asInteger(QString::fromLatin1(M::kId))); }
    bool enabled(const char* cmd)
    {
        // Action states are recomputed first, so the answer reflects the current row and not the
        // state the window last computed.
        w.updateActionsNow();
        return w.action(cmd)->isEnabled();
    }
    KeepManagers keep;
    SignedInModule m;
    TfmManager w;
};

} // namespace

TEST(TfmManagerTest, ManagersShowDecodedWithTheEmitentsOfTheCurrentOne)
{
    REQUIRE_PG();
    ManagersWindow g;
    EXPECT_EQ(g.w.windowTitle(), QStringLiteral("Региональные администраторы"));
    EXPECT_EQ(g.w.OkBtn()->text(), QStringLiteral("Выход"));
    // Only the decoded name is a column.
    QStringList shown;
    // Only the grid's columns are counted, so dataset fields that are not shown as columns do not
    // appear here.
    for (int c = 0; c < g.w.grdManagers()->gridColumnCount(); ++c)
        shown << g.w.grdManagers()->columnField(c)->displayLabel();
    EXPECT_EQ(shown, QStringList({"Логин"}));
    EXPECT_TRUE(column(g.w.managers(), M::kNameShown).split(',').contains(QStringLiteral("Manager Émilie")));
    shown.clear();
    for (int c = 0; c < g.w.grdEmitents()->gridColumnCount(); ++c)
        shown << g.w.grdEmitents()->columnField(c)->displayLabel();
    EXPECT_EQ(shown, QStringList({"Эмитент", "Филиал", "Название"}));
    for (RecordNavigator* nav : {g.w.navManagers(), g.w.navEmitents()}) {
        EXPECT_EQ(nav->hints(),
                  QStringList({"На первую запись", "На предыдущую запись", "На следующую запись",
                               "На последнюю запись", "", "", "", "", "", "Обновить данные"}));
        EXPECT_TRUE(nav->showHints());
    }
    EXPECT_EQ(g.w.action(TfmManager::Cmd::acAddManager)->toolTip(),
              QStringLiteral("Добавить администратора"));
    EXPECT_EQ(g.w.action(TfmManager::Cmd::acDelEmitent)->toolTip(), QStringLiteral("Удалить эмитента"));

    // In the shared data manager 1 has emitents 1, 2 and 3 and manager 3 has none. With the list
    // empty, deleting is disabled while adding stays enabled.
    ASSERT_TRUE(g.toManager(1));
    EXPECT_EQ(column(g.w.emitents(), E::kId), QStringLiteral("1,2,3"));
    EXPECT_TRUE(g.enabled(TfmManager::Cmd::acDelEmitent));
    ASSERT_TRUE(g.toManager(3));
    EXPECT_EQ(g.w.emitents()->recordCount(), 0);
    EXPECT_TRUE(g.enabled(TfmManager::Cmd::acAddEmitent));
    EXPECT_FALSE(g.enabled(TfmManager::Cmd::acDelEmitent));

    // With no manager at all only adding one is possible.
    adminValue("DELETE FROM tev.tev_manager_emitent; DELETE FROM tev.tev_manager");
    // The window sees the emptied tables only after a refresh. KeepManagers puts the deleted rows
    // back when the test ends.
    g.w.pRefresh()->trigger();
    EXPECT_EQ(g.w.managers()->recordCount(), 0);
    // With no current manager, the detail list stays closed rather than open and empty.
    EXPECT_FALSE(g.w.emitents()->isOpen());
    EXPECT_TRUE(g.enabled(TfmManager::Cmd::acAddManager));
    for (const char* cmd : {TfmManager::Cmd::acDelManager, TfmManager::Cmd::acEditPassword,
                            TfmManager::Cmd::acAddEmitent, TfmManager::Cmd::acDelEmitent})
        EXPECT_FALSE(g.enabled(cmd)) << cmd;
}

TEST(TfmManagerTest, AddingStoresTheNameEscapedAtFullLengthAndThePasswordAsTyped)
{
    REQUIRE_PG();
    ManagersWindow g;
    ScriptedModalRunner runner;
    RecordingPresenter presenter;
    // The name is exactly the maximum length and made of a character outside Latin-1. The stored
    // value must equal the escaped form of the whole name, so nothing may be cut while encoding.
    const QString name = QString(TfmManagerEdit::kMaxNameLength, QChar(0x4E2D)); // 中 × 255
    const QString password = QStringLiteral(" Пароль №1 ");
    runner.answer = fillManager(name, password);
    g.w.acAddManagerExecute();
    EXPECT_EQ(runner.titles, QStringList({"Добавить администратора"}));
    // An empty presenter means the dialog accepted the input; otherwise the failure prints the
    // texts it showed.
    EXPECT_EQ(presenter.count(), 0) << texts(presenter).join('|').toStdString();
    // The new manager is taken to be the one with the highest id.
    const QString id = adminValue("SELECT max(manager_id) FROM tev.tev_manager");
    EXPECT_EQ(adminValue("SELECT manager_name FROM tev.tev_manager WHERE manager_id = " + id),
              EncodeUnicodeEscapes(name));
    // After adding, the list is reread and the new manager becomes current, shown decoded.
    EXPECT_EQ(QString::number(g.currentManager()), id);
    EXPECT_EQ(g.w.managers()->asString(QString::fromLatin1(M::kNameShown)), name);
    // Not trimmed: the blanks are part of the password.
    EXPECT_EQ(adminValue("SELECT manager_password_md5 = tev.tev_utils__calc_md5(' Пароль №1 ') FROM "
                         "tev.tev_manager WHERE manager_id = " +
                         id),
              QStringLiteral("t"));
}

TEST(TfmManagerTest, RefusedNamesAndPasswords)
{
    REQUIRE_PG();
    ManagersWindow g;
    ScriptedModalRunner runner;
    const QString before = adminValue("SELECT count(*) FROM tev.tev_manager");
    struct Case
    {
        const char* what;
        QString name;
        QStringList messages;
    };
    // The taken name keeps its surrounding blanks, and the message quotes it as typed. The
    // unchanged row count below shows nothing was inserted.
    const Case cases[] = {
        {"a name in use, shown as typed",
         QStringLiteral("  Иванов Иван "),
         {"Логин   Иванов Иван  уже существует"}},
        {"blanks", QStringLiteral("   "), {"Логин не может быть пустым"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPresenter presenter;
        runner.answer = fillManager(c.name, QStringLiteral("secret"));
        g.w.acAddManagerExecute();
        EXPECT_EQ(texts(presenter), c.messages);
        // After each refusal the table is unchanged and the managers list is still open.
        EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_manager"), before);
        EXPECT_TRUE(g.w.managers()->isOpen());
    }

    // The dialog keeps what it cannot store, and says why.
    struct Refusal
    {
        const char* what;
        QString password;
        QString message;
    };
    const Refusal refusals[] = {
        {"empty", QString(), QStringLiteral("Пароль не может быть пустым. Задайте пароль.")},
        {"outside code page 1251", QStringLiteral("pass\u03B2"),
         QStringLiteral("Пароль содержит недопустимые символы")},
    };
    // These refusals are checked on a dialog built directly, without the window, in both modes.
    // This shows that the password check does not depend on whether a login is being added.
    for (bool changeMode : {false, true}) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(r.what) + (changeMode ? " when changing" : " when adding"));
            TfmManagerEdit d(nullptr, g.m.dm->ActiveScheme(), g.m.dm->session());
            d.ensureCreated();
            d.setChangePasswordMode(changeMode);
            d.edtLogin()->setText(QStringLiteral("Новый"));
            d.edtPassword()->setText(r.password);
            RecordingPresenter presenter;
            d.OkBtn()->click();
            // The refused dialog stays open, keeps the password as typed so it can be corrected,
            // and shows exactly one message.
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(texts(presenter), QStringList({r.message}));
            EXPECT_EQ(d.password(), r.password);
        }
    }
}

TEST(TfmManagerTest, ChangingThePasswordAsksAndCancelKeepsTheDialog)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(3));
    ScriptedModalRunner runner;
    // The presenter answers the first question with Cancel and the second with OK.
    RecordingPresenter presenter({lang::mrCancel, lang::mrOk});
    bool checked = false;
    runner.answer = answerDialog<TfmManagerEdit>([&](TfmManagerEdit& d) {
        EXPECT_TRUE(d.changePasswordMode());
        EXPECT_FALSE(d.edtLogin()->isEnabled());
        EXPECT_EQ(d.edtLogin()->text(), QStringLiteral("Manager Émilie"));
        EXPECT_EQ(d.edtPassword()->text(), QString());
        EXPECT_EQ(d.edtPassword()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.chbShowPassword()->text(), QStringLiteral("Показать пароль"));
        d.chbShowPassword()->click();
        EXPECT_EQ(d.edtPassword()->echoMode(), QLineEdit::Normal);
        d.chbShowPassword()->click();
        EXPECT_EQ(d.edtPassword()->echoMode(), QLineEdit::Password);
        d.edtPassword()->setText(QStringLiteral("новый пароль"));
        // The first OK is answered Cancel in the question. The dialog then stays open with the new
        // password still in its field.
        d.OkBtn()->click(); // Cancel in the question
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.edtPassword()->text(), QStringLiteral("новый пароль"));
        d.OkBtn()->click(); // OK
        checked = true;
        return d.result();
    });
    g.w.acEditPasswordExecute();
    ASSERT_TRUE(checked);
    EXPECT_EQ(runner.titles, QStringList({"Изменить пароль"}));
    EXPECT_EQ(texts(presenter), QStringList({"Изменить пароль администратору: Manager Émilie?",
                                             "Изменить пароль администратору: Manager Émilie?"}));
    // The question offers two buttons, matching the Cancel and OK answers above.
    EXPECT_EQ(presenter.last().buttons.size(), 2);
    EXPECT_EQ(adminValue("SELECT manager_password_md5 = tev.tev_utils__calc_md5('новый пароль') FROM "
                         "tev.tev_manager WHERE manager_id = 3"),
              QStringLiteral("t"));

    // A refusal of the portal is reported and changes nothing.
    presenter.clear();
    {
        // The refusal lasts only until the closing brace, so it is gone before the database is
        // checked.
        RefusedUpdate refused(g.m.session(), QStringLiteral("tev_manager"), QStringLiteral("true"));
        // The name is empty because the login is not set in change mode.
        runner.answer = fillManager({}, QStringLiteral("другой"));
        g.w.acEditPasswordExecute();
    }
    EXPECT_EQ(texts(presenter), QStringList({"Изменить пароль администратору: Manager Émilie?",
                                             "Ошибка при изменении пароля"}));
    // The password is still the one stored in the first part, so the refused update changed
    // nothing.
    EXPECT_EQ(adminValue("SELECT manager_password_md5 = tev.tev_utils__calc_md5('новый пароль') FROM "
                         "tev.tev_manager WHERE manager_id = 3"),
              QStringLiteral("t"));
}

TEST(TfmManagerTest, DeletingAsksWithTheDecodedNameAndTakesTheEmitentLinksAlong)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(3));
    // Cancel deletes nothing; the shared data holds three managers.
    RecordingPresenter presenter({lang::mrCancel});
    g.w.acDelManagerExecute();
    EXPECT_EQ(texts(presenter), QStringList({"Удалить логин: Manager Émilie?"}));
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_manager"), QStringLiteral("3"));

    // The last manager of the list goes with its emitents; the one before it becomes current.
    db::Query* list = g.w.managers();
    // The list moves to the last row, back one to note its predecessor, then to the last row
    // again, so the manager to delete is current.
    list->last();
    const int last = g.currentManager();
    list->prior();
    const int before = g.currentManager();
    list->last();
    // The manager must have links to start with; otherwise the check that they go with it would
    // prove nothing.
    ASSERT_NE(given(last), QString());
    presenter.answer(lang::mrOk);
    g.w.acDelManagerExecute();
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT count(*) FROM tev.tev_manager WHERE manager_id = %1").arg(last)),
        QStringLiteral("0"));
    EXPECT_EQ(given(last), QString());
    EXPECT_EQ(g.currentManager(), before);
    // Three managers minus the deleted one.
    EXPECT_EQ(list->recordCount(), 2);
}

TEST(TfmManagerTest, GivingEmitentsIsOneTransaction)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(3));
    ScriptedModalRunner runner;
    RecordingPresenter presenter;
    // The stored procedure behind the free-emitent choice. It is expected to be closed after every
    // action, whether the action succeeded, was cancelled or failed.
    db::StoredProc* freeList = g.m.dm->queries().ospGetFreeEmitent;

    // The choice lists every emitent the manager has not got, labelled for this window.
    runner.answer = answerDialog<TfmSelectEmForManager>([&](TfmSelectEmForManager& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Добавить эмитента"));
        EXPECT_EQ(d.btnOk()->text(), QStringLiteral("Добавить"));
        EXPECT_EQ(d.btnCancel()->text(), QStringLiteral("Отмена"));
        EXPECT_FALSE(d.acSort()->isVisible());
        QStringList labels;
        for (int c = 0; c < d.grdList()->gridColumnCount(); ++c)
            labels << d.grdList()->columnField(c)->displayLabel();
        EXPECT_EQ(labels, QStringList({"Выбрать", "Эмитент", "Филиал", "Название"}));
        EXPECT_EQ(column(d.ListDataset(), F::kId),
                  adminValue("SELECT string_agg(emitent_id_web::text, ',' ORDER BY emitent_number, "
                             "filial_number, emitent_id_web) FROM tev.tev_emitent"));
        // Rejecting the choice gives nothing and leaves the procedure closed.
        return int(QDialog::Rejected);
    });
    g.w.acAddEmitentExecute();
    EXPECT_FALSE(freeList->isOpen());
    EXPECT_EQ(given(3), QString());

    // Nothing ticked: nothing given, the list read again all the same.
    runner.answer = chooseEmitents({});
    // A link is added outside the console before a choice with nothing ticked. Seeing 8 in the
    // window proves that the list is reread even when nothing was given.
    adminValue("INSERT INTO tev.tev_manager_emitent VALUES (3, 8)"); // by another console
    g.w.acAddEmitentExecute();
    EXPECT_EQ(column(g.w.emitents(), E::kId), QStringLiteral("8"));

    // Emitents 2 and 5 are given on top of 8, so the database holds 2,5,8 and the window shows the
    // same ids.
    runner.answer = chooseEmitents({2, 5});
    g.w.acAddEmitentExecute();
    EXPECT_EQ(given(3), QStringLiteral("2,5,8"));
    EXPECT_EQ(sortedIds(g.w.emitents()), given(3));

    // A refusal in the middle takes back what came before it, and says so.
    ASSERT_EQ(presenter.count(), 0);
    {
        // With 6 refused in a gift of 1, 6 and 7, the database still holds 2,5,8 afterwards.
        // Whatever was inserted before the failure was therefore taken back with it.
        RefusedGift refused(g.m.session(), 6);
        runner.answer = chooseEmitents({1, 6, 7});
        g.w.acAddEmitentExecute();
    }
    EXPECT_EQ(given(3), QStringLiteral("2,5,8"));
    EXPECT_EQ(sortedIds(g.w.emitents()), given(3));
    EXPECT_FALSE(freeList->isOpen());
    ASSERT_EQ(presenter.count(), 1);
    // The message puts the window's own error text, a newline, and then the database's text.
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Ошибка при добавлении\n")));
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("refused by the test")));
}

TEST(TfmManagerTest, AConnectionLostWhileChoosingIsNamedAndTheConsoleGoesOn)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(3));
    ScriptedModalRunner runner;
    db::StoredProc* freeList = g.m.dm->queries().ospGetFreeEmitent;
    // The emitent grid's column titles are kept, so the test can check that a failed action leaves
    // the grid's columns as they were.
    const QStringList titles = gridTitles(g.w.grdEmitents());
    // However the choice ends, the giving or the list read after it meets the lost connection.
    struct Case
    {
        const char* what;
        QList<int> ticked;
        int result;
    };
    const Case cases[] = {
        {"two ticked", {1, 2}, QDialog::Accepted},
        {"nothing ticked", {}, QDialog::Accepted},
        {"cancelled", {}, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPresenter presenter;
        const auto choose = chooseEmitents(c.ticked, c.result);
        // The connection is ended while the dialog is open. Whatever the dialog returns, the
        // database step that follows meets the lost connection.
        runner.answer = [&](QDialog& d) {
            endConnection(g.m.session());
            return choose(d);
        };
        userAction([&] { g.w.acAddEmitentExecute(); });
        // Each case shows exactly one message, the translated not-connected text, and leaves the
        // window visible.
        EXPECT_EQ(texts(presenter), QStringList({lang::tr(u"rstrNotConnectByLan")}));
        EXPECT_FALSE(freeList->isOpen());
        EXPECT_EQ(given(3), QString());
        EXPECT_EQ(gridTitles(g.w.grdEmitents()), titles);
        EXPECT_TRUE(g.w.isVisible());
        // Signing in again before the next case lets each case start with a live connection.
        g.m.session().connectAttempt();
    }

    // Signed in again, the window gives as before.
    runner.answer = chooseEmitents({5});
    g.w.acAddEmitentExecute();
    EXPECT_EQ(given(3), QStringLiteral("5"));
    EXPECT_EQ(sortedIds(g.w.emitents()), given(3));
}

TEST(TfmManagerTest, TakingEmitentsAwayMovesOnAndEmptiesTheList)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(1));
    db::Query* emitents = g.w.emitents();
    // Deleting the middle emitent of 1, 2, 3 moves to the next row, 3. Deleting the last row moves
    // back to 1. Deleting the only one left empties the list and disables the action.
    ASSERT_TRUE(emitents->locate(QString::fromLatin1(E::kId), 2));
    g.w.acDelEmitentExecute();
    EXPECT_EQ(given(1), QStringLiteral("1,3"));
    EXPECT_EQ(emitents->asInteger(QString::fromLatin1(E::kId)), 3);
    g.w.acDelEmitentExecute(); // the last row: back to the one before
    EXPECT_EQ(emitents->asInteger(QString::fromLatin1(E::kId)), 1);
    g.w.acDelEmitentExecute();
    EXPECT_EQ(given(1), QString());
    EXPECT_EQ(emitents->recordCount(), 0);
    EXPECT_FALSE(g.enabled(TfmManager::Cmd::acDelEmitent));
}

TEST(TfmManagerTest, CtrlDeleteDeletesNothingInAnyGrid)
{
    REQUIRE_PG();
    ManagersWindow g;
    ASSERT_TRUE(g.toManager(1));
    const QString managers = adminValue("SELECT count(*) FROM tev.tev_manager");
    RecordingPresenter presenter;
    // Ctrl+Delete is pressed in both grids of the window and, below, in the choice dialog's grid.
    // Afterwards no question has been asked and no row is gone in any of them.
    for (DBGrid* grid : {g.w.grdManagers(), g.w.grdEmitents()}) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    }
    ScriptedModalRunner runner;
    runner.answer = answerDialog<TfmSelectEmForManager>([](TfmSelectEmForManager& d) {
        const int rows = d.ListDataset()->recordCount();
        QTest::keyClick(d.grdList(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(d.ListDataset()->recordCount(), rows);
        return int(QDialog::Rejected);
    });
    g.w.acAddEmitentExecute();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_manager"), managers);
    EXPECT_EQ(given(1), QStringLiteral("1,2,3"));
    EXPECT_EQ(g.w.managers()->recordCount(), managers.toInt());
    EXPECT_EQ(g.w.emitents()->recordCount(), 3);
}
