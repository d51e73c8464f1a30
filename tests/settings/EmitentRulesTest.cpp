/*
 * Checks the emitent-settings rules that need no database. It covers flipping a flag, reading and
 * showing VAT text, refusing billing values, comparing edited billing values with stored ones, and
 * checking exchange parameters. Most tests walk a table of inputs and expected results, tagging
 * each check with its row so that a failure names the input.
 */
#include "EmitentRules.h"

#include "PortalCodec.h"

#include <gtest/gtest.h>

using namespace emitentrules;

// 0 and 1 swap with each other. Other values have their own expected results in the table: 2 gives
// 1, 5 gives 4, and -1 gives 2.
TEST(EmitentRules, SwapFlagTurnsZeroAndOneAndBringsOddValuesBack)
{
    const struct
    {
        int current, swapped;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {5, 4}, {-1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SwapFlag(c.current), c.swapped) << c.current;
}

TEST(EmitentRules, VatTakesCommaOrDotFromZeroToHundredWithTwoDecimals)
{
    const struct
    {
        const char* typed;
        // nullopt marks text that ParseVat refuses. Every other row gives the number it must read.
        std::optional<double> value;
    } cases[] = {
        {"20", 20.0},
        {"18,5", 18.5},
        {"18.5", 18.5},
        {"0", 0.0},
        {"100", 100.0},
        {"100.00", 100.0},
        {"", 0.0},
        {" 7 ", 7.0},
        {"12.", 12.0},
        {"150", std::nullopt},
        {"100.01", std::nullopt},
        {"abc", std::nullopt},
        {"12.345", std::nullopt},
        {",5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"-5", std::nullopt},
    };
    // The rows pin the accepted forms. Comma or dot both work, surrounding spaces are ignored, and
    // empty text reads as 0. A trailing dot is allowed, but a leading separator, a third decimal,
    // a second separator, a minus sign, or a value above 100 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseVat(QString::fromUtf8(c.typed)), c.value);
    }
    // VatText drops trailing zeros whether the stored value is a number or a string, so "18.50"
    // shows as "18.5". A null variant gives an empty string.
    EXPECT_EQ(VatText(QVariant(20.0)), QStringLiteral("20"));
    EXPECT_EQ(VatText(QVariant(QStringLiteral("18.50"))), QStringLiteral("18.5"));
    EXPECT_EQ(VatText(QVariant()), QString());
}

TEST(EmitentRules, BillingValuesAreRefusedForWhatTheColumnsCannotHold)
{
    // The 100 and 101 rows expect the service name limit to count characters, so 100 Cyrillic
    // letters pass and one more character fails.
    const QString hundredCyrillic(100, QChar(0x0416));
    const struct
    {
        const char* name;
        BillingValues values;
        BillingProblem problem;
    } cases[] = {
        {"letters digits hyphen", {true, "A1-", "Fuel", "20"}, BillingProblem::None},
        {"slash", {true, "A/B", "Fuel", "20"}, BillingProblem::PrefixInvalidChar},
        {"quote", {true, "A\"", "Fuel", "20"}, BillingProblem::PrefixInvalidChar},
        {"four characters", {true, "ABCD", "Fuel", "20"}, BillingProblem::PrefixTooLong},
        {"100 Cyrillic letters", {true, "NS", hundredCyrillic, "20"}, BillingProblem::None},
        {"101 characters", {true, "NS", hundredCyrillic + "x", "20"}, BillingProblem::ServiceNameTooLong},
        {"VAT above 100", {true, "NS", "Fuel", "150"}, BillingProblem::BadVat},
        {"billing off, still checked", {false, "ABCD", "", ""}, BillingProblem::PrefixTooLong},
    };
    // The last row keeps billing switched off yet still expects PrefixTooLong: the values are
    // checked whatever the switch says.
    for (const auto& c : cases)
        EXPECT_EQ(CheckBilling(c.values), c.problem) << c.name;
}

TEST(EmitentRules, BillingComparesTheStoredFormsAndVatAsNumbers)
{
    const QString name = QStringLiteral("Услуги «Нефтьсервис» – топливо");
    // The stored name is the escaped form, so BillingChanged must encode the edited name before
    // comparing. The arguments after the edited values are the stored flag, prefix, escaped name
    // and VAT variant.
    const QString stored = EncodeUnicodeEscapes(name);
    EXPECT_FALSE(BillingChanged({true, "NS", name, "18"}, true, "NS", stored, QVariant(18.0)));
    EXPECT_FALSE(
        BillingChanged({true, "NS", name, "18,00"}, true, "NS", stored, QVariant(QStringLiteral("18.00"))));
    EXPECT_FALSE(BillingChanged({false, "", "", ""}, false, "", "", QVariant()));
    EXPECT_TRUE(BillingChanged({true, "NS", name, "18.5"}, true, "NS", stored, QVariant(18.0)));
    EXPECT_TRUE(BillingChanged({false, "NS", name, "18"}, true, "NS", stored, QVariant(18.0)));
    EXPECT_TRUE(BillingChanged({true, "NS", name + "!", "18"}, true, "NS", stored, QVariant(18.0)));
    // With billing off and everything else empty, a VAT of "0" against a null stored VAT still
    // counts as a change.
    EXPECT_TRUE(BillingChanged({false, "", "", "0"}, false, "", "", QVariant()));
}

TEST(EmitentRules, ExchangeParametersNeedAnAddressOnlyForMail)
{
    // typeChange 0 is the folder exchange and 1 is mail. Only mail requires an address.
    ExchangeParams folder;
    folder.typeChange = 0;
    ExchangeParams mail;
    mail.typeChange = 1;
    QString bad;
    EXPECT_EQ(CheckExchangeParams(folder), ExchangeProblem::None) << "an empty folder is allowed";
    folder.email = QStringLiteral("not an address"); // carried as stored
    EXPECT_EQ(CheckExchangeParams(folder), ExchangeProblem::None);
    EXPECT_EQ(CheckExchangeParams(mail), ExchangeProblem::NeedEmailAddress);
    mail.email = QStringLiteral("  ");
    EXPECT_EQ(CheckExchangeParams(mail), ExchangeProblem::NeedEmailAddress);
    mail.email = QStringLiteral("exchange@neftservice.example; backup@neftservice.example");
    EXPECT_EQ(CheckExchangeParams(mail), ExchangeProblem::None);
    mail.email = QStringLiteral("exchange@neftservice.example;backup");
    // The optional pointer receives the first bad entry of the list. Here that is "backup", the
    // part after the semicolon.
    EXPECT_EQ(CheckExchangeParams(mail, &bad), ExchangeProblem::BadEmailAddress);
    EXPECT_EQ(bad, QStringLiteral("backup"));
    // 250 letters plus "@b.example" make 260 characters, which is over the address limit. The
    // folder below is a slash plus 255 characters, 256 in all, which is over the folder limit.
    mail.email = QString(250, QLatin1Char('a')) + QStringLiteral("@b.example");
    EXPECT_EQ(CheckExchangeParams(mail), ExchangeProblem::EmailTooLong);
    folder.sharingFolder = QLatin1Char('/') + QString(255, QLatin1Char('d'));
    EXPECT_EQ(CheckExchangeParams(folder), ExchangeProblem::FolderTooLong);

    // Equality compares the port variants by value, so the int 8443 equals the string "8443". A
    // null proxy port still differs from 0.
    ExchangeParams a, b;
    a.httpPort = 8443;
    b.httpPort = QStringLiteral("8443");
    EXPECT_TRUE(a == b);
    b.httpProxyPort = 0;
    EXPECT_FALSE(a == b) << "no port is not port 0";
}
