#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace xlsx {

// How tall a row must be for the wrapped texts in it to show whole. Spreadsheet programs do not fit
// rows to merged cells (and a filled row keeps the template's height), so the engine sets the
// height itself. Widths are estimated from the characters, a little generously, so a text never
// needs more lines on the screen than the row gives it.
class RowHeights
{
public:
    // The template's styles part; empty when it has none (nothing wraps then).
    explicit RowHeights(const QByteArray& stylesXml);

    bool wraps(int style) const;
    // Points the text of a cell of the style needs when the cell is `width` characters wide (in
    // the column unit of the sheet: digits of the default font).
    double textHeight(const QString& text, int style, double width) const;
    // Lines a text takes at `widthPixels`, breaking at blanks (a longer word is broken where it
    // must) and at line breaks, with a font `fontPixels` high.
    static int lineCount(const QString& text, double widthPixels, double fontPixels, bool bold);
    // A column width (characters) on the screen, less the cell's inner margins.
    static double usablePixels(double width);

private:
    struct Look
    {
        bool wrap = false;
        double size = 10; // points
        bool bold = false;
    };
    std::vector<Look> mLooks;
};

} // namespace xlsx
