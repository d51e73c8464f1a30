/*
 * Painting helpers for grid cells: a check box drawn by the style and centred in the cell, a black
 * or white text colour chosen by WCAG luminance, and a light row shade remapped for dark palettes
 * by blending the base colour towards the text colour.
 */
#include "GridCellPainting.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace GridCellPainting {

void paintCheckBox(QPainter* painter, const QWidget* grid, const QRect& rect, bool checked, bool enabled)
{
    if (!painter)
        return;
    // Without a grid the application's palette and style are used, so the function also paints for
    // a null widget.
    const QPalette palette = grid ? grid->palette() : QApplication::palette();
    painter->fillRect(rect, palette.button());
    QStyle* style = grid ? grid->style() : QApplication::style();
    QStyleOptionButton box;
    box.palette = palette;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, grid);
    // Centres the indicator: a 40-pixel-wide cell with a 16-pixel indicator puts it 12 pixels in,
    // and a cell narrower than the indicator gives a negative offset.
    box.rect = QRect(rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2, w, h);
    box.state = (checked ? QStyle::State_On : QStyle::State_Off);
    if (enabled)
        box.state |= QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, grid);
}

namespace {
// Relative luminance as the contrast rules of WCAG define it.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

QColor textOn(const QColor& fill)
{
    // Contrast with black is (L + 0.05) / 0.05, with white 1.05 / (L + 0.05); they are equal at L ≈ 0.179.
    return luminance(fill) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor shadeFor(const QPalette& palette, const QColor& lightShade)
{
    const QColor base = palette.color(QPalette::Base);
    // A base colour at lightness 128 or above counts as a light palette, so the shade is returned
    // unchanged.
    if (base.lightness() >= 128)
        return lightShade;
    const QColor text = palette.color(QPalette::Text);
    // How far the shade stands from white, applied from the dark base towards its text.
    const double strength = qBound(0.15, 1.0 - lightShade.lightnessF(), 0.5);
    return QColor::fromRgbF(float(base.redF() + (text.redF() - base.redF()) * strength),
                            float(base.greenF() + (text.greenF() - base.greenF()) * strength),
                            float(base.blueF() + (text.blueF() - base.blueF()) * strength));
}

} // namespace GridCellPainting
