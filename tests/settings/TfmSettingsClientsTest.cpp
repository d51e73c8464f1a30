/*
 * Checks that accepting the portal settings window reloads the clients work area. The fixture
 * opens the start emitent's clients. The test toggles SHOW_REPORT_NAME through a scripted settings
 * dialog, then expects the clients query reopened with the new flag, on the same client, with the
 * detail panes hidden. A cancelled dialog leaves the area as it was.
 */
#include "../clients/ClientsTestSupport.h"
#include "ClientsQuery.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "TfmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// Keeps the stored SHOW_REPORT_NAME value from set-up so that tear-down can write it back after
// the test flips it.
class SettingsAndClients : public WorkAreaTest
{
protected:
    void SetUp() override
    {
        WorkAreaTest::SetUp();
        // Stops when the base set-up skipped or failed, before any work-area calls are made.
        if (IsSkipped() || HasFatalFailure())
            return;
        reportName = adminValue(
            QStringLiteral("SELECT param_val FROM tev.tev_configs WHERE param_name = 'SHOW_REPORT_NAME'"));
        area->ChooseStartEmitent();
        area->OpenEmitentList(area->CurrentEmitentId());
        area->OpenEmitentData();
        window->show();
    }
    void TearDown() override
    {
        // The value is restored only when the base fixture made a module.
        if (module)
            adminValue(QStringLiteral("UPDATE tev.tev_configs SET param_val = '%1' WHERE param_name = "
                                      "'SHOW_REPORT_NAME'")
                           .arg(reportName));
    }
    db::Query& clients() { return *area->qryClients(); }
    QString reportName;
};

} // namespace

TEST_F(SettingsAndClients, AfterASaveTheClientsAreReadAgainOnTheSameClientWithThePanesHidden)
{
    ASSERT_GT(clients().recordCount(), 3);
    clients().setCurrentRow(3);
    const QVariant client = clients().value(QStringLiteral("WBC_ID"));
    area->actShowLogins()->trigger();
    ASSERT_EQ(area->shownPane(), ClientsWorkArea::Pane::Logins);
    // The flag was on before the test only if it was stored as "1". The dialog flips it.
    const bool before = reportName == QStringLiteral("1");

    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    runner.answer = answerDialog<TfmSettings>([&](TfmSettings& w) {
        w.show();
        // Clicking the box flips the flag. Accepting then saves and triggers the reload.
        qobject_cast<QCheckBox*>(w.control(QStringLiteral("SHOW_REPORT_NAME")))->click();
        w.accept();
        return w.result();
    });
    ShowPortalSettings(window.get(), *module->dm, area);
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(clients().paramByName(QString::fromLatin1(ClientsQuery::kReportNameParam)).value().toInt(),
              before ? 0 : 1);
    EXPECT_EQ(clients().paramByName(QString::fromLatin1(ClientsQuery::kEmitentParam)).value().toInt(),
              area->CurrentEmitentId());
    EXPECT_EQ(clients().value(QStringLiteral("WBC_ID")), client);
    EXPECT_EQ(area->shownPane(), ClientsWorkArea::Pane::None);
    EXPECT_TRUE(area->actHideDetail()->isChecked());

    // Cancelled, the window leaves the list as it is.
    area->actShowLogins()->trigger();
    runner.answer = answerDialog<TfmSettings>([](TfmSettings& w) {
        w.show();
        w.reject();
        return w.result();
    });
    ShowPortalSettings(window.get(), *module->dm, area);
    EXPECT_EQ(area->shownPane(), ClientsWorkArea::Pane::Logins);
}
