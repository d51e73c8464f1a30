/*
 * Keeps, for each portal key, the widgets bound to it, and converts between those widgets and the
 * stored text through PortalSettingsKeys. Pages bind controls in their constructors. read then
 * sets a key's controls from its stored text and remembers both that text and the resulting state,
 * and textToStore compares the current state with what was remembered to decide what a save
 * writes. switched is emitted on box toggles and from setState unless mLoading is set, so pages
 * can refresh what is enabled.
 */
#include "SettingsKeyControls.h"

#include "Catalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace PortalSettingsKeys;

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

SettingsKeyControls::SettingsKeyControls(QObject* parent) : QObject(parent) {}

void SettingsKeyControls::bindBox(const char* key, QCheckBox* box)
{
    // operator[] creates the key's entry on first binding, so a box and a button group bound to
    // the same key share one entry.
    mKeys[latin(key)].box = box;
    // toggled also fires when the code sets the box, so the mLoading guard keeps loading from
    // emitting switched.
    connect(box, &QCheckBox::toggled, this, [this] {
        if (!mLoading)
            emit switched();
    });
}

void SettingsKeyControls::bindEdit(const char* key, QLineEdit* edit)
{
    mKeys[latin(key)].edit = edit;
}

void SettingsKeyControls::bindLines(const char* key, QPlainTextEdit* lines)
{
    mKeys[latin(key)].lines = lines;
}

void SettingsKeyControls::bindSpin(const char* key, QSpinBox* spin)
{
    // Key throws for an unknown key before anything is stored. The spin box's range then clamps
    // values to the key's bounds.
    const KeyDef& def = Key(latin(key));
    spin->setRange(def.min, def.max);
    mKeys[latin(key)].spin = spin;
}

void SettingsKeyControls::bindCombo(const char* key, QComboBox* combo)
{
    mKeys[latin(key)].combo = combo;
}

// The group's parent is the first button's parent widget, and ids run 0, 1, … in list order; an
// empty list stores no group.
void SettingsKeyControls::bindChoices(const char* key, const QList<QAbstractButton*>& buttons)
{
    QButtonGroup* group = nullptr;
    for (int i = 0; i < buttons.size(); ++i) {
        if (!group)
            group = new QButtonGroup(buttons[i]->parentWidget());
        group->addButton(buttons[i], i);
    }
    mKeys[latin(key)].group = group;
}

// A box comes before the other controls, so for the send-mode and blocking keys the box gets the
// focus; a group gives its first button. An unbound key gives nullptr.
QWidget* SettingsKeyControls::control(const QString& key) const
{
    const Controls c = mKeys.value(key);
    if (c.box)
        return c.box;
    if (c.combo)
        return c.combo;
    if (c.spin)
        return c.spin;
    if (c.edit)
        return c.edit;
    if (c.lines)
        return c.lines;
    if (c.group && !c.group->buttons().isEmpty())
        return c.group->buttons().first();
    return nullptr;
}

QAbstractButton* SettingsKeyControls::choiceButton(const QString& key, int choice) const
{
    const Controls c = mKeys.value(key);
    return c.group ? c.group->button(choice) : nullptr;
}

QList<QAbstractButton*> SettingsKeyControls::choiceButtons(const QString& key) const
{
    const Controls c = mKeys.value(key);
    return c.group ? c.group->buttons() : QList<QAbstractButton*>();
}

QButtonGroup* SettingsKeyControls::choices(const QString& key) const
{
    return mKeys.value(key).group;
}

bool SettingsKeyControls::isOn(const QString& key) const
{
    // The key must have a box bound; for any other key this reads through a null pointer.
    return mKeys.value(key).box->isChecked();
}

// Only the members a kind uses are filled, so two states read from the same control contents
// compare equal.
ControlState SettingsKeyControls::state(const QString& key) const
{
    const KeyDef& def = Key(key);
    const Controls c = mKeys.value(key);
    ControlState s;
    switch (def.kind) {
    case Kind::Text:
    case Kind::Password:
    case Kind::Port:
        s.text = c.edit->text();
        break;
    case Kind::Lines:
        s.text = c.lines->toPlainText();
        break;
    case Kind::Flag:
        s.checked = c.box->isChecked();
        break;
    case Kind::Choice:
        // A Choice key uses its button group if it has one and otherwise its combo.
        s.choice = c.group ? c.group->checkedId() : c.combo->currentIndex();
        break;
    case Kind::Number:
        s.number = c.spin->value();
        break;
    case Kind::SendMode:
    case Kind::Blocking:
        s.checked = c.box->isChecked();
        // A clear box has no choice, whatever its disabled buttons show.
        s.choice = s.checked ? c.group->checkedId() : -1;
        break;
    }
    return s;
}

// Sets the controls the key's kind uses. A clear send-mode or blocking box also clears its
// buttons, so the buttons never show a choice the state says is absent.
void SettingsKeyControls::setState(const QString& key, const ControlState& s)
{
    const KeyDef& def = Key(key);
    const Controls c = mKeys.value(key);
    switch (def.kind) {
    case Kind::Text:
    case Kind::Password:
    case Kind::Port:
        c.edit->setText(s.text);
        break;
    case Kind::Lines:
        c.lines->setPlainText(s.text);
        break;
    case Kind::Flag:
        c.box->setChecked(s.checked);
        break;
    case Kind::Choice:
        if (c.group)
            checkChoice(c.group, s.choice);
        else
            c.combo->setCurrentIndex(s.choice);
        break;
    case Kind::Number:
        c.spin->setValue(s.number);
        break;
    case Kind::SendMode:
    case Kind::Blocking:
        c.box->setChecked(s.checked);
        // A clear box always clears its buttons, whatever s.choice holds.
        checkChoice(c.group, s.checked ? s.choice : -1);
        break;
    }
    if (!mLoading)
        emit switched();
}

// The state is read back from the controls after setting them, so mLoaded holds what the controls
// actually show rather than what FromStored returned.
void SettingsKeyControls::read(const QString& key, const QString& stored)
{
    mStored[key] = stored;
    setState(key, FromStored(Key(key), stored));
    mLoaded[key] = state(key);
}

std::optional<QString> SettingsKeyControls::textToStore(const QString& key) const
{
    const KeyDef& def = Key(key);
    const ControlState now = state(key);
    // Only text kinds keep their stored form; flags, choices, numbers and ports are always
    // converted afresh.
    const bool text = def.kind == Kind::Text || def.kind == Kind::Lines || def.kind == Kind::Password;
    // An untouched text goes back as read: its blanks and line ends are the portal's own.
    if (text && now == mLoaded.value(key))
        return mStored.value(key);
    return ToStored(def, now);
}

// Goes through the keys in save order and returns the first value that is too long. A value equal
// to what was read passes even when it is too long: a 300-character text left as it is goes back
// as it came, while 256 typed characters fail.
std::optional<SettingsFailure> SettingsKeyControls::storedLengthFailure() const
{
    // Nothing is cut: a value longer than the store keeps is refused (one read as it is goes back so).
    for (const KeyDef& def : Keys()) {
        const QString key = latin(def.key);
        const std::optional<QString> value = textToStore(key);
        if (value && value->size() > kMaxStoredLength && *value != mStored.value(key))
            return SettingsFailure{lang::tr(u"tevstrValueTooLong").arg(kMaxStoredLength).arg(key), def.page,
                                   control(key)};
    }
    return std::nullopt;
}

// A valid choice checks its button, and the exclusive group then unchecks the others. Any other
// choice, such as -1, or 5 in a two-button group, clears every button.
void SettingsKeyControls::checkChoice(QButtonGroup* group, int choice)
{
    if (choice >= 0 && group->button(choice)) {
        group->button(choice)->setChecked(true);
        return;
    }
    // An exclusive group cannot clear its last button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}
