// The start-up and reload paths that used to end the program or leave traces behind.

#include "AppFolder.h"
#include "AppTestSupport.h"
#include "Catalogue.h"
#include "ClientsFilter.h"
#include "ClientsWorkArea.h"
#include "ConnectionSettings.h"
#include "DemoModalRunner.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "SharedQueries.h"
#include "SortOrderStore.h"
#include "TfmNormalConnect.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Returns the sort store's whole text as Latin-1, or an empty string when the file cannot be
// opened, so a missing file reads as holding no keys at all.
QString sortStoreText(const Console& c)
{
    QFile f(lang::fileInFolder(c.folder.path(), QStringLiteral("ZadUvazUDU.INI")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Looks the command up by object name among the window's descendants; a miss is recorded as a
// non-fatal failure naming the command, and null is returned to the caller.
QAction* action(QWidget& window, const char* name)
{
    auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

} // namespace

// A saved sort order that names a column the clients query lacks is reported once as an error and
// removed from the store, and the console still starts with its clients open.
TEST(StartupFaults, StaleSavedOrderIsDroppedAndTheConsoleStarts)
{
    REQUIRE_PG();
    Console c;
    QString key;
    {
        TfrmMain& w = c.open();
        key = QueryOrderKey(*w.workArea()->qryClients());
        w.close();
        c.window.reset();
    }
    // A stale or hand-edited entry: a column the query does not have.
    WriteOrderBy("tev", key, "NO_SUCH_COLUMN DESC");

    // Installed before the window opens, so it records every message shown while the workspace
    // loads.
    RecordingPresenter presenter;
    TfrmMain& w = c.open();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
    // The expected text is the reporting method's name followed by the translated message, with
    // the query and column names filled in as one argument.
    EXPECT_EQ(presenter.last().text, "TBaseForm.NotFindFieldForOrder: " +
                                         lang::format(lang::tr(u"rstr_fmtmsg_IncorrectSortingField"),
                                                      {"qryClients.NO_SUCH_COLUMN"}));
    QString saved;
    EXPECT_FALSE(ReadOrderBy("tev", key, saved)) << "the bad entry is removed";
    EXPECT_FALSE(w.isTerminated());
    EXPECT_TRUE(w.Initialized());
    EXPECT_TRUE(w.workArea()->qryClients()->isOpen());
    EXPECT_GT(w.workArea()->qryClients()->recordCount(), 0);

    // The next start is quiet.
    w.close();
    c.window.reset();
    // A fresh recorder for the third open: with the entry gone, nothing is shown.
    RecordingPresenter quiet;
    c.open();
    EXPECT_EQ(quiet.count(), 0);
}

TEST(StartupFaults, FailedStartLeavesNoDefinitionKeys)
{
    REQUIRE_PG();
    // The renamed view makes the start fail; the rename is undone in AdminChange's destructor,
    // which runs even when an ASSERT below ends the test early.
    AdminChange gone("alter view tev.v_tev_version_db rename to v_tev_version_db_gone",
                     "alter view tev.v_tev_version_db_gone rename to v_tev_version_db");
    Console c;
    RecordingPresenter presenter;
    TfrmMain& w = c.open();
    ASSERT_TRUE(w.isTerminated());
    EXPECT_EQ(presenter.count(), 1);
    // The check ignores letter case, so a key written as "_DEF" also fails it.
    EXPECT_FALSE(sortStoreText(c).contains("_def", Qt::CaseInsensitive)) << sortStoreText(c).toStdString();
}

TEST(StartupFaults, RegistrationWhoseReloadEndsTheProgramAnnouncesNothing)
{
    REQUIRE_PG();
    Console c;
    // Register mode is set before the window opens, while the version view still exists, so the
    // start itself succeeds.
    c.dm->SetRegisterMode(true);
    TfrmMain& w = c.open();
    ASSERT_FALSE(w.isTerminated());
    // The console's open transaction would keep the view locked.
    c.dm->session()->rollback();
    AdminChange gone("alter view tev.v_tev_version_db rename to v_tev_version_db_gone",
                     "alter view tev.v_tev_version_db_gone rename to v_tev_version_db");
    RecordingPresenter presenter;
    // The registration reloads the workspace, which now fails: the program ends with exactly one
    // error and no announcement that registration succeeded.
    w.command("actRegisterServices")->trigger();
    EXPECT_TRUE(w.isTerminated());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_FALSE(presenter.last().text.startsWith(lang::tr(u"vrstrCompRegistered")));
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
}

TEST(StartupFaults, TicksHiddenByTheFiltersAreNotCounted)
{
    REQUIRE_PG();
    Console c;
    TfrmMain& w = c.open();
    ClientsWorkArea& area = c.area();
    db::Query& clients = *area.qryClients();

    // The first private client is ticked after every tick is cleared, so the count starts at
    // exactly 1.
    area.clickClientType(ClientsFilter::TypePrivate);
    ASSERT_GT(clients.recordCount(), 0) << "the demo emitent has private clients";
    action(w, "acSelectNone")->trigger();
    clients.first();
    area.ToggleCurrentTick();
    EXPECT_EQ(area.SelectedCount(), 1);

    // Only firms shown: the ticked private client is hidden, nothing would be handed over.
    area.clickClientType(ClientsFilter::TypeFirms);
    // While only firms are shown the hidden tick is not counted; actMainUpdate refreshes the
    // commands' enabled state, so the invitation command goes off.
    EXPECT_EQ(area.SelectedCount(), 0);
    w.actMainUpdate();
    EXPECT_FALSE(action(w, "acSendInvitations")->isEnabled());

    // Shown again: counted again.
    area.clickClientType(ClientsFilter::TypeAll);
    // The tick was kept while hidden, so showing all clients counts it again.
    EXPECT_EQ(area.SelectedCount(), 1);
    w.actMainUpdate();
    EXPECT_TRUE(action(w, "acSendInvitations")->isEnabled());
}

TEST(StartupFaults, CommandsReloadTheirListsFirst)
{
    REQUIRE_PG();
    Console c;
    TfrmMain& w = c.open();
    RecordingPresenter presenter;
    SharedQueries& q = c.dm->queries();

    // The emitent list is reopened on the row that was current.
    ASSERT_TRUE(q.oqEmitentSelect->locate("EMITENT_ID_WEB", 4));
    // The spy counts reopenings of the emitent list, so the command must reopen it exactly once
    // and land back on the emitent with web id 4.
    QSignalSpy reopened(q.oqEmitentSelect, &db::Dataset::afterOpen);
    {
        ScriptedModalRunner settingsWindow; // closed at once
        w.command("acEmitentSelect")->trigger();
    }
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(q.oqEmitentSelect->asInteger("EMITENT_ID_WEB"), 4);

    // Help types are read anew, also after they were closed.
    q.oqHelpType->close();
    // The list was closed just above, so the one expected opening must come from the help command
    // itself.
    QSignalSpy helpOpened(q.oqHelpType, &db::Dataset::afterOpen);
    ScriptedModalRunner runner; // the help window closes at once
    w.command("acHelp")->trigger();
    EXPECT_EQ(helpOpened.count(), 1);
    EXPECT_TRUE(q.oqHelpType->isOpen());
}

TEST(StartupFaults, BothSourcesOnlyWhenTheEmitentHasSecondSourceClients)
{
    REQUIRE_PG();
    // An emitent with clients of both sources; then the same emitent with none of the second.
    const QString emitent = admin("select wbc_emitent_id from tev.v_tev_web_clients group by wbc_emitent_id "
                                  "having max(clientislnr) = 1 and min(clientislnr) = 0 order by 1 limit 1");
    ASSERT_FALSE(emitent.isEmpty()) << "the demo portal has an emitent with clients of both sources";
    const QString lnrIds =
        admin(QStringLiteral("select string_agg(wbc_id::text, ',') from tev.tev_web_clients "
                             "where wbc_emitent_id = %1 and clientislnr = 1")
                  .arg(emitent));
    // The first pass leaves the data alone; the second sets that emitent's second-source rows to
    // 0. Because c is declared after onlyFirst, the console is destroyed before the rows are set
    // back at the end of each pass.
    for (const bool secondSource : {true, false}) {
        SCOPED_TRACE(secondSource ? "with second-source clients" : "without");
        std::unique_ptr<AdminChange> onlyFirst;
        if (!secondSource)
            onlyFirst = std::make_unique<AdminChange>(
                QStringLiteral(
                    "update tev.tev_web_clients set clientislnr = 0 where wbc_id in (%1) returning 1")
                    .arg(lnrIds),
                QStringLiteral(
                    "update tev.tev_web_clients set clientislnr = 1 where wbc_id in (%1) returning 1")
                    .arg(lnrIds));
        Console c;
        c.open();
        ClientsWorkArea& area = c.area();
        // The view starts on one source, so the final source index shows only what
        // ShowBothSourcesWhenLnr chose for this emitent.
        area.clickSource(ClientsFilter::SourceOC);
        area.OpenEmitentList(emitent.toInt());
        ASSERT_TRUE(c.dm->queries().oqEmitentSelect->locate("EMITENT_ID_WEB", emitent.toInt()));
        area.OpenEmitentData();
        area.ShowBothSourcesWhenLnr();
        ASSERT_GT(area.qryClients()->recordCount(), 0);
        EXPECT_EQ(area.sourceIndex(), secondSource ? ClientsFilter::SourceOCandLC : ClientsFilter::SourceOC);
        // Ends the console's open transaction before the rows are set back.
        c.dm->session()->rollback();
    }
}

// Needs no database: the settings file exists only under a lower-case name, and the lookup by the
// mixed-case name must resolve to it.
TEST(StartupFaults, SettingsFileIsFoundWhateverItsLetterCase)
{
    QTemporaryDir folder;
    qputenv("TEV_APP_DIR", folder.path().toLocal8Bit());
    QFile ini(folder.filePath("dedadize.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CONNECTION]\r\nserver=SOMEWHERE\r\nuser=someone\r\n");
    ini.close();
    EXPECT_EQ(lang::applicationFile("DEDAdize.ini"), folder.filePath("dedadize.ini"));
    {
        lang::IniFile file(lang::applicationFile("DEDAdize.ini"));
        EXPECT_EQ(ConnectionSettings(file).user(), "someone");
    }
    // Reading through the resolved name must not create a second file under the requested
    // spelling.
    EXPECT_FALSE(QFile::exists(folder.filePath("DEDAdize.ini"))) << "no default file beside it";
    qunsetenv("TEV_APP_DIR");
}

TEST(StartupFaults, DemoRunnerTypesThePasswordAndConnects)
{
    REQUIRE_PG();
    ensureApplication();
    QTemporaryDir folder;
    qputenv("TEV_APP_DIR", folder.path().toLocal8Bit());
    QFile ini(folder.filePath("DEDAdize.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[CONNECTION]\r\nserver=%1\r\nuser=tev_user\r\n[SCHEMES]\r\nTEV=1\r\n")
                  .arg(PgFixture::serviceName())
                  .toUtf8());
    ini.close();
    // The real sign-in dialogs are registered instead of TestSignIn, so the demo runner drives the
    // dialog a person would see.
    TdmMain::RegisterConnectDialogs();
    DemoModalRunner demo(QStringLiteral("tev_user"), true);
    // The previous runner is kept and put back after the data module is gone, so later tests get
    // their own runner again.
    framework::ModalRunner* previous = framework::setModalRunner(&demo);
    {
        TdmMain dm;
        EXPECT_TRUE(dm.Connect());
        EXPECT_TRUE(dm.session()->connected());
        // Called explicitly before dm leaves its scope, in the same order Console's destructor
        // uses.
        dm.DataModuleDestroy();
    }
    framework::setModalRunner(previous);
    qunsetenv("TEV_APP_DIR");
}
