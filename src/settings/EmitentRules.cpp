/*
 * Widget-free checks and conversions for the emitent exchange and billing dialogs.
 * CheckExchangeParams and CheckBilling each apply their rules in a fixed order and report the
 * first problem as an enum value. CheckBilling reuses PrefixHasInvalidChar and ParseVat. VatText
 * turns a stored VAT back into dialog text. BillingChanged compares dialog values with stored
 * ones: the service name through EncodeUnicodeEscapes, and VAT as numbers through ParseVat.
 */
#include "EmitentRules.h"

#include "MailAddress.h"
#include "PortalCodec.h"
#include "TdmMain.h"

#include <QRegularExpression>
#include <cmath>

namespace emitentrules {

int SwapFlag(int current)
{
    return TdmMain::SwapFlag(current);
}

bool ExchangeParams::operator==(const ExchangeParams& o) const
{
    // Ports are compared as numbers, so a null port equals only another null, and a port held as
    // text "8080" equals one held as the integer 8080.
    const auto samePort = [](const QVariant& a, const QVariant& b) {
        return a.isNull() == b.isNull() && (a.isNull() || a.toLongLong() == b.toLongLong());
    };
    return typeChange == o.typeChange && sharingFolder == o.sharingFolder && email == o.email &&
           useHttp == o.useHttp && httpServer == o.httpServer && samePort(httpPort, o.httpPort) &&
           useHttpProxy == o.useHttpProxy && httpProxyServer == o.httpProxyServer &&
           samePort(httpProxyPort, o.httpProxyPort) && useHttpProxyAuth == o.useHttpProxyAuth &&
           httpProxyUser == o.httpProxyUser && httpProxyPswd == o.httpProxyPswd;
}

// The rules run in order and the first one broken is returned. The folder length is checked for
// every exchange type; the address rules apply only to e-mail exchange, type 1.
ExchangeProblem CheckExchangeParams(const ExchangeParams& params, QString* bad)
{
    if (params.sharingFolder.size() > kMaxFolderLength)
        return ExchangeProblem::FolderTooLong;
    if (params.typeChange != 1)
        return ExchangeProblem::None; // the address is carried as it is
    if (params.email.trimmed().isEmpty())
        return ExchangeProblem::NeedEmailAddress;
    if (params.email.size() > kMaxEmailLength)
        return ExchangeProblem::EmailTooLong;
    // A field holding only separators, such as ";,", is not blank after trimming, but it splits
    // into no addresses at all.
    if (mailaddress::Split(params.email).isEmpty())
        return ExchangeProblem::NeedEmailAddress;
    if (const QString wrong = mailaddress::FirstBad(params.email); !wrong.isNull()) {
        if (bad)
            *bad = wrong;
        return ExchangeProblem::BadEmailAddress;
    }
    return ExchangeProblem::None;
}

bool PrefixHasInvalidChar(const QString& prefix)
{
    for (const QChar c : prefix)
        if (QStringLiteral("\"*/:<>?\\|").contains(c))
            return true;
    return false;
}

std::optional<double> ParseVat(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    // A comma decimal becomes a full stop before matching, so "12,5" is read as 12.5. "150" passes
    // the pattern but is refused by the range check, and "1.234" is refused by the pattern.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^\\d{1,3}(\\.\\d{0,2})?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble();
    if (value < 0 || value > 100)
        return std::nullopt;
    return value;
}

QString VatText(const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return stored.toString();
    // The value is printed with two decimals, then trailing zeros and a bare full stop are
    // dropped: 12.5 gives "12.50" and then "12.5", and 20 gives "20.00" and then "20".
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

BillingProblem CheckBilling(const BillingValues& values)
{
    if (PrefixHasInvalidChar(values.prefix))
        return BillingProblem::PrefixInvalidChar;
    if (values.prefix.size() > kMaxPrefixLength)
        return BillingProblem::PrefixTooLong;
    if (values.serviceName.size() > kMaxServiceNameLength)
        return BillingProblem::ServiceNameTooLong;
    if (!ParseVat(values.vat))
        return BillingProblem::BadVat;
    return BillingProblem::None;
}

bool BillingChanged(const BillingValues& values, bool storedUse, const QString& storedPrefix,
                    const QString& storedEscapedName, const QVariant& storedVat)
{
    if (values.useBilling != storedUse || values.prefix != storedPrefix ||
        EncodeUnicodeEscapes(values.serviceName) != storedEscapedName)
        return true;
    const std::optional<double> vat = ParseVat(values.vat);
    // With no stored VAT, any typed text counts as a change, even "0", which parses to the same 0
    // that an empty text gives.
    if (storedVat.isNull())
        return !values.vat.trimmed().isEmpty();
    // An unparsable VAT counts as changed; otherwise the two values differ only when they are more
    // than 0.0001 apart.
    return !vat || std::abs(*vat - storedVat.toDouble()) > 0.0001;
}

} // namespace emitentrules
