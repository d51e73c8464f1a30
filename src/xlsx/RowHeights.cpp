#include "RowHeights.h"

#include "XmlCopy.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <memory>

namespace xlsx {

namespace {

// Advance of a character in ems, at least that of the common sans-serif fonts a sheet is shown
// with (Arial, Liberation Sans, DejaVu Sans).
double advance(QChar c)
{
    static const QString narrow = QStringLiteral("iljtfrI!|.,:;'()[]{}-");
    static const QString wide = QStringLiteral("mwMWЖжШшЩщЮюФфЫыМм@%");
    const char16_t u = c.unicode();
    if (u == ' ')
        return 0.32;
    if (narrow.contains(c))
        return 0.42;
    if (wide.contains(c))
        return 1.0;
    if (u >= '0' && u <= '9')
        return 0.64;
    if ((u >= 'a' && u <= 'z') || (u >= 0x0430 && u <= 0x045F))
        return 0.66;
    if ((u >= 'A' && u <= 'Z') || (u >= 0x0400 && u <= 0x042F))
        return 0.8;
    if (u >= 0x2E80)
        return 1.05; // CJK and other full-width characters
    return 0.85;
}

double textPixels(QStringView text, double fontPixels, bool bold)
{
    double ems = 0;
    for (QChar c : text)
        ems += advance(c);
    return ems * fontPixels * (bold ? 1.13 : 1.0);
}

} // namespace

RowHeights::RowHeights(const QByteArray& stylesXml)
{
    if (stylesXml.isEmpty())
        return;
    std::vector<Look> fonts;
    std::unique_ptr<QXmlStreamReader> reader(newReader(stylesXml));
    enum
    {
        Elsewhere,
        Fonts,
        CellFormats
    } part = Elsewhere;
    while (!reader->atEnd()) {
        const QXmlStreamReader::TokenType token = reader->readNext();
        const QStringView name = reader->name();
        if (token == QXmlStreamReader::EndElement) {
            if (name == u"fonts" || name == u"cellXfs")
                part = Elsewhere;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader->attributes();
        if (name == u"fonts") {
            part = Fonts;
        } else if (name == u"cellXfs") {
            part = CellFormats;
        } else if (part == Fonts && name == u"font") {
            fonts.emplace_back();
        } else if (part == Fonts && name == u"sz" && !fonts.empty()) {
            bool ok = false;
            const double size = a.value(QLatin1String("val")).toDouble(&ok);
            if (ok && size > 0)
                fonts.back().size = size;
        } else if (part == Fonts && name == u"b" && !fonts.empty()) {
            fonts.back().bold =
                a.value(QLatin1String("val")) != u"0" && a.value(QLatin1String("val")) != u"false";
        } else if (part == CellFormats && name == u"xf") {
            Look look;
            const int font = a.value(QLatin1String("fontId")).toInt();
            if (font >= 0 && font < int(fonts.size()))
                look = fonts[size_t(font)];
            look.wrap = false;
            mLooks.push_back(look);
        } else if (part == CellFormats && name == u"alignment" && !mLooks.empty()) {
            const QStringView wrap = a.value(QLatin1String("wrapText"));
            mLooks.back().wrap = wrap == u"1" || wrap == u"true";
        }
    }
    // A styles part that cannot be read leaves the template's heights as they are.
    if (reader->hasError())
        mLooks.clear();
}

bool RowHeights::wraps(int style) const
{
    return style >= 0 && style < int(mLooks.size()) && mLooks[size_t(style)].wrap;
}

double RowHeights::usablePixels(double width)
{
    // A column of w characters is w digits of the default font (7 pixels for Arial 10) plus 5
    // pixels; the cell keeps about 3 pixels on each side.
    return std::max(1.0, std::floor(width * 7 + 5) - 6);
}

int RowHeights::lineCount(const QString& text, double widthPixels, double fontPixels, bool bold)
{
    int lines = 0;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (QStringView paragraph : QStringView(normalised).split(u'\n')) {
        ++lines;
        double used = 0;
        const double blank = textPixels(u" ", fontPixels, bold);
        for (QStringView word : paragraph.split(u' ')) {
            double w = textPixels(word, fontPixels, bold);
            const double needed = used > 0 ? used + blank + w : w;
            if (needed <= widthPixels) {
                used = needed;
                continue;
            }
            if (used > 0) {
                ++lines;
                used = 0;
            }
            // A word wider than the cell goes on over as many lines as it needs.
            for (QChar c : word) {
                const double cw = textPixels(QStringView(&c, 1), fontPixels, bold);
                if (used + cw > widthPixels && used > 0) {
                    ++lines;
                    used = 0;
                }
                used += cw;
            }
        }
    }
    return std::max(lines, 1);
}

double RowHeights::textHeight(const QString& text, int style, double width) const
{
    if (!wraps(style) || text.isEmpty())
        return 0;
    const Look& look = mLooks[size_t(style)];
    const double fontPixels = look.size * 96.0 / 72.0;
    const int lines = lineCount(text, usablePixels(width), fontPixels, look.bold);
    // 12.75 points a line for a 10-point font, as spreadsheet programs lay Arial out.
    return lines * look.size * 1.275;
}

} // namespace xlsx
