// Every window that writes, opened on stored values at their extremes and accepted without a
// touch, leaves the portal as it was (but for the writes the window must make, named per row);
// with one field edited, only that field changes.
//
// Each pass runs on a copy of the portal of its own, seeded, signed in through the main window;
// the whole schema is read before and after, and the difference is compared line by line. A new
// window that writes adds one row.

#include "ClientPermissions.h"
#include "ClientsWorkArea.h"
#include "DBGrid.h"
#include "Dataset.h"
#include "MemDataset.h"
#include "PortalCodec.h"
#include "Query.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TfmADBonusRanges.h"
#include "TfmADRangesModify.h"
#include "TfmConfig.h"
#include "TfmEditClientGroup.h"
#include "TfmEditGroupForNews.h"
#include "TfmEditString.h"
#include "TfmGroupForNewsEdit.h"
#include "TfmLoginPassEdit.h"
#include "TfmManager.h"
#include "TfmManagerEdit.h"
#include "TfmNewDescribe.h"
#include "TfmNewsEdit.h"
#include "TfmPOSUpd.h"
#include "TfmPOSes.h"
#include "TfmSchemesForWeb.h"
#include "TfmSelectEmForManager.h"
#include "TfmSelectGroupForNews.h"
#include "TfmSettings.h"
#include "TfmSubscriberSelect.h"
#include "TfmTermsForWeb.h"
#include "TfmTransactionGroups.h"
#include "TfmTrnTypes.h"
#include "TfmUpdTrnTypeInGroup.h"
#include "TfrmClientEdit.h"
#include "TfrmCryptDataSettings.h"
#include "TfrmEditBillingSettings.h"
#include "TfrmEditEmitChangeParams.h"
#include "TfrmEmitentSelect.h"
#include "TfrmHelpEdit.h"
#include "TfrmHelpTypeEdit.h"
#include "TfrmLimitEdit.h"
#include "TfrmLimitsEdit.h"
#include "TfrmLoginEdit.h"
#include "TfrmMain.h"
#include "TfrmNews.h"
#include "TfrmOrderDownload.h"
#include "TfrmOrderUnload.h"
#include "TfrmPhraseTranslate.h"
#include "TfrmSelectEmitentPos.h"
#include "UntouchedWindowsSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace untouched;

namespace {

// ---------------------------------------------------------------------------------------------
// The rows

const QList<Row>& rows()
{
    // Built once on first call and shared by both tests through the instantiation below. Each row
    // gives its name, the drive that registers hands and opens the window, the windows that must
    // have opened, the lines an untouched pass must write, the lines the one edit adds or (with a
    // leading "-") takes out, and the messages the untouched pass must show, which default to
    // none.
    static const QList<Row> table = {
        {"PortalSettings",
         [](Operator& s) {
             // The settings window opens once per pass, so testing s.edit here, rather than
             // calling editHere, still makes exactly one edit.
             s.on<TfmSettings>("TfmSettings", [&s](TfmSettings& w) {
                 if (s.edit)
                     qobject_cast<QLineEdit*>(w.control(QStringLiteral("APP_TITLE")))
                         ->setText(QStringLiteral("Кабинет"));
                 // OK writes every key the window holds. The required lines show the seeded
                 // extremes being pulled in: 2000 attempts become the bound 1000, port 70000
                 // becomes 65535, the choice 7 becomes 0, decimal count 1 becomes null, and the
                 // deleted PSW_MIN_LENGTH and HIDE_LOCATOR come back as 5 and 0.
                 w.OkBtn()->click();
             });
             // The main window's action of that name opens the window modally through the runner,
             // and so through Operator::answer, which calls the hand registered above.
             s.command("acSettings");
         },
         {"TfmSettings"},
         // The window writes every key as it shows it: numbers outside their control as the nearest
         // bound, choices the list lacks as none, missing keys as their defaults.
         settingWritten("PSW_ATTEMPTS_COUNT", QStringLiteral("2000"), QStringLiteral("1000")) +
             settingWritten("FB_SMTP_PORT", QStringLiteral("70000"), QStringLiteral("65535")) +
             settingWritten("CAN_SEND_OC_IMM", QStringLiteral("7"), QStringLiteral("0")) +
             settingWritten("CURR_DECIMAL_COUNT", QStringLiteral("1"), QString()) +
             QStringList{addedConfig("PSW_MIN_LENGTH", QStringLiteral("5")),
                         journal(6, QStringLiteral("PSW_MIN_LENGTH"), QStringLiteral("PARAM_VAL"), QString(),
                                 QStringLiteral("5")),
                         addedConfig("HIDE_LOCATOR", QStringLiteral("0")),
                         QStringLiteral("tev_web_settings+ {id: \"1\", pos_sort_type: \"0\"}"),
                         journal(6, QStringLiteral("HIDE_LOCATOR"), QStringLiteral("PARAM_VAL"), QString(),
                                 QStringLiteral("0"))},
         settingWritten("APP_TITLE", QStringLiteral("Личный кабинет клиента"), QStringLiteral("Кабинет"))},

        {"ClientProperties",
         [](Operator& s) {
             // Client 7 is seeded in state 4, and the row expects index 4 of the state list to
             // write state 5, with a journal line of type 1. Accepting untouched must write
             // nothing, even though its address list and description are at their longest.
             s.on<TfrmClientEdit>("TfrmClientEdit", [&s](TfrmClientEdit& d) {
                 if (s.edit)
                     d.cbState()->setCurrentIndex(4);
                 d.btnOk()->click();
             });
             // The edit command acts on the current client, so the list must first be unfiltered,
             // located on client 7 and the commands refreshed.
             s.toClient(7);
             s.area().actEditClient()->trigger();
         },
         {"TfrmClientEdit"},
         {},
         {changed("tev_web_clients", QStringLiteral("7"), "wbc_client_state", QStringLiteral("4"),
                  QStringLiteral("5")),
          journal(1, QStringLiteral("WEB_CLIENT 7"), QStringLiteral("WBC_CLIENT_STATE"), QStringLiteral("4"),
                  QStringLiteral("5"))}},

        {"BulkClientEdit",
         [](Operator& s) {
             // Nothing chosen is refused; the edit sets one box for the ticked client.
             s.on<TfmEditClientGroup>("TfmEditClientGroup", [&s](TfmEditClientGroup& d) {
                 // Untouched, OK with no property chosen is refused with the one message the row
                 // lists, and nothing is written. The edit ticks the test-client box, which flips
                 // test_client from 0 to 1.
                 if (s.edit)
                     d.box(ClientPermissions::TestClient)->setCheckState(Qt::Checked);
                 d.btnOk()->click();
             });
             s.toClient(7);
             // The bulk command works on ticked clients, so client 7 is ticked here. The commands
             // are then refreshed a second time so that they see the tick.
             s.area().ToggleCurrentTick();
             s.area().UpdateActions(true);
             s.area().acEditClientKind()->trigger();
         },
         {"TfmEditClientGroup"},
         {},
         {changed("tev_web_clients", QStringLiteral("7"), "test_client", QStringLiteral("0"), QStringLiteral("1")),
          journal(1, QStringLiteral("WEB_CLIENT 7"), QStringLiteral("TEST_CLIENT"), QStringLiteral("0"),
                  QStringLiteral("1"))},
         {QStringLiteral("Не выбрано ни одного свойства")}},

        {"Subscription",
         [](Operator& s) {
             // The end date is moved by one day. 2030-12-31 23:59:59 becomes 2031-01-01 23:59:59,
             // which the journal records in the day-first form the dialog shows.
             s.on<TfmNewDescribe>("TfmNewDescribe", [&s](TfmNewDescribe& d) {
                 if (s.edit)
                     d.edtDateEnd()->setDateTime(d.edtDateEnd()->dateTime().addDays(1));
                 d.btnOk()->click();
             });
             s.toClient(7);
             // The subscriptions list is shown first and the commands are refreshed, so that the
             // edit command works on the client's current subscription row.
             s.area().actShowDescribes()->trigger();
             s.area().UpdateActions(true);
             s.area().actEditDescribe()->trigger();
         },
         {"TfmNewDescribe"},
         {},
         {QStringLiteral("tev_web_describes[<any>].wbd_date_end: \"2030-12-31T23:59:59\" → \"2031-01-01T23:59:59\""),
          journal(8, QStringLiteral("WEB_DESCRIBE <any>"), QStringLiteral("WBD_DATE_END"),
                  QStringLiteral("31.12.2030 23:59:59"), QStringLiteral("01.01.2031 23:59:59"))}},

        {"LoginOfAClient",
         [](Operator& s) {
             // Toggling the active box of a login stored active gives the expected 1 → 0. The row
             // key is matched as <any> because login ids are not fixed by the seed.
             s.on<TfrmLoginEdit>("TfrmLoginEdit", [&s](TfrmLoginEdit& d) {
                 if (s.edit)
                     d.chkActive()->setChecked(!d.chkActive()->isChecked());
                 d.btnOk()->click();
             });
             s.toClient(7);
             // The client's own login of client 7 carries the seeded 255-character login name,
             // which the untouched OK must leave as stored.
             s.area().actShowLogins()->trigger();
             s.area().UpdateActions(true);
             s.area().actEditLogin()->trigger();
         },
         {"TfrmLoginEdit"},
         {},
         {QStringLiteral("tev_web_logins[<any>].wbl_is_active: \"1\" → \"0\""),
          journal(3, QStringLiteral("WEB_LOGIN <any>"), QStringLiteral("WBL_IS_ACTIVE"), QStringLiteral("1"),
                  QStringLiteral("0"))}},

        {"LoginOfAHolder",
         [](Operator& s) {
             // Same edit as for the client's own login, but on a card holder's login of client 2.
             s.on<TfrmLoginEdit>("TfrmLoginEdit", [&s](TfrmLoginEdit& d) {
                 if (s.edit)
                     d.chkActive()->setChecked(!d.chkActive()->isChecked());
                 d.btnOk()->click();
             });
             // Client 2 holds the holder login whose address the seed set to 240 letters plus a
             // domain.
             s.toClient(2);
             s.area().actShowLogins()->trigger();
             db::Query* logins = s.console.dm->queries().qryLogins;
             // Walks every login of client 2 and leaves the last one with a card holder current.
             // If there were none, the row first current after showing the logins would stay
             // current.
             for (int row = 0; row < logins->recordCount(); ++row)
                 if (!logins->value(row, logins->fieldIndex(QStringLiteral("CARD_HOLDER_ID"))).isNull())
                     logins->setCurrentRow(row);
             s.area().UpdateActions(true);
             s.area().actEditLogin()->trigger();
         },
         {"TfrmLoginEdit"},
         {},
         {QStringLiteral("tev_web_logins[<any>].wbl_is_active: \"1\" → \"0\""),
          journal(3, QStringLiteral("WEB_LOGIN <any>"), QStringLiteral("WBL_IS_ACTIVE"), QStringLiteral("1"),
                  QStringLiteral("0"))}},

        {"LoginPassword",
         [](Operator& s) {
             // OK stays off until a password is typed twice.
             s.on<TfmLoginPassEdit>("TfmLoginPassEdit", [&s](TfmLoginPassEdit& d) {
                 // Both fields get the same text. OK stays off until a password is typed twice, so
                 // only the editing pass can write.
                 if (s.edit) {
                     d.edtPassword()->setText(QStringLiteral("Nov0e-Slovo"));
                     d.edtConfirm()->setText(QStringLiteral("Nov0e-Slovo"));
                 }
                 // Untouched, the button is disabled and the click does nothing. Operator::answer
                 // then finds the dialog still visible and rejects it, so no password lines are
                 // required.
                 d.btnOk()->click();
             });
             s.toClient(7);
             s.area().actShowLogins()->trigger();
             s.area().UpdateActions(true);
             s.area().actEditPassLogin()->trigger();
         },
         {"TfmLoginPassEdit"},
         {},
         {QStringLiteral("tev_web_logins[<any>].wbl_password_md5: <any>"),
          QStringLiteral("tev_web_logins[<any>].wbl_date_password: <any>"),
          journal(4, QStringLiteral("WEB_LOGIN <any>"), QStringLiteral("WBL_PASSWORD"), QString(), QStringLiteral("***"))}},

        {"ClientMaximumLimits",
         [](Operator& s) {
             // Every service of the client through its dialog; the edit raises one day limit.
             s.on<TfrmLimitsEdit>("TfrmLimitsEdit", [&s](TfrmLimitsEdit& w) {
                 // Every service row of the client opens its limit dialog in turn.
                 onEveryRow(w.query(), [&] { w.actEditMaxLimit()->trigger(); });
             });
             // The hand keeps its own copy of first, because it is captured by value into a
             // mutable lambda. Only the first limit dialog of the editing pass gets the new day
             // limit.
             bool first = true;
             s.on<TfrmLimitEdit>("TfrmLimitEdit", [&s, first](TfrmLimitEdit& d) mutable {
                 if (s.edit && first)
                     d.edtDay()->setText(QStringLiteral("12345"));
                 first = false;
                 d.btnOk()->click();
             });
             // Client 4 is seeded with a day limit of 10040.125, a week limit of 9999999999999.999
             // and no month limit. Untouched OK must write none of them back. The edit writes
             // 12345.000, with three decimals, under the key "4,1" (client 4, service 1).
             s.toClient(4);
             s.area().actEditMaxLimits()->trigger();
         },
         {"TfrmLimitsEdit", "TfrmLimitEdit"},
         {},
         {QStringLiteral("tev_max_limits[4,1].max_day_limit: \"10040.125\" → \"12345.000\""),
          journal(9, QStringLiteral("SERVICE 1"), QStringLiteral("MAX_DAY_LIMIT"), QStringLiteral("10040.125"),
                  QStringLiteral("12345.000"))}},

        // ---- Emitent settings and the windows it opens
        {"EmitentExchangeParameters",
         [](Operator& s) {
             // Opens the exchange parameters for emitents 1, 4 and 8. After each locate, the
             // actions are refreshed so that the command follows the new current emitent.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 for (int id : {1, 4, 8}) {
                     w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), id);
                     w.updateActionsNow();
                     w.action(TfrmEmitentSelect::Cmd::acEmitentEditParams)->trigger();
                 }
             });
             s.on<TfrmEditEmitChangeParams>("TfrmEditEmitChangeParams", [&s](TfrmEditEmitChangeParams& d) {
                 // Only a dialog with its address field enabled can take the one edit. The row
                 // expects the edit on emitent 4, which the seed gave the 255-character list from
                 // emitentMail.
                 if (d.edEmail()->isEnabled() && s.editHere())
                     d.edEmail()->setText(QStringLiteral("exchange@neftservice.example"));
                 d.btnApply()->click();
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmEditEmitChangeParams"},
         {},
         {changed("tev_emitent", QStringLiteral("4"), "e_mail", emitentMail(), QStringLiteral("exchange@neftservice.example")),
          journal(7, QStringLiteral("EMITENT 4"), QStringLiteral("E_MAIL"), emitentMail(),
                  QStringLiteral("exchange@neftservice.example"))}},

        {"EmitentBilling",
         [](Operator& s) {
             // Opens the billing settings for emitents 1, 2 and 4, refreshing the actions after
             // each locate.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 for (int id : {1, 2, 4}) {
                     w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), id);
                     w.updateActionsNow();
                     w.action(TfrmEmitentSelect::Cmd::actBillingSettingsEdit)->trigger();
                 }
             });
             // The edit goes to the first dialog whose prefix field is enabled. The row expects
             // emitent 1, whose prefix changes from TEV to TE1. Emitent 4's escaped 100-character
             // service name and VAT of 99.99 must survive the untouched apply.
             s.on<TfrmEditBillingSettings>("TfrmEditBillingSettings", [&s](TfrmEditBillingSettings& d) {
                 if (d.edPrefix()->isEnabled() && s.editHere())
                     d.edPrefix()->setText(QStringLiteral("TE1"));
                 d.btnApply()->click();
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmEditBillingSettings"},
         {},
         {changed("tev_emitent", QStringLiteral("1"), "billing_prefix", QStringLiteral("TEV"), QStringLiteral("TE1")),
          journal(7, QStringLiteral("EMITENT 1"), QStringLiteral("BILLING_PREFIX"), QStringLiteral("TEV"),
                  QStringLiteral("TE1"))}},

        {"EmitentAcquirers",
         [](Operator& s) {
             // Opens the acquirer visibility list for emitent 1.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), 1);
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actEmitentPosVisible)->trigger();
             });
             // This hand clicks nothing, so answer rejects the window. The edit toggles emitent
             // 3's visibility, and the row still expects pos_visible 1 → 0, so the toggle itself
             // must write.
             s.on<TfrmSelectEmitentPos>("TfrmSelectEmitentPos", [&s](TfrmSelectEmitentPos& d) {
                 if (s.editHere()) {
                     d.list()->locate(QStringLiteral("EMITENT_ID_WEB"), 3);
                     d.ToggleVisibility();
                 }
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmSelectEmitentPos"},
         {},
         {changed("tev_emitent", QStringLiteral("3"), "pos_visible", QStringLiteral("1"), QStringLiteral("0")),
          journal(7, QStringLiteral("EMITENT 3"), QStringLiteral("POS_VISIBLE"), QStringLiteral("1"),
                  QStringLiteral("0"))}},

        {"EmitentMaximumLimits",
         [](Operator& s) {
             // Opens the maximum limits of emitent 1's services.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), 1);
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actEditLimits)->trigger();
             });
             s.on<TfrmLimitsEdit>("TfrmLimitsEdit", [](TfrmLimitsEdit& w) {
                 onEveryRow(w.query(), [&] { w.actEditMaxLimit()->trigger(); });
             });
             // Service 1 is seeded with a day limit of 50000.125 and a week limit of
             // 9999999999999.999. Untouched OK must keep both. The edit writes 60000.000.
             s.on<TfrmLimitEdit>("TfrmLimitEdit", [&s](TfrmLimitEdit& d) {
                 if (s.editHere())
                     d.edtDay()->setText(QStringLiteral("60000"));
                 d.btnOk()->click();
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmLimitsEdit", "TfrmLimitEdit"},
         {},
         {changed("tev_service", QStringLiteral("1"), "max_day_limit", QStringLiteral("50000.125"),
                  QStringLiteral("60000.000")),
          journal(9, QStringLiteral("SERVICE 1"), QStringLiteral("MAX_DAY_LIMIT"), QStringLiteral("50000.125"),
                  QStringLiteral("60000.000"))}},

        {"ExchangeUnloadOrder",
         [](Operator& s) {
             // No emitent is located, because the order command is not tied to one.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actOrderUpdate)->trigger();
             });
             // The seed multiplied the positions of emitents 1, 4, 7, 8 and 9 by ten, giving 10 to
             // 50. Applying untouched renumbers them 1 to 5, as the window shows them. The edit
             // moves the last row up, so emitents 8 and 9 end at 5 and 4 instead of 4 and 5.
             s.on<TfrmOrderUnload>("TfrmOrderUnload", [&s](TfrmOrderUnload& w) {
                 if (s.editHere()) {
                     w.list()->last();
                     w.updateActionsNow();
                     w.action(TfrmOrderUnload::Cmd::actUp)->trigger();
                 }
                 w.btnApply()->click();
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmOrderUnload"},
         // Positions stored with gaps are written as 1..n, as the window shows them.
         unloadOrderWritten({{1, 10, 1}, {4, 20, 2}, {7, 30, 3}, {8, 40, 4}, {9, 50, 5}}),
         without(unloadOrderWritten({{8, 40, 4}, {9, 50, 5}})) +
             unloadOrderWritten({{8, 40, 5}, {9, 50, 4}})},

        {"ExchangeDownloadOrder",
         [](Operator& s) {
             // As for the unload order, the command needs no located emitent.
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::acOrderDownload)->trigger();
             });
             // An untouched apply must write nothing. In the edited pass, moving level 1 down is
             // expected to swap levels 1 and 2: emitents 1 and 8 go from 1 to 2, and emitent 7
             // goes from 2 to 1.
             s.on<TfrmOrderDownload>("TfrmOrderDownload", [&s](TfrmOrderDownload& w) {
                 if (s.editHere()) {
                     w.selectLevel(1);
                     w.updateActionsNow();
                     w.action(TfrmOrderDownload::Cmd::actDown)->trigger();
                 }
                 w.btnApply()->click();
             });
             s.command("acEmitentSelect");
         },
         {"TfrmEmitentSelect", "TfrmOrderDownload"},
         {},
         downloadOrderWritten({{1, 1, 2}, {7, 2, 1}, {8, 1, 2}})},

        // ---- Exchange services
        {"ExchangeConfiguration",
         [](Operator& s) {
             // Each emitent's security settings are opened and saved untouched before the main
             // save.
             s.on<TfmConfig>("TfmConfig", [&s](TfmConfig& w) {
                 db::Query* emitents = w.oqEmitents();
                 // If the emitents query is not open, the loop does nothing and no security dialog
                 // opens.
                 for (int row = 0; emitents->isOpen() && row < emitents->recordCount(); ++row) {
                     emitents->setCurrentRow(row);
                     w.updateActionsNow();
                     w.action(TfmConfig::Cmd::actEditEmitentSecurity)->trigger();
                 }
                 // The edit turns the empty SMTPServer key into a value. The edited lines
                 // therefore drop the empty added key and add the valued key with its journal
                 // line.
                 if (s.editHere())
                     w.findChild<QLineEdit*>(QStringLiteral("edtSMTPServer"))->setText(QStringLiteral("smtp.new.example"));
                 w.btnSave()->click();
             });
             // Saved as shown. The row requires nothing from it, so its save must not change
             // stored values.
             s.on<TfrmCryptDataSettings>("TfrmCryptDataSettings",
                                         [](TfrmCryptDataSettings& d) { d.btnSave()->click(); });
             // Besides the added keys, nothing may change. The seeded IntervalWeb of 2147483647,
             // SMTPPort of 70000, POP3Port of 0 and the longest folder and sender must all be kept
             // as stored. The empty added keys are expected without journal lines.
             ShowExchangeSettings(s.main, *s.console.dm, 3);
         },
         {"TfmConfig", "TfrmCryptDataSettings"},
         // Every key is written as the window shows it: the connection's server, scheme and home, and
         // the keys the portal lacks, empty.
         QStringList{addedConfig("ServerNameWeb", QStringLiteral("TEVTEST")),
                     journal(6, QStringLiteral("ServerNameWeb"), QStringLiteral("PARAM_VAL"), QString(),
                             QStringLiteral("TEVTEST")),
                     addedConfig("ShemaWeb", QStringLiteral("TEV")),
                     journal(6, QStringLiteral("ShemaWeb"), QStringLiteral("PARAM_VAL"), QString(), QStringLiteral("TEV")),
                     addedConfig("OraHomeWeb", QStringLiteral("1")),
                     journal(6, QStringLiteral("OraHomeWeb"), QStringLiteral("PARAM_VAL"), QString(), QStringLiteral("1"))} +
             addedConfigs({"FolderOutWeb", "FolderWebInSrvc", "POP3Get", "POP3Login", "POP3Pass", "POP3Server",
                           "SMTPLogin", "SMTPPass", "SMTPServer"}),
         {QLatin1Char('-') + addedConfig("SMTPServer", QString()), addedConfig("SMTPServer", QStringLiteral("smtp.new.example")),
          journal(6, QStringLiteral("SMTPServer"), QStringLiteral("PARAM_VAL"), QString(),
                  QStringLiteral("smtp.new.example"))}},

        // ---- Reference data
        {"ServicePoints",
         [](Operator& s) {
             // Point 1 has its name and address escaped at 255 characters, and point 2 has no
             // address. Both are opened and accepted untouched, and neither may change.
             s.on<TfmPOSes>("TfmPOSes", [](TfmPOSes& w) {
                 db::Query* q = w.list();
                 for (int id : seededPoints()) {
                     q->locate(QStringLiteral("POS_NUM_WEB"), id);
                     w.acUpdPOSExecute();
                 }
             });
             // The first point opened, point 1, takes the edit: its visibility flips from 1 to 0.
             s.on<TfmPOSUpd>("TfmPOSUpd", [&s](TfmPOSUpd& d) {
                 if (s.editHere())
                     d.chkVisible()->setChecked(!d.chkVisible()->isChecked());
                 // Accepts directly rather than through a button.
                 d.accept();
             });
             s.command("acPOSes");
         },
         {"TfmPOSes", "TfmPOSUpd"},
         {},
         {changed("tev_pos", QStringLiteral("1"), "isvisible", QStringLiteral("1"), QStringLiteral("0")),
          journal(10, QStringLiteral("POS 1"), QStringLiteral("ISVISIBLE"), QStringLiteral("1"), QStringLiteral("0"))}},

        {"TransactionTypes",
         [](Operator& s) {
             // Only the editing pass acts here: changing the mark of type 8 turns 1 into -1. The
             // window is then rejected by answer, so the change must be written by the command
             // itself.
             s.on<TfmTrnTypes>("TfmTrnTypes", [&s](TfmTrnTypes& w) {
                 if (s.editHere()) {
                     w.list()->locate(QStringLiteral("TRNTYPE_NUMBER"), 8);
                     w.acChangeMark()->trigger();
                 }
             });
             s.command("acTrnTypes");
         },
         {"TfmTrnTypes"},
         {},
         {changed("tev_trntype", QStringLiteral("8"), "mark", QStringLiteral("1"), QStringLiteral("-1")),
          journal(11, QStringLiteral("TRNTYPE 8"), QStringLiteral("MARK"), QStringLiteral("1"), QStringLiteral("-1"))}},

        {"TransactionGroups",
         [](Operator& s) {
             // Group 1 is located again before the second command, in case the first command's
             // dialog moved the list.
             s.on<TfmTransactionGroups>("TfmTransactionGroups", [](TfmTransactionGroups& w) {
                 w.groups()->locate(QStringLiteral("GROUP_ID"), 1);
                 w.acUpdTrnTypeInGroupExecute();
                 w.groups()->locate(QStringLiteral("GROUP_ID"), 1);
                 w.acUpdTrnTypeGroupExecute();
             });
             // The choices survive a filter of the list (Ctrl+A): the edit is made before it.
             s.on<TfmUpdTrnTypeInGroup>("TfmUpdTrnTypeInGroup", [&s](TfmUpdTrnTypeInGroup& d) {
                 // The edit ticks type 2 by writing "+" into RCHECK before the filter runs, so
                 // that the row checks the tick survives the filter.
                 db::Query* q = d.OraQuery1();
                 if (s.editHere()) {
                     q->locate(QStringLiteral("TRNTYPE_NUMBER"), 2);
                     q->setValueAt(q->currentRow(), q->fieldIndex(QStringLiteral("RCHECK")), QStringLiteral("+"));
                 }
                 // The filter command needs the grid focused. It opens gridtools::FilterDialog,
                 // which the hand below accepts.
                 d.findChild<DBGrid*>(QStringLiteral("grdTrnTypes"))->setFocus();
                 d.pFilter()->trigger();
                 d.OkBtn()->click();
             });
             // Registered as QDialog, because the class name is matched from the metaobject string
             // alone.
             s.on<QDialog>("gridtools::FilterDialog", [](QDialog& d) { d.accept(); });
             // The group name dialog and the translations are accepted through the shared helpers.
             // The edit lands in the first of these dialogs only if the members dialog has not
             // already used it.
             acceptEditString(s);
             acceptTranslations(s);
             // Closing the window writes the switch stored as " 1" back as "1". The detach and
             // reattach journal of types 1 and 8 is optional, and the edit attaches type 2 to
             // group 1.
             s.command("acTrnTypeGroup");
         },
         {"TfmTransactionGroups", "TfmUpdTrnTypeInGroup", "gridtools::FilterDialog", "TfmEditString",
          "TfrmPhraseTranslate"},
         // The switch is written back as "1" or "0" when the window closes. Applying the members detaches
         // the group's types and attaches the chosen ones again, which the journal may show.
         QStringList{config("USE_TRNTYPE_GROUP", QStringLiteral(" 1"), QStringLiteral("1")),
                     journal(6, QStringLiteral("USE_TRNTYPE_GROUP"), QStringLiteral("PARAM_VAL"), QStringLiteral(" 1"),
                             QStringLiteral("1"))} +
             allowed(memberReattached({1, 8}, 1)),
         {changed("tev_trntype", QStringLiteral("2"), "group_id", QString(), QStringLiteral("1")),
          journal(22, QStringLiteral("TRNTYPE 2"), QStringLiteral("GROUP_ID"), QString(), QStringLiteral("1"))}},

        {"SchemesForWeb",
         [](Operator& s) {
             // Every scheme's name goes through the single-line dialog. Only the first gets "Новое
             // название".
             s.on<TfmSchemesForWeb>("TfmSchemesForWeb", [](TfmSchemesForWeb& w) {
                 onEveryRow(w.list(), [&] { w.acEditExecute(); });
             });
             acceptEditString(s);
             // The expected before value is the seeded 50-character text passed through
             // EncodeUnicodeEscapes, the escaped form the seed stored for language 25.
             s.command("acSchemesForWeb");
         },
         {"TfmSchemesForWeb", "TfmEditString"},
         {},
         {changed("tev_phrases", QStringLiteral("1,2,25"), "phrase", EncodeUnicodeEscapes(scripts(50)),
                  QStringLiteral("Новое название")),
          journal(23, QStringLiteral("SCHEMA 1/0"), QStringLiteral("SCHEMA_NAME/25"), EncodeUnicodeEscapes(scripts(50)),
                  QStringLiteral("Новое название"))}},

        {"TermsForWeb",
         [](Operator& s) {
             // Same as the schemes, over the terms, where the seeded name is 255 characters long.
             s.on<TfmTermsForWeb>("TfmTermsForWeb", [](TfmTermsForWeb& w) {
                 onEveryRow(w.list(), [&] { w.acEditExecute(); });
             });
             acceptEditString(s);
             s.command("acTermsForWeb");
         },
         {"TfmTermsForWeb", "TfmEditString"},
         {},
         {changed("tev_phrases", QStringLiteral("1,1,25"), "phrase", EncodeUnicodeEscapes(scripts(255)),
                  QStringLiteral("Новое название")),
          journal(23, QStringLiteral("TERM 1"), QStringLiteral("TERM_NAME/25"), EncodeUnicodeEscapes(scripts(255)),
                  QStringLiteral("Новое название"))}},

        {"Help",
         [](Operator& s) {
             // Every help item's dialog is opened and applied.
             s.on<TfrmHelpEdit>("TfrmHelpEdit", [](TfrmHelpEdit& w) {
                 onEveryRow(w.list(), [&] { w.acEditTrnTypeExecute(); });
             });
             // The name field is disabled for some items, and those cannot take the edit. The row
             // expects the edit on item 10000 in language 25, the own item seeded with a
             // 100-character name. The 4000-character descriptions of several lines must survive
             // untouched.
             s.on<TfrmHelpTypeEdit>("TfrmHelpTypeEdit", [&s](TfrmHelpTypeEdit& d) {
                 auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtName"));
                 if (name->isEnabled() && s.editHere())
                     name->setText(QStringLiteral("Связь с администратором"));
                 d.btnApply()->click();
             });
             s.command("acHelp");
         },
         {"TfrmHelpEdit", "TfrmHelpTypeEdit"},
         {},
         {changed("tev_help", QStringLiteral("10000,25"), "tev_help_name", EncodeUnicodeEscapes(scripts(100)),
                  QStringLiteral("Связь с администратором")),
          journal(12, QStringLiteral("HELP 10000/25"), QStringLiteral("TEV_HELP_NAME"), EncodeUnicodeEscapes(scripts(100)),
                  QStringLiteral("Связь с администратором"))}},

        {"News",
         [](Operator& s) {
             // For each news item, the edit dialog and the group choice are opened. The saved id
             // re-locates the item after each command, in case the command moved the current row.
             s.on<TfrmNews>("TfrmNews", [](TfrmNews& w) {
                 db::Query* q = w.news();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     const QVariant id = q->value(QStringLiteral("NEWS_ID"));
                     w.acEditNewsExecute();
                     q->locate(QStringLiteral("NEWS_ID"), id);
                     w.acSelectGroupExecute();
                     q->locate(QStringLiteral("NEWS_ID"), id);
                 }
             });
             // The first news item opened, news 1, takes the edit: its cardholder visibility flips
             // from 1 to 0. News 2 carries the seeded longest texts and a time to the second.
             s.on<TfmNewsEdit>("TfmNewsEdit", [&s](TfmNewsEdit& d) {
                 if (s.editHere())
                     d.chkCardholders()->setChecked(!d.chkCardholders()->isChecked());
                 d.btnOk()->click();
             });
             // Accepted untouched. The group choice must write nothing.
             s.on<TfmSelectGroupForNews>("TfmSelectGroupForNews",
                                         [](TfmSelectGroupForNews& d) { d.btnOk()->click(); });
             s.command("actShowNews");
         },
         {"TfrmNews", "TfmNewsEdit", "TfmSelectGroupForNews"},
         {},
         {changed("tev_news", QStringLiteral("1"), "cardholder_visibility", QStringLiteral("1"), QStringLiteral("0")),
          journal(14, QStringLiteral("NEWS 1"), QStringLiteral("CARDHOLDER_VISIBILITY"), QStringLiteral("1"),
                  QStringLiteral("0"))}},

        {"NewsGroups",
         [](Operator& s) {
             // Same pattern as the news, over the groups: edit the group, then choose its
             // subscribers, re-locating by id after each.
             s.on<TfmEditGroupForNews>("TfmEditGroupForNews", [](TfmEditGroupForNews& w) {
                 db::Dataset* q = w.ListDataset();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     const QVariant id = q->value(QStringLiteral("GROUP_ID"));
                     w.acUpdGroupExecute();
                     q->locate(QStringLiteral("GROUP_ID"), id);
                     w.acSelectSubscriberExecute();
                     q->locate(QStringLiteral("GROUP_ID"), id);
                 }
             });
             // The edit renames group 1. Group 3's 255-character name must survive the untouched
             // OK.
             s.on<TfmGroupForNewsEdit>("TfmGroupForNewsEdit", [&s](TfmGroupForNewsEdit& d) {
                 if (s.editHere())
                     d.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Все клиенты"));
                 d.OkClick();
             });
             // An empty hand, so answer rejects the subscriber choice.
             s.on<TfmSubscriberSelect>("TfmSubscriberSelect", [](TfmSubscriberSelect&) {});
             s.command("actShowEditGroupForNews");
         },
         {"TfmEditGroupForNews", "TfmGroupForNewsEdit", "TfmSubscriberSelect"},
         {},
         {changed("tev_news_group", QStringLiteral("1"), "name_group", QStringLiteral("Все корпоративные клиенты"),
                  QStringLiteral("Все клиенты")),
          journal(20, QStringLiteral("GROUP 1"), QStringLiteral("NAME_GROUP"), QStringLiteral("Все корпоративные клиенты"),
                  QStringLiteral("Все клиенты"))}},

        {"Managers",
         [](Operator& s) {
             // For each manager, the password dialog and the emitent choice are opened,
             // re-locating by id after each.
             s.on<TfmManager>("TfmManager", [](TfmManager& w) {
                 db::Query* q = w.managers();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     const QVariant id = q->value(QStringLiteral("MANAGER_ID"));
                     w.acEditPasswordExecute();
                     q->locate(QStringLiteral("MANAGER_ID"), id);
                     w.acAddEmitentExecute();
                     q->locate(QStringLiteral("MANAGER_ID"), id);
                 }
             });
             // Untouched, the empty password is refused with one message per manager. The row
             // lists three. The edit types a password for the first manager only.
             s.on<TfmManagerEdit>("TfmManagerEdit", [&s](TfmManagerEdit& d) {
                 // No password typed: refused.
                 if (s.editHere())
                     d.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("Manager-3x"));
                 d.OkBtn()->click();
             });
             // Accepted untouched. The emitent choice must write nothing.
             s.on<TfmSelectEmForManager>("TfmSelectEmForManager",
                                         [](TfmSelectEmForManager& d) { d.btnOk()->click(); });
             s.command("actManager");
         },
         {"TfmManager", "TfmManagerEdit", "TfmSelectEmForManager"},
         {},
         {QStringLiteral("tev_manager[<any>].manager_password_md5: <any>"),
          journal(15, QStringLiteral("MANAGER <any>"), QStringLiteral("MANAGER_PASSWORD"), QString(), QStringLiteral("***"))},
         // Without a password typed the dialog refuses, once for each manager.
         QStringList(3, QStringLiteral("Пароль не может быть пустым. Задайте пароль."))},

        {"BonusRangesMonthlyVolume", bonusRanges("acADBonusRangePrMes"), {"TfmADBonusRanges", "TfmADRangesModify"}, {},
         {changed("tev_ad_ranges", QStringLiteral("1"), "percent", QStringLiteral("0.00"), QStringLiteral("7.00")),
          journal(21, QStringLiteral("AD_RANGE 0/1"), QStringLiteral("BONUS_RANGE"), QStringLiteral("0 - 999: 0%"),
                  QStringLiteral("0 - 999: 7%"))}},
        {"BonusRangesCorrection", bonusRanges("acADBonusRangePopravka"), {"TfmADBonusRanges", "TfmADRangesModify"},
         {}, {changed("tev_ad_ranges", QStringLiteral("6"), "percent", QStringLiteral("-0.50"), QStringLiteral("7.00")),
          journal(21, QStringLiteral("AD_RANGE 1/6"), QStringLiteral("BONUS_RANGE"), QStringLiteral("0 - 499: -0.5%"),
                  QStringLiteral("0 - 499: 7%"))}},

        {"FeedbackTypesAndTranslations",
         [](Operator& s) {
             // The types are written at once; the settings window itself is cancelled.
             s.on<TfmSettings>("TfmSettings", [](TfmSettings& w) {
                 // Every feedback type's name and translations are edited, and they are written as
                 // each dialog closes.
                 db::Query* q = w.feedbackTypes();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     const QVariant id = q->value(QStringLiteral("TYPE_ID"));
                     w.acEditFeedbackTypeExecute();
                     q->locate(QStringLiteral("TYPE_ID"), id);
                 }
                 // Cancelling the settings window must not undo the type edits. The row expects
                 // the name and the language-25 phrase changed.
                 w.reject();
             });
             acceptEditString(s);
             acceptTranslations(s);
             s.command("acSettings");
         },
         {"TfmSettings", "TfmEditString", "TfrmPhraseTranslate"},
         {},
         {changed("tev_type_feedback_msg", QStringLiteral("1"), "type_name", EncodeUnicodeEscapes(scripts(255)),
                  QStringLiteral("Новое название")),
          changed("tev_phrases", QStringLiteral("1,4,25"), "phrase", EncodeUnicodeEscapes(scripts(255)),
                  QStringLiteral("Новое название")),
          journal(13, QStringLiteral("FEEDBACK_TYPE 1"), QStringLiteral("TYPE_NAME/25"), EncodeUnicodeEscapes(scripts(255)),
                  QStringLiteral("Новое название"))}},
    };
    // Returned by reference to the static table, so ValuesIn copies rows from one shared list.
    return table;
}

// Each row run without edits: only the required lines may be written, and the shown messages must
// match the row's exactly.
TEST_P(UntouchedWindows, AcceptedUntouchedWriteOnlyWhatTheyMust)
{
    check(false);
}

// Each row run with the one edit: the required lines are adjusted by the edited lines. Messages
// are not compared in this pass.
TEST_P(UntouchedWindows, OneEditChangesThatFieldOnly)
{
    check(true);
}

// One instance of both tests per row.
INSTANTIATE_TEST_SUITE_P(EveryWritingWindow, UntouchedWindows, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // The row name becomes the test name, so names must be unique and
                             // contain only letters, digits and underscores, as gtest requires.
                             return std::string(info.param.name);
                         });

} // namespace
