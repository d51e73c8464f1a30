#pragma once

#include <QString>

class QWidget;

// The first check of the settings window that fails on "Применить": its message, the page that
// shows the field and the control to focus.
struct SettingsFailure
{
    QString message;
    int page = 0;
    QWidget* focus = nullptr;
};
