/*
 * Tests the client windows of the clients work area against a live database: the group-edit
 * parameter builder, the single-client properties dialog, bulk edits over ticked clients,
 * subscription notes and the maximum-limit dialogs. Most tests use the ClientWindows fixture,
 * which signs in, builds a ClientsWorkArea inside a parent QWidget and opens the starting
 * emitent's client list before each test. Dialogs opened by actions are answered by lambdas handed
 * to a ScriptedModalRunner, and messages are caught by a RecordingPresenter, so their count and
 * text can be checked. Results are read back with adminValue queries, so each check compares what
 * the database holds rather than what a window shows.
 */
#include "Catalogue.h"
#include "ClientPermissions.h"
#include "ClientsTestSupport.h"
#include "ClientsWorkArea.h"
#include "Clock.h"
#include "EnglishTexts.h"
#include "LostConnection.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "RefusedUpdate.h"
#include "ScriptedModalRunner.h"
#include "SharedQueries.h"
#include "StoredTexts.h"
#include "TfmEditClientGroup.h"
#include "TfmNewDescribe.h"
#include "TfrmClientEdit.h"
#include "TfrmLimitEdit.h"
#include "TfrmLimitsEdit.h"
#include "TypingHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ClientPermissions;

namespace {

// Every property column of a client, to see what a window changed.
QString clientRow(int id)
{
    // concat_ws skips null columns, so the string serves only for before-and-after equality checks
    // and cannot be split back into columns by position.
    return adminValue(
        QStringLiteral("select concat_ws('|', wbc_email, wbc_client_state, wbc_description, "
                       "allow_create_dr, allow_create_dd, allow_create_oil, allow_ch_onl_params, "
                       "allow_change_holder, allow_lost_card, allow_unblock_card, allow_use_api, "
                       "allow_subscribe_on_sms, wbc_update_email, test_client) from tev.tev_web_clients "
                       "where wbc_id = %1")
            .arg(id));
}

// Types into a field as a person does: every key through the field's validator.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Focus and a full selection make the first typed character replace the old text instead of
    // appending to it.
    edit->setFocus();
    edit->selectAll();
    // With nothing to type, one Backspace deletes the whole selection, which leaves the field
    // empty.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    // Each character is sent as a key event carrying its text, so the field's validator judges it
    // as it would a keystroke, which setText would bypass.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Fixture for tests that need a signed-in module and an opened client list; each test gets a fresh
// connection, work area, presenter and modal runner.
class ClientWindows : public ::testing::Test
{
protected:
    // A failed ASSERT here returns from SetUp and GoogleTest then skips the test body, so no test
    // runs without a connection.
    void SetUp() override
    {
        // Checked first so that a run without the database stops before any connection is
        // attempted.
        REQUIRE_PG();
        module = std::make_unique<SignedInModule>();
        ASSERT_TRUE(module->connected);
        window = std::make_unique<QWidget>();
        // The area has the window as its Qt parent, so deleting the window deletes the area; the
        // raw pointer is not deleted anywhere else.
        area = new ClientsWorkArea(*module->dm, window.get());
        module->bindWindow(window.get());
        // OpenEmitentList takes the id that ChooseStartEmitent made current, so these calls keep
        // this order.
        area->ChooseStartEmitent();
        area->OpenEmitentList(area->CurrentEmitentId());
        area->OpenEmitentData();
        // Passing true enables the area's actions, which the tests trigger directly.
        area->UpdateActions(true);
    }
    TdmMain& dm() { return *module->dm; }
    db::Query& clients() { return *area->qryClients(); }
    // The ASSERT only returns from this helper, not from the calling test; the id is streamed into
    // the failure message.
    void locate(int id) { ASSERT_TRUE(clients().locate("WBC_ID", id)) << id; }
    // Ticks every row whose WBC_ID matches, including rows the current filter hides, by scanning
    // the unfiltered list.
    void tick(int id)
    {
        // The filter state is saved so it can be restored after ticking.
        const bool filtered = clients().isFiltered();
        clients().setFiltered(false);
        for (int r = 0; r < clients().recordCount(); ++r)
            if (clients().value(r, clients().fieldIndex("WBC_ID")).toInt() == id)
                area->SetTick(r, 1);
        // Restored so that the caller sees the filter as it was before the call.
        clients().setFiltered(filtered);
    }

    // Members are destroyed in reverse order, so the window and the area it owns go before the
    // module whose dm the area refers to.
    std::unique_ptr<SignedInModule> module;
    std::unique_ptr<QWidget> window;
    ClientsWorkArea* area = nullptr;
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
};

} // namespace

// groupParams must fill exactly one argument per row of the table and leave every other argument
// except the id null, so each row checks both the chosen value and that nothing else leaks in.
TEST(ClientPermissions, GroupParametersFollowKindSettingAndBox)
{
    // Every portal setting on; drOff differs only by the CreateDR setting.
    Settings all;
    for (bool& on : all.enabled)
        on = true;
    Settings drOff = all;
    drOff.enabled[CreateDR] = false;
    // The four clients differ in the two flags and the e-mail; noMail has only blanks as its
    // address.
    const GroupClient plain{7, false, false, "a@b.c"};
    const GroupClient lnr{7, true, false, "a@b.c"};
    const GroupClient bonus{7, false, true, "a@b.c"};
    const GroupClient noMail{7, false, false, "  "};
    // Builds a choice with a single box set; all other boxes keep their default state.
    auto with = [](Permission p, Box b) {
        GroupChoice c;
        c.boxes[p] = b;
        return c;
    };
    GroupChoice emptyDescription;
    emptyDescription.descriptionOn = true;
    GroupChoice untickedDescription;
    untickedDescription.description = "kept";
    GroupChoice lines;
    lines.descriptionOn = true;
    lines.description = "one\ntwo";
    GroupChoice state;
    state.stateOn = true;
    state.statePosition = 4;

    // Argument positions of update_client_from_group.
    enum
    {
        Id,
        State,
        Description,
        DR,
        OIL,
        UpdEmail,
        DD,
        Holder,
        Lost,
        Unblock,
        ChOnl,
        Test,
        SMS,
        API
    };
    // Worked cases: state position 4 is sent as 5; "one\ntwo" is sent as "one\r\ntwo\r\n"; a
    // ticked empty description is sent as the marker text "EmptyString"; a ticked DR box on a
    // second-source client or with the setting off is sent as null.
    const struct
    {
        const char* name;
        GroupChoice choice;
        Settings settings;
        GroupClient client;
        int position;
        QVariant expected;
    } rows[] = {
        {"empty ticked description", emptyDescription, all, plain, Description, "EmptyString"},
        {"unticked description is left", untickedDescription, all, plain, Description, QVariant()},
        {"description lines end in CR LF", lines, all, plain, Description, "one\r\ntwo\r\n"},
        {"state position", state, all, plain, State, 5},
        {"grey box is left", GroupChoice(), all, plain, DR, QVariant()},
        {"ОП ticked", with(CreateDR, Box::Ticked), all, plain, DR, 1},
        {"ОП for a second-source client", with(CreateDR, Box::Ticked), all, lnr, DR, QVariant()},
        {"ОП for a bonus client", with(CreateDR, Box::Unticked), all, bonus, DR, 0},
        {"ОП switched off in the portal", with(CreateDR, Box::Ticked), drOff, plain, DR, QVariant()},
        {"ОС cleared", with(CreateDD, Box::Unticked), all, plain, DD, 0},
        {"ОС for a bonus client", with(CreateDD, Box::Unticked), all, bonus, DD, QVariant()},
        {"online limits for a second-source client", with(ChOnlParams, Box::Ticked), all, lnr, ChOnl,
         QVariant()},
        {"lost card for a second-source client", with(LostCard, Box::Ticked), all, lnr, Lost, 1},
        {"e-mail update without an address", with(UpdateEmail, Box::Ticked), all, noMail, UpdEmail,
         QVariant()},
        {"e-mail update with an address", with(UpdateEmail, Box::Unticked), all, plain, UpdEmail, 0},
        {"SMS without a setting", with(SubscribeSMS, Box::Ticked), drOff, plain, SMS, 1},
        {"test mark cleared", with(TestClient, Box::Unticked), all, lnr, Test, 0},
        {"API", with(UseAPI, Box::Ticked), all, bonus, API, 1},
    };
    // Each row is checked in full: the id is 7, the tested position holds the expected value and
    // every other position from 1 on is null.
    for (const auto& r : rows) {
        const QVariantList params = groupParams(r.choice, r.settings, r.client);
        ASSERT_EQ(params.size(), 14) << r.name;
        EXPECT_EQ(params[Id], 7) << r.name;
        EXPECT_EQ(params[r.position], r.expected) << r.name;
        for (int i = 1; i < params.size(); ++i)
            if (i != r.position) {
                EXPECT_TRUE(params[i].isNull()) << r.name << ", argument " << i;
            }
    }
    EXPECT_FALSE(hasAnyChoice(GroupChoice()));
    EXPECT_TRUE(hasAnyChoice(with(TestClient, Box::Unticked)));
    // The single line break is counted as CR LF, so "a\nb" has a stored length of 4.
    EXPECT_EQ(storedLength(descriptionParam("a\nb")), 4);
}

// Client 3 is second source, 5 bonus and 1 plain; SubscribeSMS is expected to follow the DD box's
// visibility.
TEST_F(ClientWindows, PropertiesFollowClientKindAndPortalSettings)
{
    struct Row
    {
        const char* name;
        int client;
        bool dr, dd, lost;
    } rows[] = {{"second source", 3, false, false, true},
                {"bonus", 5, true, false, true},
                {"plain", 1, true, true, true}};
    for (const Row& r : rows) {
        clients().setFiltered(false);
        locate(r.client);
        TfrmClientEdit d(dm(), clients());
        // isVisibleTo is used because the dialog is never shown, so isVisible would be false for
        // every box.
        EXPECT_EQ(d.box(CreateDR)->isVisibleTo(&d), r.dr) << r.name;
        EXPECT_EQ(d.box(CreateDD)->isVisibleTo(&d), r.dd) << r.name;
        EXPECT_EQ(d.box(SubscribeSMS)->isVisibleTo(&d), r.dd) << r.name;
        EXPECT_EQ(d.box(LostCard)->isVisibleTo(&d), r.lost) << r.name;
        EXPECT_FALSE(d.box(UnblockCard)->isEnabled()) << "ALLOW_UNBLOCK_CARD is 0 in the demo";
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Клиент"));
    }
}

// The update-e-mail box is disabled while the address is blank but keeps the user's choice across
// blanking and restoring the address.
TEST_F(ClientWindows, EmailBoxRemembersItsStateWhileTheAddressIsBlank)
{
    clients().setFiltered(false);
    // Client 6 has no e-mail, so the box opens disabled.
    locate(6); // no e-mail
    TfrmClientEdit d(dm(), clients());
    QCheckBox* box = d.box(UpdateEmail);
    EXPECT_FALSE(box->isEnabled());
    const bool stored = box->isChecked();
    d.edtEmail()->setText("x@example.org");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->isChecked(), stored);
    // Worked case: stored false, the user ticks it, blanking shows it ticked and disabled, and a
    // new address brings back the tick.
    box->setChecked(!stored);
    d.edtEmail()->setText(" ");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    d.edtEmail()->setText("y@example.org");
    EXPECT_EQ(box->isChecked(), !stored);
}

TEST_F(ClientWindows, EditKeysStayWithTheTextFieldsBesideTheGridToolShortcuts)
{
    // Ctrl+A is also the grid tools' filter: in a text field it still selects the text, and with
    // no grid in the dialog the tools do nothing.
    clients().setFiltered(false);
    locate(1);
    TfrmClientEdit d(dm(), clients());
    // Shown and active so that key events reach the focused widget and the dialog's shortcuts.
    showActive(d);
    // Counts filter triggers; it must stay at zero while the text fields handle Ctrl+A.
    QSignalSpy filter(d.acFilter(), &QAction::triggered);
    d.edtEmail()->setText("x@example.org");
    d.edtEmail()->setFocus();
    d.edtEmail()->deselect();
    QTest::keyClick(d.edtEmail(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.edtEmail()->selectedText(), "x@example.org");
    d.edtDescription()->setPlainText("one\ntwo");
    d.edtDescription()->setFocus();
    QTest::keyClick(d.edtDescription(), Qt::Key_A, Qt::ControlModifier);
    // Seven selected characters are the six letters plus the one line break of "one\ntwo".
    EXPECT_EQ(d.edtDescription()->textCursor().selectedText().size(), 7);
    EXPECT_EQ(filter.count(), 0);
    // On a check box Ctrl+A is not a text action, so the filter shortcut fires once and the dialog
    // stays open.
    d.box(TestClient)->setFocus();
    QTest::keyClick(d.box(TestClient), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(filter.count(), 1);
    EXPECT_TRUE(d.isVisible());
}

// Bonus client 5 hides the DD box and disables the unblock box, so setting both to 1 checks that
// OK sends their stored state back unchanged.
TEST_F(ClientWindows, PropertiesOkWithoutEditsKeepsEveryFlagAndSavesEdits)
{
    // A bonus client: hidden and disabled boxes are sent with their state.
    adminValue("update tev.tev_web_clients set allow_unblock_card = 1, allow_create_dd = 1 where wbc_id = 5");
    // Reopened so that the list reads the values just written by adminValue.
    area->OpenEmitentData();
    clients().setFiltered(false);
    const QString before = clientRow(5);
    locate(5);
    // OK with no edits must leave every column of the row as it was.
    runner.answer = answerDialog<TfrmClientEdit>([](TfrmClientEdit& d) {
        d.btnOk()->click();
        return d.result();
    });
    area->actEditClient()->trigger();
    EXPECT_EQ(clientRow(5), before);
    EXPECT_EQ(clients().value("WBC_ID").toInt(), 5);

    // State index 4 is stored as 5 and the description line end is stored as CR LF, which the
    // query shows as '/'.
    runner.answer = answerDialog<TfrmClientEdit>([](TfrmClientEdit& d) {
        d.cbState()->setCurrentIndex(4);
        d.edtDescription()->setPlainText("first\nsecond");
        d.box(TestClient)->setChecked(true);
        d.box(UseAPI)->setChecked(false);
        d.btnOk()->click();
        return d.result();
    });
    area->actEditClient()->trigger();
    EXPECT_EQ(adminValue("select concat_ws('|', wbc_client_state, replace(wbc_description, E'\\r\\n', '/'), "
                         "test_client, allow_use_api) from tev.tev_web_clients where wbc_id = 5"),
              "5|first/second|1|0");
    EXPECT_EQ(clients().value("WBC_ID").toInt(), 5);
    // The list is read again after saving, so the current row shows the new test mark.
    EXPECT_EQ(clients().value("TEST_CLIENT").toInt(), 1) << "the list is read again";

    // Too long once stored: refused, nothing written, the dialog stays.
    const QString now = clientRow(5);
    // Built directly on the current row, outside the action, to call btnOkClick and read the
    // result.
    TfrmClientEdit d(dm(), clients());
    // 200 letters, one line break and 54 letters make 255 characters shown, but 256 once the break
    // is stored as CR LF, so OK is refused with one message.
    d.edtDescription()->setPlainText(QString(200, 'a') + "\n" + QString(54, 'b'));
    d.btnOkClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(clientRow(5), now);
}

// For every stored text case, OK without edits writes nothing, and a one-word edit keeps the rest
// of the text as stored.
TEST_F(ClientWindows, DescriptionsAreStoredAsTheyWereShown)
{
    // Dumps every client row, so any write to any client changes the string.
    const QString dump = "select string_agg(c::text, E'\\n' order by wbc_id) from tev.tev_web_clients c";
    const QString journal = "select count(*) from tev.tev_events_journal";
    for (const StoredTextCase& c : storedTextCases()) {
        SCOPED_TRACE(c.name);
        // Dollar quoting with the $t$ tag lets the case text go in without escaping quotes or
        // backslashes.
        adminValue(
            QStringLiteral("update tev.tev_web_clients set wbc_description = $t$%1$t$ where wbc_id = 1")
                .arg(c.text));
        // Reopened so the dialog opens with the text just written.
        area->OpenEmitentData();
        clients().setFiltered(false);
        locate(1);

        // OK untouched: nothing written.
        const QString before = adminValue(dump);
        const QString events = adminValue(journal);
        runner.answer = answerDialog<TfrmClientEdit>([](TfrmClientEdit& d) {
            d.btnOk()->click();
            return d.result();
        });
        area->actEditClient()->trigger();
        EXPECT_EQ(adminValue(dump), before);
        EXPECT_EQ(adminValue(journal), events);

        // One word edited: the rest stays byte for byte (the portal drops line ends at the very end).
        runner.answer = answerDialog<TfrmClientEdit>([](TfrmClientEdit& d) {
            editWord(d.edtDescription());
            d.btnOk()->click();
            return d.result();
        });
        area->actEditClient()->trigger();
        EXPECT_EQ(adminValue("select wbc_description from tev.tev_web_clients where wbc_id = 1"),
                  editedStoredText(c.text).remove(QRegularExpression("[\\r\\n]+$")));
        EXPECT_EQ(presenter.count(), 0);
    }
}

// For every stored text case, OK without edits issues no update to the subscription note, and a
// one-word edit keeps the rest of the note as stored.
TEST_F(ClientWindows, SubscriptionNotesAreStoredAsTheyWereShown)
{
    clients().setFiltered(false);
    locate(7);
    area->actShowDescribes()->trigger();
    area->UpdateActions(true);
    db::Query* describes = dm().queries().oqDescribes;
    int day = 0;
    for (const StoredTextCase& c : storedTextCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own end date, one day apart, because a client cannot have two
        // subscriptions with the same end date, as the last test checks.
        const QString id = adminValue(
            QStringLiteral(
                "insert into tev.tev_web_describes (wbd_client_id, wbd_date_end, wbd_comment) values "
                "(7, timestamp '2031-01-01 08:09:10' + %1 * interval '1 day', $t$%2$t$) returning wbd_id")
                .arg(++day)
                .arg(c.text));
        const QString row = "select d::text from tev.tev_web_describes d where wbd_id = " + id;
        // Showing the subscriptions again rereads them so that the inserted row can be located.
        area->actShowDescribes()->trigger();
        ASSERT_TRUE(describes->locate("WBD_ID", id.toInt()));
        area->UpdateActions(true);

        // OK untouched: no change call at all.
        const QString before = adminValue(row);
        {
            // The update refusal lives only in this block, so the untouched OK must issue no
            // update for the trigger not to throw, while the edit below runs without it.
            RefusedUpdate refused(*dm().session(), "tev_web_describes", "true");
            runner.answer = answerDialog<TfmNewDescribe>([](TfmNewDescribe& d) {
                d.btnOk()->click();
                return d.result();
            });
            EXPECT_NO_THROW(area->actEditDescribe()->trigger());
        }
        EXPECT_EQ(adminValue(row), before);

        runner.answer = answerDialog<TfmNewDescribe>([](TfmNewDescribe& d) {
            editWord(d.edtComment());
            d.btnOk()->click();
            return d.result();
        });
        // Located again so the edit acts on the inserted row.
        ASSERT_TRUE(describes->locate("WBD_ID", id.toInt()));
        area->actEditDescribe()->trigger();
        EXPECT_EQ(adminValue("select wbd_comment from tev.tev_web_describes where wbd_id = " + id),
                  editedStoredText(c.text));
    }
}

// Ticks clients 3, 13 and 14, then a source filter hides client 3, so only 13 and 14 count as
// selected and only they may change.
TEST_F(ClientWindows, BulkEditTouchesOnlyTickedClientsTheFilterShows)
{
    clients().setFiltered(false);
    const QString hiddenBefore = clientRow(3); // second source: hidden under "ОЦ"
    for (int id : {3, 13, 14}) {
        locate(id);
        area->ToggleCurrentTick();
    }
    // Source 0 hides second-source clients, so the selected count drops from three to two.
    area->clickSource(0);
    EXPECT_EQ(area->SelectedCount(), 2);
    area->UpdateActions(true);
    const QString untickedBefore = clientRow(15);
    runner.answer = answerDialog<TfmEditClientGroup>([](TfmEditClientGroup& d) {
        // OK with nothing chosen is refused with a message and leaves the dialog open, so the same
        // dialog is then filled in.
        d.btnOk()->click(); // nothing chosen
        EXPECT_EQ(d.result(), 0);
        d.chkDescription()->setChecked(true);
        d.box(LostCard)->setCheckState(Qt::Unchecked);
        d.btnOk()->click();
        return d.result();
    });
    area->acEditClientKind()->trigger();
    ASSERT_GE(presenter.count(), 1);
    EXPECT_EQ(presenter.requests().first().text, QString::fromUtf8("Не выбрано ни одного свойства"));
    // A ticked empty description leaves the description null and the unticked lost-card box stores
    // 0 for both visible ticked clients.
    EXPECT_EQ(
        adminValue(
            "select string_agg(concat_ws(':', wbc_id, coalesce(wbc_description, 'null'), allow_lost_card), "
            "' ' order by wbc_id) from tev.tev_web_clients where wbc_id in (13, 14)"),
        "13:null:0 14:null:0");
    EXPECT_EQ(clientRow(3), hiddenBefore);
    EXPECT_EQ(clientRow(15), untickedBefore);
    // Ticks are cleared after a successful group edit.
    EXPECT_EQ(area->SelectedCount(), 0);
}

// Ticks three clients, deletes the middle one from outside, and expects the group edit to fail
// without changing either remaining client, including the one before the failing row.
TEST_F(ClientWindows, BulkEditFailingPartWayLeavesEveryClientAsItWas)
{
    // Copies client 23 as client 99001 by overriding the id and petrol id in its JSON form, so the
    // copy is valid except for its ids.
    adminValue(
        "insert into tev.tev_web_clients select r.* from tev.tev_web_clients c, "
        "jsonb_populate_record(null::tev.tev_web_clients, to_jsonb(c) || jsonb_build_object('wbc_id', 99001, "
        "'wbc_petrol_id', 99001)) r where c.wbc_id = 23");
    area->OpenEmitentData();
    clients().setFiltered(false);
    // Ticked in this order so that the deleted client sits between the two that should stay
    // unchanged.
    tick(22);
    tick(99001);
    tick(28);
    const QString before = clientRow(22) + clientRow(28);
    // Deleted after ticking, so the list still holds the row the edit will try to update.
    adminValue("delete from tev.tev_web_clients where wbc_id = 99001"); // a second session
    GroupChoice choice;
    choice.boxes[TestClient] = Box::Ticked;
    choice.stateOn = true;
    choice.statePosition = 4;
    area->ApplyGroupEdit(choice);
    EXPECT_EQ(clientRow(22) + clientRow(28), before);
    ASSERT_EQ(presenter.count(), 1);
    // The message carries the database error text, which is printed on failure.
    EXPECT_TRUE(presenter.last().text.contains("ORA-01403")) << presenter.last().text.toStdString();
    // The list is read again after the failure, so the deleted client is gone from it.
    EXPECT_FALSE(clients().locate("WBC_ID", 99001)) << "the list is read again";
}

// Covers a client's limits, including loading the emitent's defaults, and an emitent's limits,
// with the C locale so that '.' is the decimal separator.
TEST_F(ClientWindows, LimitsOfAClientAndOfAnEmitent)
{
    // Sets the default locale for this scope; field texts below depend on it.
    DefaultLocale locale(QLocale::c());
    TfrmLimitsEdit w(dm(), TfrmLimitsEdit::Mode::Client, 4);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Максимальные лимиты для клиента*"));
    EXPECT_TRUE(w.actLoadDefaults()->isVisible());
    db::Query* q = w.query();
    ASSERT_EQ(q->recordCount(), 5);
    ASSERT_TRUE(q->locate("SERVICE_ID_WEB", 1));
    EXPECT_FALSE(w.isDefaultRow(q->currentRow())) << "client 4 has its own values for service 1";

    ScriptedModalRunner limits;
    // For a currency service the day limit may be 2000000; typing replaces only day and month, so
    // the week keeps its stored 50000.
    limits.answer = answerDialog<TfrmLimitEdit>([](TfrmLimitEdit& d) {
        EXPECT_EQ(d.cap(), TfrmLimitEdit::kCurrencyCap);
        EXPECT_EQ(d.decimals(), 2);
        showActive(d);
        EXPECT_EQ(QApplication::focusWidget(), d.edtDay());
        typeInto(d.edtDay(), "2000000");
        typeInto(d.edtMonth(), "1234.56");
        d.btnOk()->click();
        return d.result();
    });
    // Written after the window was built, so the query is refreshed and the row located again
    // before editing.
    adminValue("update tev.tev_service set is_currency = 1 where service_id_web = 1");
    adminValue("insert into tev.tev_max_limits values (4, 1, 10040, 50000, 150000) on conflict "
               "(client_id_web, service_id_web) do update set max_day_limit = 10040, max_week_limit = 50000, "
               "max_month_limit = 150000");
    q->refresh();
    q->locate("SERVICE_ID_WEB", 1);
    w.actEditMaxLimit()->trigger();
    EXPECT_EQ(adminValue("select concat_ws('|', max_day_limit, max_week_limit, max_month_limit) from "
                         "tev.tev_max_limits where client_id_web = 4 and service_id_web = 1"),
              "2000000.000|50000.000|1234.560");
    EXPECT_EQ(q->value("SERVICE_ID_WEB").toInt(), 1);

    // Loading defaults deletes every own row of client 4, so service 1 falls back to the emitent's
    // values.
    w.actLoadDefaults()->trigger();
    EXPECT_EQ(adminValue("select count(*) from tev.tev_max_limits where client_id_web = 4"), "0");
    EXPECT_TRUE(w.isDefaultRow(q->currentRow()));
    // Rejecting the window closes its query.
    w.reject();
    EXPECT_FALSE(q->isOpen());

    // An emitent has no defaults to load and no legend for default rows.
    TfrmLimitsEdit e(dm(), TfrmLimitsEdit::Mode::Emitent, 1);
    EXPECT_FALSE(e.actLoadDefaults()->isVisible());
    EXPECT_FALSE(e.legend()->isVisibleTo(&e));
    limits.answer = answerDialog<TfrmLimitEdit>([](TfrmLimitEdit& d) {
        EXPECT_EQ(d.cap(), TfrmLimitEdit::kAmountCap);
        showActive(d);
        // Group blanks are accepted in a typed amount; the value is written to the service row
        // itself.
        typeInto(d.edtDay(), "15 000 000");
        d.btnOk()->click();
        return d.result();
    });
    e.query()->locate("SERVICE_ID_WEB", 2);
    e.actEditMaxLimit()->trigger();
    EXPECT_EQ(adminValue("select max_day_limit from tev.tev_service where service_id_web = 2"),
              "15000000.000");
}

// Every limit field opens with exactly its stored value (more decimals than shown, above the cap);
// what nobody typed goes back as it was read, what is typed must fit the cap and the decimals.
TEST_F(ClientWindows, LimitFieldsOpenAsStoredAndWriteBackWhatNobodyTyped)
{
    // Every row runs under each locale so that decimal separators and group blanks are checked in
    // all three.
    const struct
    {
        const char* name;
        QLocale locale;
    } locales[] = {
        {"ru_RU", QLocale(QLocale::Russian, QLocale::Russia)},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"C", QLocale::c()},
    };
    // Stored values have three decimals, more than either decimal setting lets anyone type.
    const QString seeded = "100.125|5000000.000|2000.500";
    // Typed texts use '.' for the decimal separator; each locale types its own.
    const struct
    {
        const char* name;
        int decimals;
        QString day, week, month; // a null text: the field is left as it opened
        QString stored;           // what the portal holds afterwards
        const char16_t* refused;  // the field a refusal names
    } rows[] = {
        {"untouched", 2, {}, {}, {}, seeded, nullptr},
        {"untouched without decimals", 0, {}, {}, {}, seeded, nullptr},
        {"day typed", 2, "1.5", {}, {}, "1.500|5000000.000|2000.500", nullptr},
        {"month at the cap with blanks", 0, {}, {}, "2 000 000", "100.125|5000000.000|2000000.000", nullptr},
        {"day above the cap", 2, "2000000.01", {}, {}, seeded, u"vrstrDayLimit"},
        {"day with three decimals", 2, "1.255", {}, {}, seeded, u"vrstrDayLimit"},
        {"week with a fraction and no decimals", 0, {}, "7.5", {}, seeded, u"vrstrWeekLimit"},
        {"negative month", 2, {}, {}, "-5", seeded, u"vrstrMonthLimit"},
        {"day erased", 2, "", {}, {}, seeded, u"vrstrDayLimit"},
    };
    // Returns an empty string when the row does not exist.
    auto limitsOf = [](int client, int service) {
        return adminValue(
            QString("select concat_ws('|', max_day_limit, max_week_limit, max_month_limit) from "
                    "tev.tev_max_limits where client_id_web = %1 and service_id_web = %2")
                .arg(client)
                .arg(service));
    };
    // Closes oqTEVConfigs so that the new COST_DECIMAL_COUNT is read again instead of coming from
    // the already open query.
    auto setDecimals = [&](int decimals) {
        adminValue(
            QString("update tev.tev_configs set param_val = '%1' where param_name = 'COST_DECIMAL_COUNT'")
                .arg(decimals));
        dm().queries().oqTEVConfigs->close();
    };
    adminValue("update tev.tev_service set is_currency = 1 where service_id_web = 1");

    for (const auto& l : locales) {
        DefaultLocale locale(l.locale);
        const QLocale& loc = l.locale;
        TfrmLimitsEdit w(dm(), TfrmLimitsEdit::Mode::Client, 4);
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(l.name) + ", " + r.name);
            // Reseeded before each row so every case starts from the same stored values after a
            // refused or accepted one.
            adminValue("insert into tev.tev_max_limits values (4, 1, 100.125, 5000000, 2000.5) on conflict "
                       "(client_id_web, service_id_web) do update set max_day_limit = 100.125, "
                       "max_week_limit = 5000000, max_month_limit = 2000.5");
            setDecimals(r.decimals);
            w.query()->refresh();
            ASSERT_TRUE(w.query()->locate("SERVICE_ID_WEB", 1));
            // Counted before the dialog, so one refusal shows as exactly one more message.
            const int shownBefore = presenter.count();
            ScriptedModalRunner limits;
            limits.answer = answerDialog<TfrmLimitEdit>([&](TfrmLimitEdit& d) {
                const QString point = loc.decimalPoint();
                const QString decimals = r.decimals ? point + QString(r.decimals, '0') : QString();
                // The day opens with all three stored decimals even when 2 or 0 may be typed; the
                // week pads to the decimal count; the month shows 2000.50 with two decimals but
                // 2000.5 with none.
                EXPECT_EQ(d.edtDay()->text(), "100" + point + "125");
                EXPECT_EQ(d.edtWeek()->text(), "5000000" + decimals);
                EXPECT_EQ(d.edtMonth()->text(), "2000" + point + (r.decimals ? "50" : "5"));
                showActive(d);
                // A null text leaves its field as it opened; an empty text erases it.
                const QString typed[] = {r.day, r.week, r.month};
                QLineEdit* edits[] = {d.edtDay(), d.edtWeek(), d.edtMonth()};
                bool typedAny = false;
                for (int i = 0; i < 3; ++i)
                    if (!typed[i].isNull()) {
                        // Typed texts are written with '.' and converted to the locale's separator
                        // here.
                        typeInto(edits[i], QString(typed[i]).replace('.', point));
                        typedAny = true;
                    }
                // Enter in a field holding more decimals than may be typed still accepts.
                if (typedAny)
                    d.btnOk()->click();
                else
                    QTest::keyClick(d.edtDay(), Qt::Key_Return);
                // An accepted dialog ends here; a refused one has shown one message and is
                // rejected so the trigger returns.
                if (d.result() == QDialog::Accepted)
                    return d.result();
                EXPECT_EQ(presenter.count(), shownBefore + 1);
                d.reject();
                return d.result();
            });
            w.actEditMaxLimit()->trigger();
            EXPECT_EQ(limitsOf(4, 1), r.stored);
            // The refusal message must contain the translated name of the refused field.
            if (r.refused) {
                ASSERT_EQ(presenter.count(), shownBefore + 1);
                EXPECT_TRUE(presenter.last().text.contains(lang::tr(r.refused)))
                    << presenter.last().text.toStdString();
            } else {
                EXPECT_EQ(presenter.count(), shownBefore) << shownTexts(presenter.requests());
            }
        }
    }
    // Restored to two decimals for the checks below and later tests.
    setDecimals(2);

    // A client's row still at the emitent's values stays so when its dialog is accepted as it
    // opened; an emitent's missing limit stays missing.
    adminValue("delete from tev.tev_max_limits where client_id_web = 4 and service_id_web = 2");
    const QString journal = adminValue("select count(*) from tev.tev_events_journal");
    ScriptedModalRunner untouched;
    untouched.answer = answerDialog<TfrmLimitEdit>([](TfrmLimitEdit& d) {
        d.btnOk()->click();
        return d.result();
    });
    TfrmLimitsEdit client(dm(), TfrmLimitsEdit::Mode::Client, 4);
    ASSERT_TRUE(client.query()->locate("SERVICE_ID_WEB", 2));
    ASSERT_TRUE(client.isDefaultRow(client.query()->currentRow()));
    client.actEditMaxLimit()->trigger();
    EXPECT_EQ(limitsOf(4, 2), "");
    EXPECT_TRUE(client.isDefaultRow(client.query()->currentRow()));
    client.reject();
    TfrmLimitsEdit emitent(dm(), TfrmLimitsEdit::Mode::Emitent, 1);
    ASSERT_TRUE(emitent.query()->locate("SERVICE_ID_WEB", 4));
    emitent.actEditMaxLimit()->trigger();
    EXPECT_EQ(adminValue("select concat_ws('|', max_day_limit, coalesce(max_week_limit::text, 'null'), "
                         "max_month_limit) from tev.tev_service where service_id_web = 4"),
              "1000.000|null|20000.000");
    // No journal entry shows that neither dialog wrote anything.
    EXPECT_EQ(adminValue("select count(*) from tev.tev_events_journal"), journal);
}

// A lost connection is reported with the console's connection message; nothing is written.
TEST_F(ClientWindows, LimitsOnALostConnection)
{
    // After the connection is ended, both an edit and loading defaults must report the lost
    // connection and leave the limit unchanged.
    TfrmLimitsEdit w(dm(), TfrmLimitsEdit::Mode::Emitent, 1);
    ASSERT_TRUE(w.query()->locate("SERVICE_ID_WEB", 3));
    const QString before = adminValue("select max_day_limit from tev.tev_service where service_id_web = 3");
    ScriptedModalRunner limits;
    limits.answer = answerDialog<TfrmLimitEdit>([](TfrmLimitEdit& d) {
        d.edtDay()->setText("7");
        d.btnOk()->click();
        return d.result();
    });
    endConnection(*dm().session());
    // userAction runs the trigger as a user-started action, so failures reach the presenter as
    // messages.
    userAction([&] { w.actEditMaxLimit()->trigger(); });
    ASSERT_GE(presenter.count(), 1);
    // The first message is the limits error text, a colon, two blanks and the connection text.
    EXPECT_EQ(presenter.requests().first().text,
              lang::tr(u"vrstrLimitsEditError") + ":  " + lang::tr(u"rstrNotConnectByLan"));
    for (const lang::MessageRequest& r : presenter.requests())
        EXPECT_TRUE(r.text.contains(lang::tr(u"rstrNotConnectByLan"))) << r.text.toStdString();
    const int shown = presenter.count();
    userAction([&] { w.actLoadDefaults()->trigger(); });
    // Loading defaults shows exactly one message, the connection text alone.
    ASSERT_EQ(presenter.count(), shown + 1);
    EXPECT_EQ(presenter.last().text, lang::tr(u"rstrNotConnectByLan"));
    EXPECT_EQ(adminValue("select max_day_limit from tev.tev_service where service_id_web = 3"), before);
}

// The refusal follows the interface language, not the desktop's: English on a Russian desktop.
TEST(TfmNewDescribe, TooLongNoteIsToldInTheInterfaceLanguage)
{
    // The desktop locale is set to Russian while the interface language is Russian first and
    // English after EnglishTexts takes effect.
    clientsTestApp();
    // The destructor puts back the saved default locale when the test leaves by any path.
    struct Desktop
    {
        QLocale saved;
        ~Desktop() { QLocale::setDefault(saved); }
    } desktop;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    RecordingPresenter presenter;
    // 256 characters is one over the 255-character limit, so OK is refused and the last message is
    // returned.
    const auto refuse = [&] {
        TfmNewDescribe d;
        d.edtComment()->setPlainText(QString(256, 'x'));
        d.btnOkClick();
        EXPECT_EQ(d.result(), 0);
        return presenter.last().text;
    };
    EXPECT_EQ(refuse(), QString::fromUtf8("Примечание длиннее 255 символов."));
    EnglishTexts english;
    EXPECT_EQ(refuse(), "The note is longer than 255 characters.");
}

// The default end date is one month on, with milliseconds dropped: a 31st becomes the last day of
// the next month, the 30th of January in a leap year becomes 29 February, and December rolls into
// the next year.
TEST(TfmNewDescribe, DefaultDateIsAMonthOnToTheSecond)
{
    clientsTestApp();
    const struct
    {
        const char* name;
        QDateTime now;
        QDateTime expected;
    } rows[] = {
        {"31 January", QDateTime(QDate(2026, 1, 31), QTime(10, 0, 5, 700)),
         QDateTime(QDate(2026, 2, 28), QTime(10, 0, 5))},
        {"leap year", QDateTime(QDate(2028, 1, 30), QTime(23, 59, 59)),
         QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59))},
        {"year end", QDateTime(QDate(2026, 12, 15), QTime(8, 0)), QDateTime(QDate(2027, 1, 15), QTime(8, 0))},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TfmNewDescribe::DefaultDateEnd(r.now), r.expected) << r.name;
}

// Creates, refuses a duplicate, edits, refuses an over-long note and deletes a subscription of
// client 7.
TEST_F(ClientWindows, SubscriptionsAreCreatedChangedAndDeleted)
{
    clients().setFiltered(false);
    locate(7);
    area->actShowDescribes()->trigger();
    area->UpdateActions(true);
    const QDateTime date(QDate(2027, 3, 1), QTime(12, 30, 15));
    // The end date is set 400 ms past a whole second; the saved date must equal the whole second.
    auto create = [&](const QString& note) {
        runner.answer = answerDialog<TfmNewDescribe>([&](TfmNewDescribe& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Новая подписка"));
            d.edtDateEnd()->setDateTime(date.addMSecs(400));
            d.edtComment()->setPlainText(note);
            d.btnOk()->click();
            return d.result();
        });
        area->actAddDescribe()->trigger();
    };
    const QString count = "select count(*) from tev.tev_web_describes where wbd_client_id = 7";
    const QString before = adminValue(count);
    create("line one\nline two");
    db::Query* describes = dm().queries().oqDescribes;
    EXPECT_EQ(adminValue(count).toInt(), before.toInt() + 1);
    EXPECT_EQ(describes->value("WBD_DATE_END").toDateTime(), date);
    // The note's line break is stored as CR LF.
    EXPECT_EQ(describes->value("WBD_COMMENT").toString(), "line one\r\nline two");

    // A second subscription with the same end date is refused with one message, the count stays
    // and the current row stays on the first.
    create("again");
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text,
              QString::fromUtf8("Такая дата блокировки для этого клиента уже назначена"));
    EXPECT_EQ(adminValue(count).toInt(), before.toInt() + 1);
    EXPECT_EQ(describes->value("WBD_DATE_END").toDateTime(), date);

    // OK without edits calls nothing.
    const QString journal = adminValue("select count(*) from tev.tev_events_journal");
    runner.answer = answerDialog<TfmNewDescribe>([](TfmNewDescribe& d) {
        d.btnOk()->click();
        return d.result();
    });
    // Actions are updated so the edit action is enabled for the new current subscription.
    area->UpdateActions(true);
    area->actEditDescribe()->trigger();
    EXPECT_EQ(adminValue("select count(*) from tev.tev_events_journal"), journal);

    runner.answer = answerDialog<TfmNewDescribe>([&](TfmNewDescribe& d) {
        d.edtDateEnd()->setDateTime(date.addDays(1));
        d.btnOk()->click();
        return d.result();
    });
    area->actEditDescribe()->trigger();
    EXPECT_EQ(describes->value("WBD_DATE_END").toDateTime(), date.addDays(1));

    // A note longer than the column once its line ends are CR LF is refused.
    TfmNewDescribe tooLong;
    // 250 letters and five line breaks are 255 characters shown but 260 once each break is stored
    // as CR LF, so OK is refused.
    tooLong.edtComment()->setPlainText(QString(250, 'x') + QString(5, '\n'));
    tooLong.btnOkClick();
    EXPECT_EQ(tooLong.result(), 0);

    presenter.clear();
    // Clears earlier messages and answers the delete confirmation with OK, so the subscription is
    // deleted and the count returns to its start.
    presenter.answer(lang::mrOk);
    area->actDelDescribe()->trigger();
    EXPECT_EQ(presenter.last().text, QString::fromUtf8("Удалить выбранную подписку?"));
    EXPECT_EQ(adminValue(count), before);
}
