// Bonus ranges on the tev portal: writes committed only when the portal takes them, result codes
// shown as their messages, the range dialog refusing what the parameters cannot hold.
#include "BonusRangeResult.h"
#include "Catalogue.h"
#include "JournalsTestSupport.h"
#include "LostConnection.h"
#include "StoredProc.h"
#include "TADBonusRanges.h"
#include "TfmADBonusRanges.h"
#include "TfmADRangesModify.h"
#include "TypedNumber.h"
#include "TypingHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <limits>
#include <memory>

namespace {

// Types into a field as a person does (every key through the field's validator), then leaves it,
// which ends the edit.
void typeInto(TfmADRangesModify& d, QLineEdit* edit, const QString& text)
{
    // Selecting everything first makes the first typed key replace what the field already holds,
    // so a value typed over a filled field is never appended to the old text.
    edit->setFocus();
    edit->selectAll();
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Moving focus to the Apply button gives the edit its focus-out; the callers' checks of the
    // grouped, re-shown text depend on that happening here.
    d.ApplyButton()->setFocus();
}

} // namespace

// Codes 1, 2 and 3 each map to their own translated message; 0, codes above 3 and negative codes
// all give an empty string.
TEST(BonusRangeResult, MessagesOfTheResultCodes)
{
    const struct
    {
        const char* name;
        int code;
        const char16_t* key;
    } cases[] = {{"done", 0, nullptr},
                 {"not valid", 1, u"rstrWrongRange"},
                 {"overlap", 2, u"rstrRangeCrossing"},
                 {"other error", 3, u"rstrError"},
                 {"unknown code", 4, nullptr},
                 {"negative code", -1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null key stands for an empty QString, so a success code and an unknown code are both
        // expected to show nothing.
        EXPECT_EQ(BonusRangeResultMessage(c.code), c.key ? lang::tr(c.key) : QString());
    }
}

TEST(TypedNumber, ReadWithTheLocaleSeparatorsOnly)
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale c = QLocale::c();
    // Group separators are taken only in groups of three after the first digit, so "12 34",
    // "1,0000" and ",100" are refused. A locale's decimal separator is never read as grouping, so
    // "2,5" under en_US gives no number at all rather than 25.
    const struct
    {
        const char* name;
        QLocale locale;
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"ru decimal comma", ru, "2,5", 2.5},
        {"ru full stop is no group separator there", ru, "2.5", 2.5},
        {"ru shown form", ru, ru.toString(2147483647), 2147483647.0},
        {"ru blanks typed between thousands", ru, "1 000 000", 1000000.0},
        {"ru grouped with a fraction", ru, QString::fromUtf8("1\u00a0234,50"), 1234.5},
        {"en decimal point", en, "2.5", 2.5},
        {"en comma between two digits is no number, never 25", en, "2,5", std::nullopt},
        {"en thousands", en, "2,147,483,647", 2147483647.0},
        {"C thousands and decimals", c, "1,234.5", 1234.5},
        {"C comma in the fraction", c, "1.2,5", std::nullopt},
        {"group of two", ru, "12 34", std::nullopt},
        {"group of four", en, "1,0000", std::nullopt},
        {"separator first", en, ",100", std::nullopt},
        {"negative", c, "-5", -5.0},
        {"sign alone", c, "-", std::nullopt},
        {"empty", c, "", std::nullopt},
        {"blanks only", ru, "   ", std::nullopt},
        {"letters", c, "12a", std::nullopt},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const std::optional<TypedNumber> n = ParseTypedNumber(t.text, t.locale);
        // ASSERT rather than EXPECT stops the test on a mismatch, so *t.value below is only read
        // when both sides hold a value.
        ASSERT_EQ(n.has_value(), t.value.has_value());
        if (n) {
            // An exact comparison is enough here because every expected value, such as 2.5 or
            // 1234.5, is exactly representable as a double.
            EXPECT_EQ(n->value, *t.value);
        }
    }
}

TEST(TfmADRangesModify, DestroyedWhileShownWithAFieldInFocus)
{
    auto d = std::make_unique<TfmADRangesModify>();
    d->FromEdit()->setText("100000000");
    showActive(*d);
    d->FromEdit()->setFocus();
    // Focus on a newly shown window arrives through the event loop, so the test waits for it;
    // destroying the dialog earlier would not exercise a focus-out during destruction.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->FromEdit()->hasFocus(); }));
    d.reset(); // the field's focus-out arrives while the dialog is being destroyed
}

TEST(TfmADRangesModify, ApplyRefusesEmptyAndOversizedFields)
{
    // Under the C locale, "1.5" reads as one and a half.
    DefaultLocale locale(QLocale::c());
    // Every message the dialog shows is recorded here instead of being displayed, so count() and
    // last() show what the user would have seen.
    RecordingPresenter presenter;
    TfmADRangesModify d;
    d.FromEdit()->setText("10");
    d.ToEdit()->setText("");
    d.PercentEdit()->setText("1.5");
    // An empty To field is refused before any range check: the result stays 0 and exactly one
    // mandatory-field message is shown.
    d.accept();
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(lang::tr(u"vrstrMandatoryFieldNotFilled")));
    // Each refusal message begins with the name of the refused field in guillemets. Borders must
    // be whole numbers no larger than 2147483647, and a percent may have at most two decimals.
    const struct
    {
        const char* name;
        QString from, to, percent;
        const char* refusedField;
    } refused[] = {
        {"one past the largest border", "10", "2147483648", "1.5", "до"},
        {"ten digits beyond the 32 bits", "9999999999", "20", "1.5", "От"},
        {"a fraction in a border", "10.5", "20", "1.5", "От"},
        {"three decimals of a percent", "10", "20", "1.255", "Процент"},
        {"no number", "10", "20", "1.2.3", "Процент"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        d.FromEdit()->setText(r.from);
        d.ToEdit()->setText(r.to);
        d.PercentEdit()->setText(r.percent);
        // The same dialog is reused for every case, so the count taken before each accept proves
        // that each refusal adds exactly one message.
        const int before = presenter.count();
        d.accept();
        EXPECT_EQ(d.result(), 0);
        ASSERT_EQ(presenter.count(), before + 1);
        EXPECT_TRUE(presenter.last().text.startsWith(
            QString::fromUtf8("«%1»").arg(QString::fromUtf8(r.refusedField))))
            << presenter.last().text.toStdString();
    }
    // The smallest int is accepted. "2 000" is read as 2000 even under the C locale, whose group
    // separator is a comma.
    d.FromEdit()->setText("-2147483648");
    d.ToEdit()->setText("2 000");
    d.PercentEdit()->setText("1.5");
    d.accept();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.From(), std::numeric_limits<int>::min());
    EXPECT_EQ(d.To(), 2000);
    EXPECT_DOUBLE_EQ(d.Percent(), 1.5);
}

class BonusRangesTest : public JournalsTest
{
protected:
    int rangesOf(int type) const
    {
        // The type is an int, so it goes into the SQL text without quoting.
        return adminValue(QString("select count(*) from tev.tev_ad_ranges where bonus_type = %1").arg(type))
            .toInt();
    }
};

TEST_F(BonusRangesTest, AddOverlapEditDeleteThroughTheWindow)
{
    // Clearing the type-1 rows first lets the counts below start from zero regardless of earlier
    // runs.
    adminValue("delete from tev.tev_ad_ranges where bonus_type = 1");
    RecordingPresenter presenter;
    // Any dialog opened by a window action is answered by runner.answer; its titles and the
    // dialogs it handled are recorded.
    ScriptedModalRunner runner;
    TPopravkaBonusRanges ranges(session(), shema());
    TfmADBonusRanges w(ranges);
    EXPECT_EQ(w.windowTitle(), lang::tr(u"rstrBonusRanges") + " (" + lang::tr(u"rstrPopravka") + ")");
    // The window and the test share this list, so recordCount shows the rows the window re-read
    // after each write.
    db::StoredProc& list = *ranges.List();
    EXPECT_EQ(list.recordCount(), 0);

    // Edit and delete on an empty list do nothing.
    w.action(TfmADBonusRanges::Cmd::acEditRange)->trigger();
    w.action(TfmADBonusRanges::Cmd::acDeleteRange)->trigger();
    // With no current row, neither edit nor delete opens a dialog.
    EXPECT_TRUE(runner.dialogs.isEmpty());

    auto fill = [&](const QString& from, const QString& to, const QString& percent) {
        // The parameters are captured by copy because the answer runs later, inside trigger(),
        // after fill has returned.
        runner.answer = answerDialog<TfmADRangesModify>([=](TfmADRangesModify& d) {
            d.FromEdit()->setText(from);
            d.ToEdit()->setText(to);
            d.PercentEdit()->setText(percent);
            d.accept();
            return d.result();
        });
    };
    fill("100", "199", "2.5");
    w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger();
    EXPECT_EQ(runner.titles.last(), lang::tr(u"rstrAddRange"));
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(list.recordCount(), 1);
    // Committed: another connection sees it.
    auto other = PgFixture::instance().connect("tev_operator");
    db::Query seen(other.get());
    seen.setSql("select count(*) from tev.v_tev_ad_ranges where bonus_type = 1 and left_range_border = 100");
    seen.open();
    EXPECT_EQ(seen.value(0, 0).toInt(), 1);

    // An overlapping range: "Пересечение диапазонов" and no row.
    fill("150", "300", "1");
    // 150–300 overlaps the stored 100–199, so the portal answers with code 2. The window shows the
    // crossing message and no row is added.
    w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, lang::tr(u"rstrRangeCrossing"));
    EXPECT_EQ(rangesOf(1), 1);
    // Editing fills the dialog from the row and writes the new borders.
    runner.answer = answerDialog<TfmADRangesModify>([](TfmADRangesModify& d) {
        // The dialog opens with the row's left border in the default locale's number form, and
        // only the right border is changed.
        EXPECT_EQ(d.FromEdit()->text(), QLocale().toString(100));
        d.ToEdit()->setText("250");
        d.accept();
        return d.result();
    });
    w.action(TfmADBonusRanges::Cmd::acEditRange)->trigger();
    EXPECT_EQ(runner.titles.last(), lang::tr(u"rstrEditRange"));
    // The query is closed before it is given new SQL and reopened.
    seen.close();
    seen.setSql("select right_range_border from tev.v_tev_ad_ranges where bonus_type = 1");
    seen.open();
    EXPECT_EQ(seen.value(0, 0).toInt(), 250);

    // An unknown range: code 3, "Ошибка", the list re-read.
    const QString id = list.asString(TADBonusRanges::kIdField);
    // These calls go straight to the kind, without the window. An unknown id gives code 3, and
    // From 5 above To 1 gives code 1.
    EXPECT_EQ(ranges.UpdateRange("999999", 1, 2, 0), 3);
    EXPECT_EQ(ranges.UpdateRange(id, 5, 1, 0), 1);

    // Delete at once, without a question.
    const int before = presenter.count();
    w.action(TfmADBonusRanges::Cmd::acDeleteRange)->trigger();
    // Deleting asks no question and shows no message, and the row is gone from both the list and
    // the table.
    EXPECT_EQ(presenter.count(), before);
    EXPECT_EQ(list.recordCount(), 0);
    EXPECT_EQ(rangesOf(1), 0);
}

TEST_F(BonusRangesTest, KindsShareTheWindowAndDifferInTheirType)
{
    TPrMesBonusRanges prmes(session(), shema());
    TPopravkaBonusRanges popravka(session(), shema());
    // Both kinds are the same family of classes and differ only in the bonus type they read and
    // write: 0 for one and 1 for the other.
    EXPECT_EQ(prmes.BonusType(), 0);
    EXPECT_EQ(popravka.BonusType(), 1);
    EXPECT_EQ(prmes.List()->recordCount(), rangesOf(0));
    // Borders close to the int maximum are written without loss, and a successful insert returns
    // code 0.
    const int code = prmes.InsertRange(2000000000, 2100000000, 7.25);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rangesOf(0), adminValue("select count(*) from tev.tev_ad_ranges where bonus_type = 0").toInt());
    // The percent comes back from the table as the text "7.25".
    EXPECT_EQ(adminValue("select percent from tev.tev_ad_ranges where left_range_border = 2000000000"),
              "7.25");
    // Finding the new border in the list shows that the list holds the inserted row after
    // InsertRange.
    EXPECT_TRUE(prmes.List()->locate(TADBonusRanges::kLeftField, 2000000000));
}

// Every whole number the portal holds survives the dialog: typed, shown again with the locale's
// group separators, stored, opened and applied as it is, in Russian, English and C number forms.
TEST_F(BonusRangesTest, NumbersSurviveTypingReShowingAndStoringInEveryLocale)
{
    const struct
    {
        const char* name;
        QLocale locale;
        QString percent; // 2.5 typed with the locale's decimal separator
        QString changedPercent;
    } locales[] = {
        {"ru_RU", QLocale(QLocale::Russian, QLocale::Russia), "2,5", "1,25"},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), "2.5", "1.25"},
        {"C", QLocale::c(), "2.5", "1.25"},
    };
    // The pairs cover zero, one, nine-digit borders and the int maximum, each of which must come
    // back unchanged.
    const std::pair<int, int> ranges[] = {{0, 0}, {1, 1}, {100000000, 123456789}, {2147483647, 2147483647}};
    // All four rows are expected with the percent stored to two decimals, whatever locale it was
    // typed in.
    const QString storedRanges = "0-0:2.50,1-1:2.50,100000000-123456789:2.50,2147483647-2147483647:2.50";
    // Joining every type-1 row in left-border order lets one string comparison check the whole
    // table.
    auto stored = [] {
        return adminValue(
            "select string_agg(concat(left_range_border, '-', right_range_border, ':', percent), ',' "
            "order by left_range_border) from tev.tev_ad_ranges where bonus_type = 1");
    };
    // A count of journal entries that does not change shows that the portal received no write at
    // all.
    auto journal = [] { return adminValue("select count(*) from tev.tev_events_journal"); };

    for (const auto& l : locales) {
        SCOPED_TRACE(l.name);
        DefaultLocale locale(l.locale);
        // Each locale starts from an empty type-1 set, so storedRanges is the full expected
        // content on every pass.
        adminValue("delete from tev.tev_ad_ranges where bonus_type = 1");
        RecordingPresenter presenter;
        ScriptedModalRunner runner;
        TPopravkaBonusRanges kind(session(), shema());
        TfmADBonusRanges w(kind);
        db::StoredProc& list = *kind.List();

        // Typed, left (shown again grouped) and applied.
        for (const auto& [from, to] : ranges) {
            runner.answer = answerDialog<TfmADRangesModify>([&](TfmADRangesModify& d) {
                showActive(d);
                typeInto(d, d.FromEdit(), QString::number(from));
                typeInto(d, d.ToEdit(), QString::number(to));
                typeInto(d, d.PercentEdit(), l.percent);
                // After focus-out, each border is shown again in the locale's grouped form, and
                // the percent is shown with two decimals.
                EXPECT_EQ(d.FromEdit()->text(), l.locale.toString(from));
                EXPECT_EQ(d.ToEdit()->text(), l.locale.toString(to));
                EXPECT_EQ(d.PercentEdit()->text(), l.locale.toString(2.5, 'f', 2));
                d.ApplyButton()->click();
                return d.result();
            });
            w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger();
        }
        EXPECT_EQ(presenter.count(), 0) << shownTexts(presenter.requests());
        EXPECT_EQ(stored(), storedRanges);

        // Opened and applied as it is: shown whole, nothing written, not even a journal entry.
        const QString entries = journal();
        // The check of ranges[row] relies on the list giving its rows in the same order as ranges.
        for (int row = 0; row < list.recordCount(); ++row) {
            list.setCurrentRow(row);
            runner.answer = answerDialog<TfmADRangesModify>([&](TfmADRangesModify& d) {
                showActive(d);
                EXPECT_EQ(d.FromEdit()->text(), l.locale.toString(ranges[row].first));
                EXPECT_EQ(d.ToEdit()->text(), l.locale.toString(ranges[row].second));
                d.ApplyButton()->click();
                return d.result();
            });
            w.action(TfmADBonusRanges::Cmd::acEditRange)->trigger();
        }
        EXPECT_EQ(stored(), storedRanges);
        EXPECT_EQ(journal(), entries);

        // Only the percent changed: the borders go back exactly as they were shown.
        ASSERT_TRUE(list.locate(TADBonusRanges::kLeftField, 100000000));
        runner.answer = answerDialog<TfmADRangesModify>([&](TfmADRangesModify& d) {
            showActive(d);
            // Only the percent is typed. The grouped borders left in the fields must be read back
            // to exactly 100000000 and 123456789.
            typeInto(d, d.PercentEdit(), l.changedPercent);
            d.ApplyButton()->click();
            return d.result();
        });
        w.action(TfmADBonusRanges::Cmd::acEditRange)->trigger();
        EXPECT_EQ(adminValue("select concat(left_range_border, '-', right_range_border, ':', percent) from "
                             "tev.tev_ad_ranges where bonus_type = 1 and left_range_border = 100000000"),
                  "100000000-123456789:1.25");

        // Too large: refused with a message naming the field, the dialog stays open, nothing cut.
        runner.answer = answerDialog<TfmADRangesModify>([&](TfmADRangesModify& d) {
            showActive(d);
            typeInto(d, d.FromEdit(), "2000000000");
            typeInto(d, d.ToEdit(), "2147483648");
            typeInto(d, d.PercentEdit(), l.percent);
            // A ten-digit value above the int maximum is still accepted while typing and shown
            // grouped; it is refused only when applied.
            EXPECT_EQ(d.ToEdit()->text(), l.locale.toString(2147483648LL));
            d.ApplyButton()->click();
            // A result of 0 means the dialog stays open. The presenter is new for each locale, so
            // this refusal is message 1.
            EXPECT_EQ(d.result(), 0);
            EXPECT_EQ(presenter.count(), 1);
            EXPECT_TRUE(presenter.last().text.startsWith("«" + lang::tr(u"rstrTo") + "»"))
                << presenter.last().text.toStdString();
            // An eleventh digit is not taken.
            typeInto(d, d.ToEdit(), "21474836470");
            EXPECT_EQ(d.ToEdit()->text(), l.locale.toString(2147483647));
            // Applying 2000000000–2147483647 now passes the dialog, but it overlaps the stored
            // 2147483647–2147483647 row. The portal refuses it, so no row is written and message 2
            // is the crossing message.
            d.ApplyButton()->click();
            return d.result();
        });
        w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger();
        EXPECT_EQ(adminValue("select concat(right_range_border, ':', percent) from tev.tev_ad_ranges where "
                             "bonus_type = 1 and left_range_border = 2000000000"),
                  "");
        EXPECT_EQ(presenter.count(), 2) << "the overlap with 2147483647 is the portal's answer";
        EXPECT_EQ(presenter.last().text, lang::tr(u"rstrRangeCrossing"));
    }
}

// "2,5" is 2.5 where the comma is the decimal separator and refused where it groups thousands.
TEST_F(BonusRangesTest, APercentWithACommaIsNeverReadAsTwentyFive)
{
    const struct
    {
        const char* name;
        QLocale locale;
        QString stored; // nothing when refused
    } cases[] = {
        {"ru_RU", QLocale(QLocale::Russian, QLocale::Russia), "2.50"},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), ""},
        {"C", QLocale::c(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DefaultLocale locale(c.locale);
        adminValue("delete from tev.tev_ad_ranges where bonus_type = 1");
        RecordingPresenter presenter;
        ScriptedModalRunner runner;
        TPopravkaBonusRanges kind(session(), shema());
        TfmADBonusRanges w(kind);
        runner.answer = answerDialog<TfmADRangesModify>([&](TfmADRangesModify& d) {
            showActive(d);
            typeInto(d, d.FromEdit(), "10");
            typeInto(d, d.ToEdit(), "20");
            typeInto(d, d.PercentEdit(), "2,5");
            d.ApplyButton()->click();
            // Only the refused locales reach these checks; under ru_RU the percent is accepted and
            // the dialog closes.
            if (d.result() == 0) {
                EXPECT_EQ(presenter.count(), 1);
                EXPECT_TRUE(presenter.last().text.startsWith("«" + lang::tr(u"rstrPercent") + "»"));
                EXPECT_EQ(d.PercentEdit()->text(), "2,5") << "left as typed";
            }
            return d.result();
        });
        w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger();
        // string_agg returns null when there are no rows, so coalesce turns "nothing stored" into
        // the empty string.
        EXPECT_EQ(adminValue("select coalesce(string_agg(percent::text, ','), '') from tev.tev_ad_ranges "
                             "where bonus_type = 1"),
                  c.stored);
    }
}

// A lost connection during a write is reported with the console's connection message, once.
TEST_F(BonusRangesTest, ALostConnectionDuringAWriteIsReportedAsLost)
{
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    TPopravkaBonusRanges kind(session(), shema());
    TfmADBonusRanges w(kind);
    runner.answer = answerDialog<TfmADRangesModify>([](TfmADRangesModify& d) {
        d.FromEdit()->setText("5");
        d.ToEdit()->setText("6");
        d.PercentEdit()->setText("1");
        d.accept();
        return d.result();
    });
    // The session's connection is ended before the action, so the write fails with the connection
    // lost.
    endConnection(*session());
    userAction([&] { w.action(TfmADBonusRanges::Cmd::acAddRange)->trigger(); });
    // Exactly one message is expected, so the connection loss is reported once and not followed by
    // a second message.
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().text, lang::tr(u"rstrNotConnectByLan"));
    // This count is read through adminValue rather than the ended session and shows that no row
    // with left border 5 was written.
    EXPECT_EQ(
        adminValue("select count(*) from tev.tev_ad_ranges where bonus_type = 1 and left_range_border = 5"),
        "0");
}
