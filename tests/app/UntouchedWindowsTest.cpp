// Every window that writes, opened on stored values at their extremes and accepted without a
// touch, leaves the portal as it was (but for the writes the window must make, named per row);
// with one field edited, only that field changes.
//
// Each pass runs on a copy of the portal of its own, seeded, signed in through the main window;
// the whole schema is read before and after, and the difference is compared line by line. A new
// window that writes adds one row.

#include "AppTestSupport.h"
#include "ClientsWorkArea.h"
#include "PortalCopy.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "SharedQueries.h"
#include "TableDump.h"
#include "ClientPermissions.h"
#include "TfmEditClientGroup.h"
#include "TfmLoginPassEdit.h"
#include "TfmNewDescribe.h"
#include "TfmSettings.h"
#include "TfrmClientEdit.h"
#include "TfrmLimitEdit.h"
#include "TfrmLimitsEdit.h"
#include "TfrmLoginEdit.h"
#include "TfrmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using tabledump::shown;

// ---------------------------------------------------------------------------------------------
// Stored values at their extremes

// Letters of three scripts and a blank, repeated to the length asked.
QString scripts(int length, const QString& start = {})
{
    static const QString pattern = QString::fromUtf8("Жёлтый Ωμέγα 漢字かな ");
    QString text = start;
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    if (text.endsWith(QLatin1Char(' ')))
        text[length - 1] = QChar(0x5B57);
    return text;
}

// A note of several lines: CR LF, a bare LF and no-break spaces inside, in three scripts.
QString note(int length)
{
    static const QString pattern =
        QString::fromUtf8("Строка\u00A0один\r\nΓραμμή δύο\n第三行\u00A0テキスト; ");
    QString text;
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    while (text.back().isSpace() || text.back() == QLatin1Char(';'))
        text.back() = QChar(0x5B57);
    return text;
}

// A text as an SQL literal (dollar-quoted: kept as it is, line ends and all).
QString lit(const QString& text)
{
    return QStringLiteral("$t$") + text + QStringLiteral("$t$");
}

// A text as the portal stores it escaped.
[[maybe_unused]] QString escaped(const QString& text)
{
    return QStringLiteral("tev.tev_priv_encode_escapes(%1)").arg(lit(text));
}

// What every pass starts from, besides the demo portal.
QString commonSeed()
{
    QStringList sql;
    // Settings: texts at their longest, numbers outside their controls, keys missing.
    const auto set = [&](const char* key, const QString& value) {
        sql << QStringLiteral("INSERT INTO tev.tev_configs VALUES ('%1', %2) ON CONFLICT (param_name) DO UPDATE "
                              "SET param_val = excluded.param_val")
                   .arg(QString::fromLatin1(key), value);
    };
    set("EMT_NAME", lit(scripts(255)));
    set("EMT_CONTACTS", lit(note(255)));
    set("PSW_ATTEMPTS_COUNT", lit(QStringLiteral("2000")));
    set("FB_SMTP_PORT", lit(QStringLiteral("70000")));
    set("CAN_SEND_OC_IMM", lit(QStringLiteral("7")));
    set("CURR_DECIMAL_COUNT", lit(QStringLiteral("1")));
    sql << QStringLiteral("DELETE FROM tev.tev_configs WHERE param_name IN ('PSW_MIN_LENGTH', 'HIDE_LOCATOR')");

    // Client 7 (emitent 1, a firm with a client login and a subscription): the longest address
    // list and a description of several lines.
    const QString emails = [] {
        QString list;
        for (int i = 0; list.size() < 255; ++i)
            list += QStringLiteral("box%1@client7.example;").arg(i);
        return list.left(254) + QLatin1Char('x');
    }();
    sql << QStringLiteral("UPDATE tev.tev_web_clients SET wbc_email = %1, wbc_description = %2 WHERE wbc_id = 7")
               .arg(lit(emails), lit(note(255)));
    sql << QStringLiteral("UPDATE tev.tev_web_describes SET wbd_comment = %1 WHERE wbd_client_id = 7")
               .arg(lit(note(255)));
    // Its client login at the longest name; a holder's login of client 2 with the longest address.
    sql << QStringLiteral("UPDATE tev.tev_web_logins SET wbl_login_md5 = %1 WHERE wbl_web_client_id = 7 AND "
                          "card_holder_id IS NULL")
               .arg(lit(QStringLiteral("client7-") + QString(247, QLatin1Char('l'))));
    sql << QStringLiteral("UPDATE tev.tev_web_logins SET email = %1 WHERE wbl_web_client_id = 2 AND "
                          "card_holder_id IS NOT NULL")
               .arg(lit(QString(240, QLatin1Char('h')) + QStringLiteral("@holder.example")));
    // Maximum limits of client 4 (emitent 1): more decimals than shown, the largest amounts.
    sql << QStringLiteral("UPDATE tev.tev_max_limits SET max_day_limit = 10040.125, max_week_limit = "
                          "9999999999999.999, max_month_limit = NULL WHERE client_id_web = 4");
    return sql.join(QStringLiteral(";\n"));
}

// ---------------------------------------------------------------------------------------------
// Lines of the expected changes

QString config(const char* key, const QString& before, const QString& after)
{
    return QStringLiteral("tev_configs[%1].param_val: %2 → %3")
        .arg(QString::fromLatin1(key), shown(before), after.isNull() ? QStringLiteral("null") : shown(after));
}

QString addedConfig(const char* key, const QString& value)
{
    QJsonObject row{{QStringLiteral("param_name"), QString::fromLatin1(key)}};
    if (!value.isNull())
        row.insert(QStringLiteral("param_val"), value);
    return QStringLiteral("tev_configs+ ") + tabledump::shownRow(QStringLiteral("tev_configs"), row);
}

// A line of the events journal.
QString journal(int type, const QString& object, const QString& param, const QString& before,
                const QString& after, const QJsonObject& more = {})
{
    QJsonObject row = more;
    row.insert(QStringLiteral("event_type_id"), QString::number(type));
    row.insert(QStringLiteral("object_name"), object);
    row.insert(QStringLiteral("param_name"), param);
    if (!before.isNull())
        row.insert(QStringLiteral("param_value_before"), before);
    if (!after.isNull())
        row.insert(QStringLiteral("param_value_after"), after);
    return QStringLiteral("tev_events_journal+ ") + tabledump::shownRow(QStringLiteral("tev_events_journal"), row);
}

// A settings key written by the settings window: the value and its journal line.
QStringList settingWritten(const char* key, const QString& before, const QString& after)
{
    return {config(key, before, after), journal(6, QString::fromLatin1(key), QStringLiteral("PARAM_VAL"), before, after)};
}

QString changed(const char* table, const QString& key, const char* column, const QString& before,
                const QString& after)
{
    return QStringLiteral("%1[%2].%3: %4 → %5")
        .arg(QString::fromLatin1(table), key, QString::fromLatin1(column), shown(before),
             after.isNull() ? QStringLiteral("null") : shown(after));
}

// ---------------------------------------------------------------------------------------------
// The console and the person at it

// Every modal window runs through here: it is shown as exec shows it, the row's hand acts on it,
// and a window the hand left open is closed as its close button would.
struct Operator
{
    explicit Operator(bool editing) : edit(editing)
    {
        runner.answer = [this](QDialog& d) { return answer(d); };
        main = &console.open();
    }

    int answer(QDialog& d)
    {
        const QString cls = QString::fromLatin1(d.metaObject()->className());
        d.show();
        QCoreApplication::processEvents();
        const auto hand = hands.constFind(cls);
        if (hand == hands.constEnd())
            ADD_FAILURE() << "no hand for the window " << cls.toStdString();
        else
            (*hand)(d);
        if (d.isVisible())
            d.reject();
        d.hide();
        return d.result();
    }
    void command(const char* name) { main->command(QString::fromLatin1(name))->trigger(); }
    ClientsWorkArea& area() { return *main->workArea(); }
    db::Query& clients() { return *area().qryClients(); }
    // Puts the clients list on a client and the commands in step.
    void toClient(int id)
    {
        clients().setFiltered(false);
        ASSERT_TRUE(clients().locate(QStringLiteral("WBC_ID"), id)) << id;
        area().UpdateActions(true);
    }
    template <class W> void on(const char* cls, std::function<void(W&)> hand)
    {
        hands.insert(QString::fromLatin1(cls), [hand](QDialog& d) { hand(static_cast<W&>(d)); });
    }

    bool edit;
    Console console;
    TfrmMain* main = nullptr;
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    QHash<QString, std::function<void(QDialog&)>> hands;
};

struct Row
{
    const char* name;
    std::function<void(Operator&)> drive;
    QStringList dialogs;  // the windows that must have opened
    QStringList required; // what accepting untouched must write, and nothing else
    QStringList edited;   // what the one edit writes besides
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// ---------------------------------------------------------------------------------------------
// The rows

const QList<Row>& rows()
{
    static const QList<Row> table = {
        {"PortalSettings",
         [](Operator& s) {
             s.on<TfmSettings>("TfmSettings", [&s](TfmSettings& w) {
                 if (s.edit)
                     qobject_cast<QLineEdit*>(w.control(QStringLiteral("APP_TITLE")))
                         ->setText(QStringLiteral("Кабинет"));
                 w.OkBtn()->click();
             });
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
                         journal(6, QStringLiteral("HIDE_LOCATOR"), QStringLiteral("PARAM_VAL"), QString(),
                                 QStringLiteral("0"))},
         settingWritten("APP_TITLE", QStringLiteral("Личный кабинет клиента"), QStringLiteral("Кабинет"))},

        {"ClientProperties",
         [](Operator& s) {
             s.on<TfrmClientEdit>("TfrmClientEdit", [&s](TfrmClientEdit& d) {
                 if (s.edit)
                     d.cbState()->setCurrentIndex(4);
                 d.btnOk()->click();
             });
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
                 if (s.edit)
                     d.box(ClientPermissions::TestClient)->setCheckState(Qt::Checked);
                 d.btnOk()->click();
             });
             s.toClient(7);
             s.area().ToggleCurrentTick();
             s.area().UpdateActions(true);
             s.area().acEditClientKind()->trigger();
         },
         {"TfmEditClientGroup"},
         {},
         {changed("tev_web_clients", QStringLiteral("7"), "test_client", QStringLiteral("0"), QStringLiteral("1")),
          journal(1, QStringLiteral("WEB_CLIENT 7"), QStringLiteral("TEST_CLIENT"), QStringLiteral("0"),
                  QStringLiteral("1"))}},

        {"Subscription",
         [](Operator& s) {
             s.on<TfmNewDescribe>("TfmNewDescribe", [&s](TfmNewDescribe& d) {
                 if (s.edit)
                     d.edtDateEnd()->setDateTime(d.edtDateEnd()->dateTime().addDays(1));
                 d.btnOk()->click();
             });
             s.toClient(7);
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
             s.on<TfrmLoginEdit>("TfrmLoginEdit", [&s](TfrmLoginEdit& d) {
                 if (s.edit)
                     d.chkActive()->setChecked(!d.chkActive()->isChecked());
                 d.btnOk()->click();
             });
             s.toClient(7);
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
             s.on<TfrmLoginEdit>("TfrmLoginEdit", [&s](TfrmLoginEdit& d) {
                 if (s.edit)
                     d.chkActive()->setChecked(!d.chkActive()->isChecked());
                 d.btnOk()->click();
             });
             s.toClient(2);
             s.area().actShowLogins()->trigger();
             db::Query* logins = s.console.dm->queries().qryLogins;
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
                 if (s.edit) {
                     d.edtPassword()->setText(QStringLiteral("Nov0e-Slovo"));
                     d.edtConfirm()->setText(QStringLiteral("Nov0e-Slovo"));
                 }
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
                 db::Query* q = w.query();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     w.actEditMaxLimit()->trigger();
                 }
             });
             bool first = true;
             s.on<TfrmLimitEdit>("TfrmLimitEdit", [&s, first](TfrmLimitEdit& d) mutable {
                 if (s.edit && first)
                     d.edtDay()->setValue(12345);
                 first = false;
                 d.btnOk()->click();
             });
             s.toClient(4);
             s.area().actEditMaxLimits()->trigger();
         },
         {"TfrmLimitsEdit", "TfrmLimitEdit"},
         {},
         {QStringLiteral("tev_max_limits[4,1].max_day_limit: \"10040.125\" → \"12345.000\""),
          journal(9, QStringLiteral("SERVICE 1"), QStringLiteral("MAX_DAY_LIMIT"), QStringLiteral("10040.125"),
                  QStringLiteral("12345.000"))}},
    };
    return table;
}

class UntouchedWindows : public ::testing::TestWithParam<Row>
{
protected:
    // Runs the row on a fresh copy of the portal and compares what changed with what should have.
    void check(bool edit)
    {
        REQUIRE_PG();
        const Row& row = GetParam();
        PortalCopy portal;
        portal.admin(commonSeed());
        tabledump::Dump before;
        QStringList opened;
        QStringList messages;
        {
            Operator s(edit);
            ASSERT_TRUE(s.console.signedIn);
            before = portal.dump();
            row.drive(s);
            opened = s.runner.dialogs;
            for (const lang::MessageRequest& m : s.presenter.requests())
                messages << m.text;
        }
        for (const QString& dialog : row.dialogs)
            EXPECT_TRUE(opened.contains(dialog)) << dialog.toStdString() << " did not open; opened "
                                                 << opened.join(QStringLiteral(", ")).toStdString();
        const QStringList expected = edit ? row.required + row.edited : row.required;
        const tabledump::Mismatch m = tabledump::compare(expected, tabledump::changes(before, portal.dump()));
        EXPECT_TRUE(m.empty()) << "\nwritten and not expected:\n  "
                               << m.unexpected.join(QStringLiteral("\n  ")).toStdString()
                               << "\nexpected and not written:\n  "
                               << m.missing.join(QStringLiteral("\n  ")).toStdString() << "\nmessages shown:\n  "
                               << messages.join(QStringLiteral("\n  ")).toStdString();
    }
};

TEST_P(UntouchedWindows, AcceptedUntouchedWriteOnlyWhatTheyMust)
{
    check(false);
}

TEST_P(UntouchedWindows, OneEditChangesThatFieldOnly)
{
    check(true);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingWindow, UntouchedWindows, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
