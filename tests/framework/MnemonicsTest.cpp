// Alt mnemonics the console gives its captions.

#include "Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// withMnemonic takes the letters already used, in lower case, and puts the marker on the first
// free letter, preferring one that starts a word; that letter is then added to used. With 'л' and
// 'к' taken, 'Логин клиента' has no free word start, so 'о' inside the first word is taken.
TEST(Mnemonics, EachCaptionTakesAFreeLetterPreferringWordStarts)
{
    struct Case
    {
        QString used, text, expected, usedAfter;
    } cases[] = {
        {"", "Логин", "&Логин", "л"},
        {"л", "Логин клиента", "Логин &клиента", "лк"},
        {"лк", "Логин клиента", "Л&огин клиента", "лко"},
        {"", "Сохранить & выйти", "&Сохранить && выйти", "с"},
        {"", "&Файл", "&Файл", "ф"},    // a marker in place is kept
        {"", "A && B", "&A && B", "a"}, // a doubled '&' stays a shown '&'
        {"abc", "abc", "abc", "abc"},   // no letter left: no marker
        {"", "E-mail адрес:", "&E-mail адрес:", "e"},
    };
    for (const Case& c : cases) {
        QString used = c.used;
        EXPECT_EQ(framework::withMnemonic(c.text, used), c.expected) << c.text.toStdString();
        EXPECT_EQ(used, c.usedAfter) << c.text.toStdString();
    }
    // withoutMnemonic drops the single marker and turns '&&' back into a shown '&'.
    EXPECT_EQ(framework::withoutMnemonic("Сохранить && &выйти"), "Сохранить & выйти");
}

TEST(Mnemonics, AWindowsCaptionsAreUniqueInReadingOrderAndFocusTheirBuddies)
{
    QDialog window;
    auto* grid = new QGridLayout(&window);
    QLineEdit* fields[3];
    const char* labels[] = {"Сервер:", "Порт:", "Пользователь:"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), &window);
        fields[i] = new QLineEdit(&window);
        label->setBuddy(fields[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    auto* unlabelled = new QLabel(QStringLiteral("Подсказка"), &window); // no buddy: not a caption
    grid->addWidget(unlabelled, 3, 0);
    auto* secure = new QCheckBox(QStringLiteral("Соединение SSL"), &window);
    grid->addWidget(secure, 4, 0);
    window.resize(300, 200);
    window.show();
    // One pass over the window, row by row. Сервер takes 'с' and Порт takes 'п', so Пользователь
    // falls back to 'о'. The check box, whose first word starts with the taken 'с', gets 'S' of
    // SSL. A label without a buddy is left alone.
    framework::assignMnemonics(&window);
    QStringList texts;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy())
            texts << l->text();
    EXPECT_EQ(texts, (QStringList{"&Сервер:", "&Порт:", "П&ользователь:"}));
    EXPECT_EQ(secure->text(), "Соединение &SSL"); // "с" went to the server
    EXPECT_EQ(unlabelled->text(), "Подсказка");
    // A second pass keeps what was given.
    framework::assignMnemonics(&window);
    EXPECT_EQ(secure->text(), "Соединение &SSL");
}

TEST(Mnemonics, MenusGetThemWhenShownThroughTheKeeper)
{
    framework::MnemonicKeeper keeper;
    // The keeper, installed on the application, gives a menu's actions letters when the menu
    // shows. The separator takes none, and the second action, whose 'к' is taken, gets 'в'.
    qApp->installEventFilter(&keeper);
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("Копировать"));
    menu.addSeparator();
    QAction* cut = menu.addAction(QStringLiteral("Копировать всё"));
    menu.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(copy->text(), "&Копировать");
    EXPECT_EQ(cut->text(), "Копировать &всё");
    menu.hide();
    qApp->removeEventFilter(&keeper);
}

TEST(Mnemonics, ToolBarCommandsTakeThemInTheirButtonsAndFollowTheLanguage)
{
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* tools = new QToolBar(&window);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* add = tools->addAction(QStringLiteral("Добавить"));
    QAction* remove = tools->addAction(QStringLiteral("Удалить"));
    layout->addWidget(tools);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), &window);
    layout->addWidget(cancel);
    window.show();
    framework::assignMnemonics(&window);
    // Tool buttons get the marker in iconText only, so text stays as given.
    EXPECT_EQ(add->iconText(), "&Добавить");
    EXPECT_EQ(remove->iconText(), "&Удалить");
    EXPECT_EQ(add->text(), "Добавить"); // menus and tests read the text as the catalogue gives it
    EXPECT_EQ(cancel->text(), "&Отмена");
    add->setText(QStringLiteral("Add"));
    remove->setText(QStringLiteral("Delete"));
    // Until letters are given anew, the buttons follow the new texts.
    EXPECT_EQ(add->iconText(), "Add");
    EXPECT_EQ(remove->iconText(), "Delete");
    framework::assignMnemonics(&window);
    EXPECT_EQ(add->iconText(), "&Add");
    EXPECT_EQ(remove->iconText(), "&Delete");
}

TEST(Mnemonics, APartShownLaterGetsItsLettersThroughTheKeeper)
{
    framework::MnemonicKeeper keeper;
    qApp->installEventFilter(&keeper);
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), &window);
    auto* pane = new QWidget(&window);
    auto* paneLayout = new QVBoxLayout(pane);
    auto* add = new QPushButton(QStringLiteral("Сохранить как"), pane);
    paneLayout->addWidget(add);
    layout->addWidget(save);
    layout->addWidget(pane);
    pane->hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(save->text(), "&Сохранить");
    EXPECT_EQ(add->text(), "Сохранить как"); // hidden: it takes no letter from what is shown
    // The pane took no letter while hidden. Once shown, it finds 'с' taken by the visible button
    // and gets 'к'.
    pane->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(add->text(), "Сохранить &как");
    qApp->removeEventFilter(&keeper);
}
