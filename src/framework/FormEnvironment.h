#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// What the window bases need to know of the running console. The data module sits in a library
// above them, so whoever owns the language and the main window hands them down here; nothing in
// this library calls back up for them.
namespace framework {

// The interface language id the grid tools are called with (25 Russian until one is set).
int currentLanguageId();
// Set by the main window when it opens and whenever the interface language changes.
void setCurrentLanguageId(int id);
// Back to 25, when the main window that set it closes.
void resetCurrentLanguageId();

// The console's main window: maximized data windows take the screen below it.
QWidget* applicationMainWindow();
void setApplicationMainWindow(QWidget* window);

// An icon of the desktop's icon theme by its freedesktop name. Without an icon theme (the offscreen
// platform the tests run on) the null icon, so that the theme's icon loader is never started there:
// started once, it crashes a program whose application object outlives it at exit.
QIcon themeIcon(const QString& name);

} // namespace framework
