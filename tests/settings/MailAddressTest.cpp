/*
 * Checks the address rule used for every address field. IsAddress judges a single address; Split
 * and FirstBad handle lists of addresses. The first test passes each sample both to IsAddress and,
 * as a one-entry mail exchange list, to CheckExchangeParams, so the two checks must agree.
 */
#include "MailAddress.h"

#include "EmitentRules.h"

#include <gtest/gtest.h>

// The settings window and the emitent exchange dialog take the same addresses.
TEST(MailAddress, OneRuleForEveryAddressField)
{
    const struct
    {
        const char* text;
        bool address;
    } cases[] = {
        {"a@b.ru", true},
        {"first.last+tag@mail.test.example", true},
        {"noreply@localhost", true},
        {"Администратор <admin@example.com>", true},
        {"\"Иванов, Иван\" <ivanov@example.com>", true},
        {"<admin@example.com>", true},
        {"admin@почта.рф", true},
        {"почта@пример.рф", true},
        {"user@[192.0.2.1]", true},
        {"\"john doe\"@example.com", true},
        {"x_y@d-1.example", true},
        {"", false},
        {"admin", false},
        {"@example.com", false},
        {"admin@", false},
        {"a b@c.ru", false},
        {"a@b..ru", false},
        {"a@.ru", false},
        {"a@-b.ru", false},
        {".a@b.ru", false},
        {"a..b@c.ru", false},
        {"Имя <a@b.ru", false},
        {"Имя <a@b.ru> x", false},
        {"Имя <>", false},
        {"\"unclosed <a@b.ru>", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mailaddress::IsAddress(text), c.address);
        emitentrules::ExchangeParams mail;
        mail.typeChange = 1;
        mail.email = text;
        QString bad;
        const emitentrules::ExchangeProblem problem = emitentrules::CheckExchangeParams(mail, &bad);
        // Empty text is reported as a missing address rather than a bad one. Any other refused
        // sample must come back whole as the bad entry.
        if (text.isEmpty())
            EXPECT_EQ(problem, emitentrules::ExchangeProblem::NeedEmailAddress);
        else if (c.address)
            EXPECT_EQ(problem, emitentrules::ExchangeProblem::None);
        else
            EXPECT_EQ(bad, text);
    }
}

TEST(MailAddress, ListsSplitOutsideQuotesAndBrackets)
{
    using mailaddress::FirstBad;
    using mailaddress::Split;
    // Semicolons and commas both split the list, spaces around entries are trimmed, and a trailing
    // separator adds no empty entry.
    EXPECT_EQ(Split(QStringLiteral(" a@b.ru; c@d.ru ,e@f.ru;")), (QStringList{"a@b.ru", "c@d.ru", "e@f.ru"}));
    EXPECT_EQ(Split(QStringLiteral("\"Иванов, Иван\" <i@b.ru>, <x;y@b.ru>")),
              (QStringList{"\"Иванов, Иван\" <i@b.ru>", "<x;y@b.ru>"}));
    EXPECT_TRUE(FirstBad(QStringLiteral("a@b.ru; Админ <admin@localhost>")).isNull());
    EXPECT_EQ(FirstBad(QStringLiteral("a@b.ru; admin; c@")), QStringLiteral("admin"));
    // A space is not a separator, so the whole text is the one bad entry.
    EXPECT_EQ(FirstBad(QStringLiteral("a@b.ru c@d.ru")), QStringLiteral("a@b.ru c@d.ru"));
    // A null result means no bad entry; empty input gives null.
    EXPECT_TRUE(FirstBad(QString()).isNull());
}
