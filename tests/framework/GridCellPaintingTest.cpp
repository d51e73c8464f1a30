// Cells painted in colours of their own stay readable whatever the desktop's palette.

#include "GridCellPainting.h"

#include <QColor>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>

namespace {

double contrast(const QColor& a, const QColor& b)
{
    auto lum = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    return p;
}

} // namespace

TEST(GridCellPainting, MarkedRowsKeepTheirTextReadableUnderLightAndDarkPalettes)
{
    // The request viewer's kinds, the default limits' grey, a strong and a dark colour.
    for (const QColor fill :
         {QColor(206, 206, 255), QColor(255, 255, 128), QColor(221, 255, 221), QColor(245, 215, 203),
          QColor(221, 221, 221), QColor(0, 0, 128), QColor(Qt::red)})
        EXPECT_GE(contrast(GridCellPainting::textOn(fill), fill), 4.5) << fill.name().toStdString();

    const QColor grey(221, 221, 221);
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    EXPECT_EQ(GridCellPainting::shadeFor(light, grey), grey); // the light look is the one it always had
    const QPalette dark = darkPalette();
    const QColor shade = GridCellPainting::shadeFor(dark, grey);
    EXPECT_GE(contrast(dark.color(QPalette::Text), shade), 4.5);
    EXPECT_GT(contrast(dark.color(QPalette::Base), shade), 1.3) << "the marked rows must still stand out";
}
