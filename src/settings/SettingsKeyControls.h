#pragma once

#include "PortalSettingsKeys.h"
#include "SettingsFailure.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// The portal settings keys and the controls that show them, for every page of the settings window:
// a key's state as its control shows it, the text it was read as, and the text a save writes.
class SettingsKeyControls : public QObject
{
    Q_OBJECT

public:
    explicit SettingsKeyControls(QObject* parent = nullptr);

    void bindBox(const char* key, QCheckBox* box);
    // No length limit on the edit: a longer stored value must not be cut on showing; the length is
    // checked on "Применить".
    void bindEdit(const char* key, QLineEdit* edit);
    void bindLines(const char* key, QPlainTextEdit* lines);
    // Takes the key's range.
    void bindSpin(const char* key, QSpinBox* spin);
    void bindCombo(const char* key, QComboBox* combo);
    // The buttons in the order of the key's choices.
    void bindChoices(const char* key, const QList<QAbstractButton*>& buttons);

    // The check box, edit, spin box or list of a key (for a box with choices: the box).
    QWidget* control(const QString& key) const;
    QAbstractButton* choiceButton(const QString& key, int choice) const;
    QList<QAbstractButton*> choiceButtons(const QString& key) const;
    QButtonGroup* choices(const QString& key) const;
    bool isOn(const QString& key) const;

    PortalSettingsKeys::ControlState state(const QString& key) const;
    void setState(const QString& key, const PortalSettingsKeys::ControlState& state);

    // Shows the stored text of the key and remembers it as read.
    void read(const QString& key, const QString& stored);
    // The text a save writes; nothing when the control holds no value to store.
    std::optional<QString> textToStore(const QString& key) const;
    // The first key, in the order they are written, whose text is longer than the store keeps.
    std::optional<SettingsFailure> storedLengthFailure() const;

    // While loading, switching a box changes no enabling.
    void setLoading(bool loading) { mLoading = loading; }
    bool loading() const { return mLoading; }

    // Checks the button of the choice; any other choice clears the group.
    static void checkChoice(QButtonGroup* group, int choice);

signals:
    // A box was switched or a state set: what depends on it is to be enabled again.
    void switched();

private:
    struct Controls
    {
        QCheckBox* box = nullptr;
        QButtonGroup* group = nullptr;
        QComboBox* combo = nullptr;
        QSpinBox* spin = nullptr;
        QLineEdit* edit = nullptr;
        QPlainTextEdit* lines = nullptr;
    };

    QHash<QString, Controls> mKeys;
    QHash<QString, PortalSettingsKeys::ControlState> mLoaded;
    QHash<QString, QString> mStored; // the texts as read
    bool mLoading = false;
};
