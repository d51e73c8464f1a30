/*
 * Holds the current texts of the message catalogue and of the console's own texts in one
 * process-wide store, and formats texts with Delphi-style placeholders. CatalogueState is built
 * once from the kCatalogue and kProjectTexts tables: catalogue entries fill slots 0 to
 * kCatalogueSize - 1 and project texts follow, so a project text p lives at slot kCatalogueSize +
 * p. The key indexes are filled only in the constructor and read-only afterwards, so lookups take
 * no lock; only the texts, which the translator may replace while others read, are guarded by a
 * read-write lock. Index-based functions check their range, asserting in debug builds and doing
 * nothing or returning an empty string otherwise.
 */
#include "Catalogue.h"

#include "CatalogueTable.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <climits>

namespace lang {

namespace {

class CatalogueState
{
public:
    // Keys are case-folded once here, so every lookup folds its key the same way and "RSTRYES"
    // finds "rstrYes".
    CatalogueState()
    {
        mTexts.reserve(kCatalogueSize + kProjectTextsSize);
        for (int i = 0; i < kCatalogueSize; ++i) {
            mTexts.append(QString::fromUtf8(kCatalogue[i].defaultText));
            // A key may appear more than once in the catalogue; its entries are kept in table
            // order, which is what occurrence counts.
            mIndex[QString::fromLatin1(kCatalogue[i].key).toCaseFolded()].append(i);
        }
        // the console's own texts follow the catalogue's entries in the same store
        for (int i = 0; i < kProjectTextsSize; ++i) {
            mTexts.append(QString::fromUtf8(kProjectTexts[i].defaultText));
            mProjectIndex.insert(QString::fromLatin1(kProjectTexts[i].key).toCaseFolded(), i);
        }
    }

    int projectIndex(QStringView key) const { return mProjectIndex.value(key.toString().toCaseFolded(), -1); }

    int index(QStringView key, int occurrence) const
    {
        const auto it = mIndex.constFind(key.toString().toCaseFolded());
        // An unknown key or an occurrence outside 0 to count - 1 gives -1, e.g. occurrence 1 for a
        // key listed once.
        if (it == mIndex.cend() || occurrence < 0 || occurrence >= it->size())
            return -1;
        return it->at(occurrence);
    }

    QString text(int i) const
    {
        QReadLocker lock(&mLock);
        return mTexts.at(i);
    }

    void setText(int i, const QString& t)
    {
        QWriteLocker lock(&mLock);
        mTexts[i] = t;
    }

private:
    mutable QReadWriteLock mLock;
    QList<QString> mTexts;
    QHash<QString, QList<int>> mIndex; // folded key -> entries in catalogue order
    QHash<QString, int> mProjectIndex; // folded key -> index in kProjectTexts
};

CatalogueState& state()
{
    // Built on first use; C++ makes this initialisation run once even when threads race to it.
    static CatalogueState s;
    return s;
}

} // namespace

int catalogueSize()
{
    return kCatalogueSize;
}

int catalogueIndex(QStringView key, int occurrence)
{
    return state().index(key, occurrence);
}

QString catalogueText(QStringView key, int occurrence)
{
    // The prefix is tested before the catalogue index, so a prefixed key is looked up only among
    // the project texts and occurrence is ignored.
    if (isProjectKey(key)) {
        const int p = state().projectIndex(key);
        Q_ASSERT_X(p >= 0, "lang::catalogueText", qPrintable(key.toString()));
        if (p < 0)
            return key.toString();
        // Project texts are stored after the catalogue, hence the offset.
        return state().text(kCatalogueSize + p);
    }
    const int i = state().index(key, occurrence);
    Q_ASSERT_X(i >= 0, "lang::catalogueText", qPrintable(key.toString()));
    if (i < 0)
        return key.toString();
    return state().text(i);
}

void setCatalogueText(int index, const QString& text)
{
    // Bounded by kCatalogueSize, so this cannot reach the project slots; setProjectText adds the
    // offset for those.
    Q_ASSERT(index >= 0 && index < kCatalogueSize);
    if (index >= 0 && index < kCatalogueSize)
        state().setText(index, text);
}

QString catalogueDefault(int index)
{
    Q_ASSERT(index >= 0 && index < kCatalogueSize);
    if (index < 0 || index >= kCatalogueSize)
        return {};
    // Reads the table, not the store, so it still gives the default after the translator replaced
    // the text.
    return QString::fromUtf8(kCatalogue[index].defaultText);
}

QString catalogueKey(int index)
{
    Q_ASSERT(index >= 0 && index < kCatalogueSize);
    if (index < 0 || index >= kCatalogueSize)
        return {};
    return QString::fromLatin1(kCatalogue[index].key);
}

bool isProjectKey(QStringView key)
{
    return key.startsWith(QLatin1String(kProjectKeyPrefix), Qt::CaseInsensitive);
}

int projectTextsSize()
{
    return kProjectTextsSize;
}

int projectTextIndex(QStringView key)
{
    return state().projectIndex(key);
}

QString projectTextKey(int index)
{
    Q_ASSERT(index >= 0 && index < kProjectTextsSize);
    if (index < 0 || index >= kProjectTextsSize)
        return {};
    return QString::fromLatin1(kProjectTexts[index].key);
}

QString projectTextDefault(int index)
{
    Q_ASSERT(index >= 0 && index < kProjectTextsSize);
    if (index < 0 || index >= kProjectTextsSize)
        return {};
    return QString::fromUtf8(kProjectTexts[index].defaultText);
}

void setProjectText(int index, const QString& text)
{
    Q_ASSERT(index >= 0 && index < kProjectTextsSize);
    if (index >= 0 && index < kProjectTextsSize)
        state().setText(kCatalogueSize + index, text);
}

namespace {

QString pad(QString s, int width, bool left)
{
    if (s.size() >= width)
        return s;
    const QString fill(width - s.size(), QLatin1Char(' '));
    return left ? s + fill : fill + s;
}

// Example: "-1234567.50" has sign 1 and the dot at 8; spaces go in at 5 then 2, giving "-1 234
// 567.50". The loop stops before the sign, so "-123.00" stays unchanged.
QString groupThousands(const QString& digits)
{
    // digits: optional '-', integer part, optional fraction
    const qsizetype sign = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = digits.size();
    QString out = digits;
    for (qsizetype pos = dot - 3; pos > sign; pos -= 3)
        out.insert(pos, QLatin1Char(' '));
    return out;
}

} // namespace

// Walks the pattern once, copying plain characters and parsing each placeholder. A number before
// ':' picks the argument by position and later placeholders continue after it: with "%1:s %s" the
// second takes argument 2. A number without ':' is reread as the width. Unknown types and
// placeholders without an argument are copied as written, and a pattern ending inside a
// placeholder is copied to its end.
QString format(const QString& pattern, const QVariantList& args)
{
    QString out;
    out.reserve(pattern.size() + 16 * args.size());
    int next = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        const qsizetype start = i;
        qsizetype j = i + 1;
        if (j < n && pattern[j] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i = j;
            continue;
        }
        // %[index:][-][width][.precision]type
        auto readNumber = [&](int* value) {
            const qsizetype from = j;
            int v = 0;
            // At most nine digits are read, so the value always fits in an int.
            while (j < n && pattern[j].isDigit() && j - from < 9)
                v = v * 10 + pattern[j++].digitValue();
            *value = v;
            return j > from;
        };
        int number = 0;
        int argIndex = -1;
        const qsizetype afterPercent = j;
        if (readNumber(&number) && j < n && pattern[j] == QLatin1Char(':')) {
            argIndex = number;
            ++j;
        } else {
            j = afterPercent;
        }
        bool left = false;
        if (j < n && pattern[j] == QLatin1Char('-')) {
            left = true;
            ++j;
        }
        int width = 0;
        readNumber(&width);
        int precision = -1;
        if (j < n && pattern[j] == QLatin1Char('.')) {
            ++j;
            readNumber(&precision);
        }
        if (j >= n) {
            out += QStringView(pattern).mid(start);
            break;
        }
        const char16_t type = pattern[j].toLower().unicode();
        const int argNo = argIndex >= 0 ? argIndex : next;
        if (!QStringLiteral("sduxfegn").contains(QChar(type)) || argNo >= args.size()) {
            out += QStringView(pattern).mid(start, j - start + 1);
            i = j;
            continue;
        }
        next = argNo + 1;
        const QVariant& arg = args.at(argNo);
        QString text;
        switch (type) {
        case 's':
            text = arg.toString();
            if (precision >= 0)
                text.truncate(precision);
            break;
        case 'd':
        case 'u': {
            const qlonglong v = arg.toLongLong();
            // The sign is set aside while zero-padding: -5 with %.3d gives "-005", not "00-5".
            text = QString::number(v < 0 ? -v : v);
            if (precision > text.size())
                text = QString(precision - text.size(), QLatin1Char('0')) + text;
            if (v < 0)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'x': {
            const qlonglong v = arg.toLongLong();
            // negative integers print as their 32-bit pattern, as the original's Format does
            const qulonglong u = (v < 0 && v >= INT_MIN) ? qulonglong(quint32(qint32(v))) : qulonglong(v);
            text = QString::number(u, 16).toUpper();
            if (precision > text.size())
                text = QString(precision - text.size(), QLatin1Char('0')) + text;
            break;
        }
        case 'f':
            text = QString::number(arg.toDouble(), 'f', precision >= 0 ? precision : 2);
            break;
        case 'n':
            text = groupThousands(QString::number(arg.toDouble(), 'f', precision >= 0 ? precision : 2));
            break;
        case 'e':
            // Precision here counts the leading digit too, so %.3e prints two decimals.
            text = QString::number(arg.toDouble(), 'E', precision >= 0 ? std::max(precision - 1, 0) : 14);
            break;
        case 'g':
            text = QString::number(arg.toDouble(), 'G', precision >= 0 ? precision : 15);
            break;
        }
        // The width is a minimum: longer text is never cut, and '-' puts the spaces after the text
        // instead of before.
        out += pad(text, width, left);
        i = j;
    }
    return out;
}

} // namespace lang
