#pragma once

class QColor;
class QPainter;
class QPalette;
class QRect;
class QWidget;

// Cell painting shared by the window bases' grid painters.
namespace GridCellPainting {

// Fills the cell with the button-face colour and draws a check box in its middle; a disabled box
// is drawn greyed (the dataset has no rows).
void paintCheckBox(QPainter* painter, const QWidget* grid, const QRect& rect, bool checked, bool enabled);

// Black or white, whichever reads better on `fill` (for cells painted in a colour of their own, so
// that a dark desktop palette's light text does not land on a light fill).
QColor textOn(const QColor& fill);

// A light shade meant for a light palette, as a shade of the same strength over a dark palette's
// base colour, so that rows marked with it keep the palette's own readable text.
QColor shadeFor(const QPalette& palette, const QColor& lightShade);

} // namespace GridCellPainting
