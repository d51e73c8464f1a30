#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

namespace framework {

// The catalogue's texts carry no '&'; the console gives its captions Alt mnemonics itself, one letter
// per caption unique within its window (or menu), preferring the first letter of a word.

// A caption's text with its mnemonic marker: `used` holds the letters taken (lower case) and receives
// the one chosen. A text that has a marker keeps it; a lone '&' that is not a marker is doubled.
QString withMnemonic(const QString& text, QString& used);
// The text as shown, without a mnemonic marker.
QString withoutMnemonic(const QString& text);

// Labels with a buddy, buttons, check and radio boxes, checkable group boxes and tab titles of a
// window, in reading order.
void assignMnemonics(QWidget* window);
// A menu's items, or a menu bar's menus.
void assignMnemonics(QMenu* menu);
void assignMnemonics(QMenuBar* bar);

// Installed on the application: gives every window and menu its mnemonics when it is shown, so that
// texts set just before showing (in either language) get them too.
class MnemonicKeeper : public QObject
{
public:
    explicit MnemonicKeeper(QObject* parent = nullptr);
    ~MnemonicKeeper() override;
    // Whether one is installed: windows that change their texts while shown give them mnemonics again.
    static bool active();
    // Gives the window's captions their letters once the events of the moment are done.
    static void schedule(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Windows in which a part was shown later (a pane, a tool bar): their captions are given letters
    // once the events of the moment are done.
    void flush();
    QList<QPointer<QWidget>> mPending;
};

} // namespace framework
