/*
 * Implements the type names and how a field shows its values. The column width and the text of a
 * value are both chosen by the field's type, unless a display width or a display format has been
 * set.
 */
#include "Field.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace db {

const char* dataTypeName(DataType type)
{
    switch (type) {
    case DataType::String:
        return "String";
    case DataType::Integer:
        return "Integer";
    case DataType::Float:
        return "Float";
    case DataType::Boolean:
        return "Boolean";
    case DataType::Date:
        return "Date";
    case DataType::DateTime:
        return "DateTime";
    case DataType::Blob:
        return "Blob";
    case DataType::Cursor:
        return "Cursor";
    case DataType::Unknown:
        break;
    }
    // Unknown, and any value outside the enum, falls through to this.
    return "Unknown";
}

Field::Field(const QString& name, DataType type, int size, bool calculated)
    : mName(name), mType(type), mSize(size), mCalculated(calculated)
{
}

int Field::displayWidth() const
{
    if (mDisplayWidth > 0)
        return mDisplayWidth;
    switch (mType) {
    case DataType::String:
        // A sized string shows at most 60 characters: size 100 gives 60, size 20 gives 20. An
        // unsized string gets 30.
        return mSize > 0 ? qMin(mSize, 60) : 30;
    case DataType::Integer:
        return 10;
    case DataType::Float:
        return 12;
    case DataType::Date:
        return 10;
    case DataType::DateTime:
        return 19;
    default:
        return 10;
    }
}

// Delphi-style date formats ("DD.MM.YYYY HH:NN:SS") turned into Qt's.
static QString qtDateFormat(QString format)
{
    // "MM" is left alone because Qt also reads it as month. For example, "DD.MM.YYYY HH:NN:SS"
    // becomes "dd.MM.yyyy hh:mm:ss". DD and SS are matched case-sensitively.
    format.replace(QLatin1String("NN"), QLatin1String("mm"), Qt::CaseInsensitive);
    format.replace(QLatin1String("YYYY"), QLatin1String("yyyy"), Qt::CaseInsensitive);
    format.replace(QLatin1String("DD"), QLatin1String("dd"));
    format.replace(QLatin1String("HH"), QLatin1String("hh"), Qt::CaseInsensitive);
    format.replace(QLatin1String("SS"), QLatin1String("ss"));
    return format;
}

QString Field::displayText(const QVariant& value) const
{
    // A null value shows as empty text whatever the type.
    if (value.isNull())
        return {};
    switch (mType) {
    case DataType::DateTime:
        return value.toDateTime().toString(mDisplayFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                                                    : qtDateFormat(mDisplayFormat));
    case DataType::Date:
        return value.toDate().toString(mDisplayFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy")
                                                                : qtDateFormat(mDisplayFormat));
    case DataType::Float:
        if (!mDisplayFormat.isEmpty()) {
            const int dot = mDisplayFormat.indexOf(QLatin1Char('.'));
            // The number of decimals is the count of characters after the first dot: "0.00" gives
            // 2 and "#,##0.000" gives 3. A format without a dot rounds the value to a whole
            // number.
            const int decimals = dot < 0 ? 0 : int(mDisplayFormat.size() - dot - 1);
            return QString::number(value.toDouble(), 'f', decimals);
        }
        // 15 significant digits hide binary noise, so 0.1+0.2 prints as 0.3 rather than
        // 0.30000000000000004.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace db
