// Limits of what may be typed do not cut what the portal already holds: a stored text longer than
// a field's limit and a stored number beyond a box's bounds are shown whole and given back unchanged.
#include "AppTestSupport.h"
#include "ExchangeParams.h"
#include "MessageDialogs.h"
#include "PortalCodec.h"
#include "ScriptedModalRunner.h"
#include "TfmConfig.h"
#include "TfmEditString.h"
#include "TfrmLoginEdit.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

// Checks that typing limits on the login fields, the text dialog and the exchange spin boxes cut
// only what is typed, never a value loaded from the portal. Each test first opens a widget with an
// oversized stored value and expects it to be shown and returned unchanged. It then sets an
// oversized value on a fresh widget and expects it cut to the limit. The login and exchange tests
// need the database and a signed-in Console, while the dialog test only needs the application
// object.
TEST(StoredValuesKept, LoginNameAndAddressLongerThanTheTypingLimit)
{
    REQUIRE_PG();
    Console c;
    ASSERT_TRUE(c.signedIn);
    // 6 + 249 = 255 characters, above the 250 that typed text is cut to below; the address is 240
    // + 13 = 253.
    const QString name = QStringLiteral("login-") + QString(249, QLatin1Char('n'));
    const QString address = QString(240, QLatin1Char('a')) + QStringLiteral("@mail.example");
    // Only the second and third members of this initialiser, the name and the address, are checked
    // here.
    TfrmLoginEdit longOne(*c.dm, {1, name, address, true, true, 1, true});
    EXPECT_EQ(longOne.edtLogin()->text(), name);
    EXPECT_EQ(longOne.edtEmail()->text(), address);

    TfrmLoginEdit shortOne(*c.dm, {1, QStringLiteral("short"), QString(), true, true, 1, true});
    // QLineEdit::setText truncates to the edit's maxLength, so the 300 characters end up as 250.
    shortOne.edtLogin()->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(shortOne.edtLogin()->text().size(), 250) << "what is typed keeps the limit";
}

TEST(StoredValuesKept, TextDialogGivesBackALongerStoredTextUnchanged)
{
    ensureApplication();
    const struct
    {
        const char* name;
        QString stored; // as the portal keeps it
        int limit;
        QString shown;
    } rows[] = {
        {"longer than the limit, escaped", EncodeUnicodeEscapes(QString(255, QChar(0x6F22))), 100,
         QString(255, QChar(0x6F22))},
        {"within the limit", QStringLiteral("Перевод"), 100, QStringLiteral("Перевод")},
    };
    // In the first row the portal keeps the escaped form of 255 characters, which is longer than
    // the limit of 100, while the dialog must show the decoded 255 characters uncut. The second
    // row checks that short text passes through unchanged.
    for (const auto& r : rows) {
        ScriptedModalRunner runner;
        QString seen;
        // The scripted answer records what the dialog displays and accepts without editing, so the
        // text is returned untouched.
        runner.answer = answerDialog<TfmEditString>([&](TfmEditString& d) {
            seen = d.text();
            return int(QDialog::Accepted);
        });
        QString text = r.stored;
        EXPECT_EQ(EditStringDialog(QStringLiteral("Перевод"), r.limit, text), lang::mrOk) << r.name;
        EXPECT_EQ(seen, r.shown) << r.name;
        // Nothing was edited, so the caller's string must still be the escaped stored form, not
        // the decoded or a cut text.
        EXPECT_EQ(text, r.stored) << r.name;
    }
    ScriptedModalRunner runner;
    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        // Text set in the dialog's edit is cut to 100, and on accept that typed value replaces the
        // caller's "old".
        d.edtText()->setText(QString(300, QLatin1Char('t')));
        return int(QDialog::Accepted);
    });
    QString typed = QStringLiteral("old");
    EditStringDialog(QStringLiteral("Перевод"), 100, typed);
    EXPECT_EQ(typed.size(), 100) << "what is typed keeps the limit";
}

TEST(StoredValuesKept, ExchangeNumbersBeyondTheBoxesAreWrittenBackAsStored)
{
    REQUIRE_PG();
    Console c;
    ASSERT_TRUE(c.signedIn);
    ExchangeParams stored;
    // INT_MAX, a negative interval, and ports of 70000 and 99999 are all outside the ranges the
    // spin boxes accept.
    stored.IntervalWeb = 2147483647;
    stored.IntervalWebInSrvc = -5;
    stored.TimeOutIntervalWeb = 90000;
    stored.SMTPPort = 70000;
    stored.POP3Port = 99999;
    TfmConfig w(nullptr, *c.dm, 3, stored, [](const ExchangeParams&) {});
    // The child widgets exist only after this, and findChild below needs them.
    w.ensureCreated();
    EXPECT_EQ(w.findChild<QSpinBox*>(QStringLiteral("seIntervalWeb"))->value(), 2147483647);
    EXPECT_EQ(w.findChild<QSpinBox*>(QStringLiteral("seSMTPPort"))->value(), 70000);
    // Params reads the boxes back, so equality proves that the boxes kept the out-of-range stored
    // numbers.
    const ExchangeParams shown = w.Params();
    EXPECT_EQ(shown.IntervalWeb, stored.IntervalWeb);
    EXPECT_EQ(shown.IntervalWebInSrvc, stored.IntervalWebInSrvc);
    EXPECT_EQ(shown.TimeOutIntervalWeb, stored.TimeOutIntervalWeb);
    EXPECT_EQ(shown.SMTPPort, stored.SMTPPort);
    EXPECT_EQ(shown.POP3Port, stored.POP3Port);

    // Within the bounds nothing changes: typing still stops at them.
    ExchangeParams usual;
    TfmConfig u(nullptr, *c.dm, 3, usual, [](const ExchangeParams&) {});
    u.ensureCreated();
    auto* port = u.findChild<QSpinBox*>(QStringLiteral("seSMTPPort"));
    // On a window loaded with default parameters, setValue clamps to the box maximum, so 70000
    // becomes 65535.
    port->setValue(70000);
    EXPECT_EQ(port->value(), 65535);
}
