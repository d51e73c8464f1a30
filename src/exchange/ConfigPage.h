#pragma once

#include "ExchangeFolders.h"
#include "ExchangeParams.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// One page of the exchange settings window. It shows its part of the parameters and puts back
// what was edited; the window writes them all through its one writer, as one transaction.
class ConfigPage : public QWidget
{
    Q_OBJECT

public:
    // A value the store cannot hold.
    struct Problem
    {
        int order = 0; // the key's place in the write order
        QString key;
        QString field; // "Page or group: Field", as a name inside a sentence
        qsizetype length = 0;
        QWidget* focus = nullptr;
    };

    // A folder field with its chooser and its default; the window does the choosing.
    struct FolderRow
    {
        ExchangeFolders::Field field;
        QLineEdit* edit = nullptr;
        QToolButton* choose = nullptr;
        QToolButton* byDefault = nullptr;
        QLabel* label = nullptr;
    };

    // kind: 1 import only, 2 export only, 3 both.
    explicit ConfigPage(int kind, QWidget* parent = nullptr);

    // The catalogue key of the page's title.
    virtual const char16_t* titleKey() const = 0;
    virtual void load(const ExchangeParams& p) = 0;
    virtual void save(ExchangeParams& p) const = 0;
    // The first of this page's values, in the write order, that the store cannot hold.
    virtual std::optional<Problem> validate(const ExchangeParams& p) const;
    virtual void retranslate() = 0;

    const QList<FolderRow>& folders() const { return mFolders; }
    // The keys of the text fields the page shows.
    QStringList textKeys() const;

    static bool importKind(int kind) { return kind == 1 || kind == 3; }
    static bool exportKind(int kind) { return kind == 2 || kind == 3; }
    // A caption as a name inside a sentence: no trailing colon, single blanks.
    static QString captionName(const char16_t* key);
    // The first value no page shows that the store cannot hold, named by its key.
    static std::optional<Problem> firstTooLong(const ExchangeParams& p, const QStringList& skipKeys);

protected:
    // A text field of the page by setting key, and the captions that name it in a message.
    struct TextField
    {
        const char* key;
        const char16_t* context;
        const char16_t* label;
        QWidget* edit;
    };
    virtual QList<TextField> textFields() const { return {}; }

    int kind() const { return mKind; }
    void addFolder(const FolderRow& row) { mFolders.append(row); }
    // A stored number beyond the box's bounds widens them: the window shows what the portal holds
    // and writes it back unchanged when nobody touched it.
    static void showStored(QSpinBox* box, int value);

private:
    int mKind;
    QList<FolderRow> mFolders;
};
