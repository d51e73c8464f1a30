/*
 * Holds the interface language id and the main window as process-wide function-local statics
 * created on first use, and looks up theme icons only when an icon theme is set.
 */
#include "FormEnvironment.h"

#include <QPointer>
#include <QWidget>

namespace framework {

namespace {

constexpr int kDefaultLanguageId = 25;

int& languageId()
{
    static int id = kDefaultLanguageId;
    return id;
}

QPointer<QWidget>& mainWindow()
{
    // The QPointer clears itself when the window is destroyed, so the getter then returns null.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

int currentLanguageId()
{
    return languageId();
}

void setCurrentLanguageId(int id)
{
    languageId() = id;
}

void resetCurrentLanguageId()
{
    languageId() = kDefaultLanguageId;
}

QWidget* applicationMainWindow()
{
    return mainWindow();
}

void setApplicationMainWindow(QWidget* window)
{
    mainWindow() = window;
}

QIcon themeIcon(const QString& name)
{
    if (QIcon::themeName().isEmpty())
        return QIcon();
    return QIcon::fromTheme(name);
}

} // namespace framework
