#pragma once

// For tests that type into a shown dialog under a chosen locale.

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

// The default locale of one test; the previous one is back afterwards.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(mSaved); }

private:
    QLocale mSaved;
};

// The dialog shown and active, so that its fields take the focus as they do for a person.
inline void showActive(QDialog& d)
{
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}
