#pragma once

#include <QObject>
#include <QVariant>

class QWidget;
class TdmMain;

namespace db {
class Query;
}

// The types a web user chooses for a feedback message, in the interface language, with the commands
// that change them. Each change is committed at once, whatever becomes of the settings window.
class FeedbackTypes : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 255;

    // The owner is the window the dialogs and messages belong to.
    FeedbackTypes(TdmMain& dm, QWidget* owner);

    db::Query* query() const;
    bool hasTypes() const;
    // Reads the types again, on the given type when it is still there.
    void reopen(const QVariant& typeId);

    void add();
    void edit();
    void remove();
    void editTranslations();

signals:
    // The list was read again.
    void reopened();

private:
    int currentTypeId() const;

    TdmMain& mDm;
    QWidget* mOwner;
};
