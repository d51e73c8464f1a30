#pragma once

// What the untouched-windows test runs on: the seed every pass starts from, the lines of the
// changes a row expects, the operator who drives the console, and the run of one row.
#include "AppTestSupport.h"
#include "ClientsWorkArea.h"
#include "PortalCopy.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "TADBonusRanges.h"
#include "TableDump.h"
#include "TfmADBonusRanges.h"
#include "TfmADRangesModify.h"
#include "TfmEditString.h"
#include "TfrmMain.h"
#include "TfrmPhraseTranslate.h"

#include <QAction>
#include <QHash>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace untouched {

// Runs `edit` with each row of the list current in turn.
template <typename List, typename Edit> inline void onEveryRow(List* list, Edit edit)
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
inline QString scripts(int length, const QString& start = {})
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
inline QString note(int length)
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
inline QString lit(const QString& text)
{
    return QStringLiteral("$t$") + text + QStringLiteral("$t$");
}

// A text as the portal stores it escaped.
inline QString escaped(const QString& text)
{
    return QStringLiteral("tev.tev_priv_encode_escapes(%1)").arg(lit(text));
}

// Emitent 4's exchange addresses at the longest the column holds.
inline QString emitentMail()
{
    QString list;
    for (int i = 0; list.size() < 255; ++i)
        list += QStringLiteral("exchange%1@neftservice.example;").arg(i);
    return list.left(254) + QLatin1Char('e');
}

// The service points seeded at their extremes (of emitent 1's list).
inline QList<int> seededPoints()
{
    return {1, 2};
}

// What every pass starts from, besides the demo portal.
inline QString commonSeed()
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

inline QString config(const char* key, const QString& before, const QString& after)
{
    return QStringLiteral("tev_configs[%1].param_val: %2 → %3")
        .arg(QString::fromLatin1(key), shown(before), after.isNull() ? QStringLiteral("null") : shown(after));
}

inline QString addedConfig(const char* key, const QString& value)
{
    QJsonObject row{{QStringLiteral("param_name"), QString::fromLatin1(key)}};
    if (!value.isNull())
        row.insert(QStringLiteral("param_val"), value);
    return QStringLiteral("tev_configs+ ") + tabledump::shownRow(QStringLiteral("tev_configs"), row);
}

// A line of the events journal (a null value: none).
inline QString journal(int type, const QString& object, const QString& param, const QString& before,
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
inline QStringList settingWritten(const char* key, const QString& before, const QString& after)
{
    return {config(key, before, after),
            journal(6, QString::fromLatin1(key), QStringLiteral("PARAM_VAL"), before, after)};
}

// Lines the edit takes out of the required ones (it moves what the untouched pass would write).
inline QStringList without(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << QLatin1Char('-') + line;
    return out;
}

// Lines that may be written or not ("?" and a line).
inline QStringList allowed(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << QLatin1Char('?') + line;
    return out;
}

// Keys the window adds without a value.
inline QStringList addedConfigs(const QList<const char*>& keys)
{
    QStringList lines;
    for (const char* key : keys)
        lines << addedConfig(key, QString());
    return lines;
}

// A changed column of the row with that key ("a,b" for a key of two columns).
inline QString changed(const char* table, const QString& key, const char* column, const QString& before,
                       const QString& after)
{
    return QStringLiteral("%1[%2].%3: %4 → %5")
        .arg(QString::fromLatin1(table), key, QString::fromLatin1(column),
             before.isNull() ? QStringLiteral("null") : shown(before),
             after.isNull() ? QStringLiteral("null") : shown(after));
}

// Owner emitents renumbered by the unload-order window: {web id, stored, written}.
inline QStringList unloadOrderWritten(const QList<std::array<int, 3>>& rows)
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
inline QStringList memberReattached(const QList<int>& types, int group)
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
inline QStringList downloadOrderWritten(const QList<std::array<int, 3>>& rows)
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
inline void acceptEditString(Operator& s)
{
    s.on<TfmEditString>("TfmEditString", [&s](TfmEditString& d) {
        if (s.editHere())
            d.edtText()->setText(QStringLiteral("Новое название"));
        d.OkBtn()->click();
    });
}

// The translation window: every language's translation through its dialog.
inline void acceptTranslations(Operator& s)
{
    s.on<TfrmPhraseTranslate>("TfrmPhraseTranslate", [](TfrmPhraseTranslate& w) {
        onEveryRow(w.OraQuery1(), [&] { w.acEditPhrase()->trigger(); });
    });
}

// A bonus-range window: every range through its dialog.
inline std::function<void(Operator&)> bonusRanges(const char* command)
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

inline void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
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

} // namespace untouched
