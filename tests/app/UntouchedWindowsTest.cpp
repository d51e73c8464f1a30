// Every window that writes, opened on stored values at their extremes and accepted without a
// touch, leaves the portal as it was (but for the writes the window must make, named per row);
// with one field edited, only that field changes.
//
// Each pass runs on a copy of the portal of its own, seeded, signed in through the main window;
// the whole schema is read before and after, and the difference is compared line by line. A new
// window that writes adds one row.

#include "AppTestSupport.h"
#include "ClientPermissions.h"
#include "ClientsWorkArea.h"
#include "DBGrid.h"
#include "Dataset.h"
#include "MemDataset.h"
#include "PortalCodec.h"
#include "PortalCopy.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TADBonusRanges.h"
#include "TableDump.h"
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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `edit` with each row of the list current in turn.
template <typename List, typename Edit> void onEveryRow(List* list, Edit edit)
{
    for (int row = 0; row < list->recordCount(); ++row) {
        list->setCurrentRow(row);
        edit();
    }
}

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
QString escaped(const QString& text)
{
    return QStringLiteral("tev.tev_priv_encode_escapes(%1)").arg(lit(text));
}

// Emitent 4's exchange addresses at the longest the column holds.
QString emitentMail()
{
    QString list;
    for (int i = 0; list.size() < 255; ++i)
        list += QStringLiteral("exchange%1@neftservice.example;").arg(i);
    return list.left(254) + QLatin1Char('e');
}

// The service points seeded at their extremes (of emitent 1's list).
QList<int> seededPoints()
{
    return {1, 2};
}

// What every pass starts from, besides the demo portal.
QString commonSeed()
{
    QStringList sql;
    // Settings: texts at their longest, numbers outside their controls, keys missing.
    const auto set = [&](const char* key, const QString& value) {
        sql << QStringLiteral(
                   "INSERT INTO tev.tev_configs VALUES ('%1', %2) ON CONFLICT (param_name) DO UPDATE "
                   "SET param_val = excluded.param_val")
                   .arg(QString::fromLatin1(key), value);
    };
    set("EMT_NAME", lit(scripts(255)));
    set("EMT_CONTACTS", lit(note(255)));
    set("PSW_ATTEMPTS_COUNT", lit(QStringLiteral("2000")));
    set("FB_SMTP_PORT", lit(QStringLiteral("70000")));
    set("CAN_SEND_OC_IMM", lit(QStringLiteral("7")));
    set("CURR_DECIMAL_COUNT", lit(QStringLiteral("1")));
    sql << QStringLiteral(
        "DELETE FROM tev.tev_configs WHERE param_name IN ('PSW_MIN_LENGTH', 'HIDE_LOCATOR')");
    // Addresses mail systems take that a strict check would not; no stored sort choice yet.
    set("FB_SENDER_EMAIL", lit(QStringLiteral("noreply@localhost")));
    set("FB_RECEIVER_EMAIL", lit(QStringLiteral("Администратор <admin@example.com>")));
    set("PR_SENDER_EMAIL", lit(QStringLiteral("admin@почта.рф")));
    sql << QStringLiteral("DELETE FROM tev.tev_web_settings");

    // Client 7 (emitent 1, a firm with a client login and a subscription): the longest address
    // list and a description of several lines.
    const QString emails = [] {
        QString list;
        for (int i = 0; list.size() < 255; ++i)
            list += QStringLiteral("box%1@client7.example;").arg(i);
        return list.left(254) + QLatin1Char('x');
    }();
    sql << QStringLiteral(
               "UPDATE tev.tev_web_clients SET wbc_email = %1, wbc_description = %2 WHERE wbc_id = 7")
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
    // Emitents: the longest address list and folder, the largest ports, an escaped service name at
    // its longest; owner positions with gaps; limits of emitent 1 with more decimals than shown.
    sql << QStringLiteral(
               "UPDATE tev.tev_emitent SET e_mail = %1, http_port = 65535, http_proxy_port = 0, "
               "http_proxy_user = %2, http_proxy_pswd = %2, billing_service_name = %3, billing_vat = "
               "99.99 WHERE emitent_id_web = 4")
               .arg(lit(emitentMail()), lit(QString(100, QLatin1Char('u'))), escaped(scripts(100)));
    sql << QStringLiteral("UPDATE tev.tev_emitent SET sharing_folder = %1 WHERE emitent_id_web = 1")
               .arg(lit(QStringLiteral("/srv/tev/") + QString(246, QLatin1Char('f'))));
    sql << QStringLiteral(
        "UPDATE tev.tev_emitent SET order_unload = order_unload * 10 WHERE emitent_id_web IN "
        "(1, 4, 7, 8, 9)");
    sql << QStringLiteral("UPDATE tev.tev_service SET max_day_limit = 50000.125, max_week_limit = "
                          "9999999999999.999 WHERE service_id_web = 1");
    // Service points of emitent 1: name and address at their longest, escaped; no address.
    sql << QStringLiteral("UPDATE tev.tev_pos SET pos_name = %1, pos_address = %2 WHERE pos_num_web = 1")
               .arg(escaped(scripts(255)), escaped(scripts(255, QStringLiteral("г. "))));
    sql << QStringLiteral("UPDATE tev.tev_pos SET pos_address = NULL WHERE pos_num_web = 2");
    // Transaction group 1 and its translations at their longest; the switch stored with a blank.
    sql << QStringLiteral("UPDATE tev.tev_trntype_group SET group_name = %1 WHERE group_id = 1")
               .arg(escaped(scripts(100)));
    sql << QStringLiteral("UPDATE tev.tev_phrases SET phrase = %1 WHERE type_id = 3 AND id = 1")
               .arg(escaped(scripts(100)));
    sql << QStringLiteral(
        "UPDATE tev.tev_configs SET param_val = ' 1' WHERE param_name = 'USE_TRNTYPE_GROUP'");
    // Web names of a scheme and a term at their longest.
    sql << QStringLiteral(
               "UPDATE tev.tev_phrases SET phrase = %1 WHERE type_id = 2 AND id = 1 AND lang_id = 25")
               .arg(escaped(scripts(50)));
    sql << QStringLiteral(
               "UPDATE tev.tev_phrases SET phrase = %1 WHERE type_id = 1 AND id = 1 AND lang_id = 25")
               .arg(escaped(scripts(255)));
    // Help: an own item and a built-in one with the longest texts of several lines.
    sql << QStringLiteral(
               "UPDATE tev.tev_help SET tev_help_name = %1, tev_help_desc = %2 WHERE tev_help_id = "
               "10000")
               .arg(escaped(scripts(100)), escaped(note(4000)));
    sql << QStringLiteral(
               "UPDATE tev.tev_help SET tev_help_desc = %1 WHERE tev_help_id = 1 AND tev_help_lang_id = "
               "25")
               .arg(escaped(note(4000)));
    // News: headline and body at their longest, a time to the second; a group's name at its longest.
    sql << QStringLiteral(
               "UPDATE tev.tev_news SET headline_news = %1, body_news = %2, date_news = '2025-03-01 "
               "09:30:45' WHERE news_id = 2")
               .arg(escaped(scripts(255)), escaped(note(4000)));
    sql << QStringLiteral("UPDATE tev.tev_news_group SET name_group = %1 WHERE group_id = 3")
               .arg(escaped(scripts(255)));
    // A manager's name at its longest.
    sql << QStringLiteral("UPDATE tev.tev_manager SET manager_name = %1 WHERE manager_id = 3")
               .arg(escaped(scripts(255)));
    // Bonus ranges up to the largest whole number, percents at their bounds.
    sql << QStringLiteral(
        "UPDATE tev.tev_ad_ranges SET right_range_border = 99999999 WHERE bonus_type = 0 AND "
        "left_range_border = 50000");
    sql << QStringLiteral("INSERT INTO tev.tev_ad_ranges (bonus_type, left_range_border, right_range_border, "
                          "percent) VALUES (0, 100000000, 2147483647, 99.99)");
    sql << QStringLiteral(
        "UPDATE tev.tev_ad_ranges SET right_range_border = 2147483647, percent = -100 WHERE "
        "bonus_type = 1 AND left_range_border = 2000");
    // Exchange settings: the longest folder and sender, numbers at and beyond their controls' bounds.
    set("FolderWebImport", lit(QStringLiteral("Import/") + QString(248, QLatin1Char('i'))));
    set("SMTPSender", lit(QString(243, QLatin1Char('s')) + QStringLiteral("@tev.example")));
    set("IntervalWeb", lit(QStringLiteral("2147483647")));
    set("SMTPPort", lit(QStringLiteral("70000")));
    set("POP3Port", lit(QStringLiteral("0")));
    // A feedback type and its translations at their longest.
    sql << QStringLiteral("UPDATE tev.tev_type_feedback_msg SET type_name = %1 WHERE type_id = 1")
               .arg(escaped(scripts(255)));
    sql << QStringLiteral("UPDATE tev.tev_phrases SET phrase = %1 WHERE type_id = 4 AND id = 1")
               .arg(escaped(scripts(255)));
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

// A line of the events journal (a null value: none).
QString journal(int type, const QString& object, const QString& param, const QString& before,
                const QString& after)
{
    QJsonObject row{{QStringLiteral("event_type_id"), QString::number(type)},
                    {QStringLiteral("object_name"), object},
                    {QStringLiteral("param_name"), param}};
    if (!before.isNull())
        row.insert(QStringLiteral("param_value_before"), before);
    if (!after.isNull())
        row.insert(QStringLiteral("param_value_after"), after);
    return QStringLiteral("tev_events_journal+ ") +
           tabledump::shownRow(QStringLiteral("tev_events_journal"), row);
}

// A settings key written by the settings window: the value and its journal line.
QStringList settingWritten(const char* key, const QString& before, const QString& after)
{
    return {config(key, before, after),
            journal(6, QString::fromLatin1(key), QStringLiteral("PARAM_VAL"), before, after)};
}

// Lines the edit takes out of the required ones (it moves what the untouched pass would write).
QStringList without(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << QLatin1Char('-') + line;
    return out;
}

// Lines that may be written or not ("?" and a line).
QStringList allowed(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << QLatin1Char('?') + line;
    return out;
}

// Keys the window adds without a value.
QStringList addedConfigs(const QList<const char*>& keys)
{
    QStringList lines;
    for (const char* key : keys)
        lines << addedConfig(key, QString());
    return lines;
}

// A changed column of the row with that key ("a,b" for a key of two columns).
QString changed(const char* table, const QString& key, const char* column, const QString& before,
                const QString& after)
{
    return QStringLiteral("%1[%2].%3: %4 → %5")
        .arg(QString::fromLatin1(table), key, QString::fromLatin1(column),
             before.isNull() ? QStringLiteral("null") : shown(before),
             after.isNull() ? QStringLiteral("null") : shown(after));
}

// Owner emitents renumbered by the unload-order window: {web id, stored, written}.
QStringList unloadOrderWritten(const QList<std::array<int, 3>>& rows)
{
    QStringList lines;
    for (const auto& [id, before, after] : rows)
        lines << changed("tev_emitent", QString::number(id), "order_unload", QString::number(before),
                         QString::number(after))
              << journal(16, QStringLiteral("EMITENT %1").arg(id), QStringLiteral("ORDER_UNLOAD"),
                         QString::number(before), QString::number(after));
    return lines;
}

// The journal of transaction types detached from a group and attached to it again.
QStringList memberReattached(const QList<int>& types, int group)
{
    QStringList lines;
    for (int type : types)
        lines << journal(22, QStringLiteral("TRNTYPE %1").arg(type), QStringLiteral("GROUP_ID"),
                         QString::number(group), QString())
              << journal(22, QStringLiteral("TRNTYPE %1").arg(type), QStringLiteral("GROUP_ID"), QString(),
                         QString::number(group));
    return lines;
}

// Owner emitents given other download levels: {web id, stored, written}.
QStringList downloadOrderWritten(const QList<std::array<int, 3>>& rows)
{
    QStringList lines;
    for (const auto& [id, before, after] : rows)
        lines << changed("tev_emitent", QString::number(id), "order_download", QString::number(before),
                         QString::number(after))
              << journal(16, QStringLiteral("EMITENT %1").arg(id), QStringLiteral("ORDER_DOWNLOAD"),
                         QString::number(before), QString::number(after));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The console and the person at it

// Every modal window runs through here: it is shown as exec shows it, the row's hand acts on it,
// and a window the hand left open is closed as its close button would.
struct Operator
{
    // On a Russian desktop: numbers shown with its group and decimal separators.
    explicit Operator(bool editing) : edit(editing)
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        runner.answer = [this](QDialog& d) { return answer(d); };
        main = &console.open();
    }

    ~Operator() { QLocale::setDefault(previousLocale); }
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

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
    // True once in the editing pass: the first hand that asks makes the one edit.
    bool editHere()
    {
        if (!edit || edited)
            return false;
        edited = true;
        return true;
    }
    template <class W> void on(const char* cls, std::function<void(W&)> hand)
    {
        hands.insert(QString::fromLatin1(cls), [hand](QDialog& d) { hand(static_cast<W&>(d)); });
    }

    QLocale previousLocale;
    bool edit;
    bool edited = false;
    Console console;
    TfrmMain* main = nullptr;
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    QHash<QString, std::function<void(QDialog&)>> hands;
};

// The single-line text dialog (names, translations) accepted as shown, or with the one edit.
void acceptEditString(Operator& s)
{
    s.on<TfmEditString>("TfmEditString", [&s](TfmEditString& d) {
        if (s.editHere())
            d.edtText()->setText(QStringLiteral("Новое название"));
        d.OkBtn()->click();
    });
}

// The translation window: every language's translation through its dialog.
void acceptTranslations(Operator& s)
{
    s.on<TfrmPhraseTranslate>("TfrmPhraseTranslate", [](TfrmPhraseTranslate& w) {
        onEveryRow(w.OraQuery1(), [&] { w.acEditPhrase()->trigger(); });
    });
}

// A bonus-range window: every range through its dialog.
std::function<void(Operator&)> bonusRanges(const char* command)
{
    return [command](Operator& s) {
        s.on<TfmADBonusRanges>("TfmADBonusRanges", [](TfmADBonusRanges& w) {
            onEveryRow(w.Ranges().List(), [&] { w.Ranges().EditRange(&w); });
        });
        s.on<TfmADRangesModify>("TfmADRangesModify", [&s](TfmADRangesModify& d) {
            if (s.editHere())
                d.PercentEdit()->setText(QStringLiteral("7"));
            d.findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
        });
        s.command(command);
    };
}

struct Row
{
    const char* name;
    std::function<void(Operator&)> drive;
    QStringList dialogs;       // the windows that must have opened
    QStringList required;      // what accepting untouched must write, and nothing else
    QStringList edited;        // what the one edit writes besides ("-" and a line: what it does not)
    QStringList messages = {}; // what accepting untouched must say (a refusal), and nothing else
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
                         QStringLiteral("tev_web_settings+ {id: \"1\", pos_sort_type: \"0\"}"),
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
                  QStringLiteral("1"))},
         {QStringLiteral("Не выбрано ни одного свойства")}},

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
                 onEveryRow(w.query(), [&] { w.actEditMaxLimit()->trigger(); });
             });
             bool first = true;
             s.on<TfrmLimitEdit>("TfrmLimitEdit", [&s, first](TfrmLimitEdit& d) mutable {
                 if (s.edit && first)
                     d.edtDay()->setText(QStringLiteral("12345"));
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

        // ---- Emitent settings and the windows it opens
        {"EmitentExchangeParameters",
         [](Operator& s) {
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 for (int id : {1, 4, 8}) {
                     w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), id);
                     w.updateActionsNow();
                     w.action(TfrmEmitentSelect::Cmd::acEmitentEditParams)->trigger();
                 }
             });
             s.on<TfrmEditEmitChangeParams>("TfrmEditEmitChangeParams", [&s](TfrmEditEmitChangeParams& d) {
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
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 for (int id : {1, 2, 4}) {
                     w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), id);
                     w.updateActionsNow();
                     w.action(TfrmEmitentSelect::Cmd::actBillingSettingsEdit)->trigger();
                 }
             });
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
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), 1);
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actEmitentPosVisible)->trigger();
             });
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
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.list()->locate(QStringLiteral("EMITENT_ID_WEB"), 1);
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actEditLimits)->trigger();
             });
             s.on<TfrmLimitsEdit>("TfrmLimitsEdit", [](TfrmLimitsEdit& w) {
                 onEveryRow(w.query(), [&] { w.actEditMaxLimit()->trigger(); });
             });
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
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::actOrderUpdate)->trigger();
             });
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
             s.on<TfrmEmitentSelect>("TfrmEmitentSelect", [&s](TfrmEmitentSelect& w) {
                 w.updateActionsNow();
                 w.action(TfrmEmitentSelect::Cmd::acOrderDownload)->trigger();
             });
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
             s.on<TfmConfig>("TfmConfig", [&s](TfmConfig& w) {
                 db::Query* emitents = w.oqEmitents();
                 for (int row = 0; emitents->isOpen() && row < emitents->recordCount(); ++row) {
                     emitents->setCurrentRow(row);
                     w.updateActionsNow();
                     w.action(TfmConfig::Cmd::actEditEmitentSecurity)->trigger();
                 }
                 if (s.editHere())
                     w.findChild<QLineEdit*>(QStringLiteral("edtSMTPServer"))->setText(QStringLiteral("smtp.new.example"));
                 w.btnSave()->click();
             });
             s.on<TfrmCryptDataSettings>("TfrmCryptDataSettings",
                                         [](TfrmCryptDataSettings& d) { d.btnSave()->click(); });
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
             s.on<TfmPOSes>("TfmPOSes", [](TfmPOSes& w) {
                 db::Query* q = w.list();
                 for (int id : seededPoints()) {
                     q->locate(QStringLiteral("POS_NUM_WEB"), id);
                     w.acUpdPOSExecute();
                 }
             });
             s.on<TfmPOSUpd>("TfmPOSUpd", [&s](TfmPOSUpd& d) {
                 if (s.editHere())
                     d.chkVisible()->setChecked(!d.chkVisible()->isChecked());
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
             s.on<TfmTransactionGroups>("TfmTransactionGroups", [](TfmTransactionGroups& w) {
                 w.groups()->locate(QStringLiteral("GROUP_ID"), 1);
                 w.acUpdTrnTypeInGroupExecute();
                 w.groups()->locate(QStringLiteral("GROUP_ID"), 1);
                 w.acUpdTrnTypeGroupExecute();
             });
             // The choices survive a filter of the list (Ctrl+A): the edit is made before it.
             s.on<TfmUpdTrnTypeInGroup>("TfmUpdTrnTypeInGroup", [&s](TfmUpdTrnTypeInGroup& d) {
                 db::Query* q = d.OraQuery1();
                 if (s.editHere()) {
                     q->locate(QStringLiteral("TRNTYPE_NUMBER"), 2);
                     q->setValueAt(q->currentRow(), q->fieldIndex(QStringLiteral("RCHECK")), QStringLiteral("+"));
                 }
                 d.findChild<DBGrid*>(QStringLiteral("grdTrnTypes"))->setFocus();
                 d.pFilter()->trigger();
                 d.OkBtn()->click();
             });
             s.on<QDialog>("gridtools::FilterDialog", [](QDialog& d) { d.accept(); });
             acceptEditString(s);
             acceptTranslations(s);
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
             s.on<TfmSchemesForWeb>("TfmSchemesForWeb", [](TfmSchemesForWeb& w) {
                 onEveryRow(w.list(), [&] { w.acEditExecute(); });
             });
             acceptEditString(s);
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
             s.on<TfrmHelpEdit>("TfrmHelpEdit", [](TfrmHelpEdit& w) {
                 onEveryRow(w.list(), [&] { w.acEditTrnTypeExecute(); });
             });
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
             s.on<TfmNewsEdit>("TfmNewsEdit", [&s](TfmNewsEdit& d) {
                 if (s.editHere())
                     d.chkCardholders()->setChecked(!d.chkCardholders()->isChecked());
                 d.btnOk()->click();
             });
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
             s.on<TfmGroupForNewsEdit>("TfmGroupForNewsEdit", [&s](TfmGroupForNewsEdit& d) {
                 if (s.editHere())
                     d.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Все клиенты"));
                 d.OkClick();
             });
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
             s.on<TfmManagerEdit>("TfmManagerEdit", [&s](TfmManagerEdit& d) {
                 // No password typed: refused.
                 if (s.editHere())
                     d.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("Manager-3x"));
                 d.OkBtn()->click();
             });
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
                 db::Query* q = w.feedbackTypes();
                 for (int row = 0; row < q->recordCount(); ++row) {
                     q->setCurrentRow(row);
                     const QVariant id = q->value(QStringLiteral("TYPE_ID"));
                     w.acEditFeedbackTypeExecute();
                     q->locate(QStringLiteral("TYPE_ID"), id);
                 }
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
        QStringList expected = row.required;
        if (edit)
            for (const QString& line : row.edited) {
                if (line.startsWith(QLatin1Char('-')))
                    expected.removeOne(line.mid(1));
                else
                    expected << line;
            }
        const tabledump::Mismatch m = tabledump::compare(expected, tabledump::changes(before, portal.dump()));
        EXPECT_TRUE(m.empty()) << "\nwritten and not expected:\n  "
                               << m.unexpected.join(QStringLiteral("\n  ")).toStdString()
                               << "\nexpected and not written:\n  "
                               << m.missing.join(QStringLiteral("\n  ")).toStdString()
                               << "\nmessages shown:\n  "
                               << messages.join(QStringLiteral("\n  ")).toStdString();
        if (!edit) {
            EXPECT_EQ(messages.join(QLatin1Char('\n')).toStdString(),
                      row.messages.join(QLatin1Char('\n')).toStdString())
                << "messages of the untouched pass";
        }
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
