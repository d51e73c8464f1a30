/*
 * Holds what every exchange settings page shares: it turns caption keys into names for messages,
 * finds the first value too long for the store, either among a page's own text fields or by key,
 * and widens spin boxes to hold stored numbers.
 */
#include "ConfigPage.h"

#include "Catalogue.h"

#include <QSpinBox>

ConfigPage::ConfigPage(int kind, QWidget* parent) : QWidget(parent), mKind(kind) {}

QString ConfigPage::captionName(const char16_t* key)
{
    QString text = lang::tr(key).simplified();
    // A loop, so "Name::" loses both colons as well as "Name:" losing one.
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

std::optional<ConfigPage::Problem> ConfigPage::validate(const ExchangeParams& p) const
{
    const QList<TextField> fields = textFields();
    int order = 0;
    // order counts every value, not only this page's, so Problem.order is the key's place in the
    // whole write order; the third key gives 3.
    for (const auto& [key, value] : p.Values()) {
        ++order;
        const qsizetype length = ExchangeParams::StoredLength(value);
        if (length <= ExchangeParams::kMaxValueLength)
            continue;
        // Only a field this page shows is reported here; other long values are left to their own
        // page or to firstTooLong.
        for (const TextField& f : fields)
            if (key == QLatin1String(f.key))
                return Problem{order, key,
                               captionName(f.context) + QStringLiteral(": ") + captionName(f.label), length,
                               f.edit};
    }
    return std::nullopt;
}

QStringList ConfigPage::textKeys() const
{
    QStringList keys;
    for (const TextField& f : textFields())
        keys << QString::fromLatin1(f.key);
    return keys;
}

std::optional<ConfigPage::Problem> ConfigPage::firstTooLong(const ExchangeParams& p,
                                                            const QStringList& skipKeys)
{
    int order = 0;
    for (const auto& [key, value] : p.Values()) {
        ++order;
        const qsizetype length = ExchangeParams::StoredLength(value);
        // The key names itself as the field and there is no widget to focus.
        if (length > ExchangeParams::kMaxValueLength && !skipKeys.contains(key))
            return Problem{order, key, key, length, nullptr};
    }
    return std::nullopt;
}

void ConfigPage::showStored(QSpinBox* box, int value)
{
    // The range only widens: a box of 1..60 with a stored 90 becomes 1..90, so setValue does not
    // cut 90 down to 60.
    box->setRange(qMin(box->minimum(), value), qMax(box->maximum(), value));
    box->setValue(value);
}
