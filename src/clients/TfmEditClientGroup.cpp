/*
 * Collects one change to apply to several clients as a GroupChoice. The constructor finds one
 * three-state box per permission by the object name the permission table gives and starts each
 * grey; two more boxes switch the state combo and the description editor on and off through
 * updateEnabled. choice() reads all widgets into a GroupChoice, btnOkClick accepts only when
 * something is chosen and the description fits, and Execute runs the dialog modally and reads the
 * choice while the dialog still exists.
 */
#include "TfmEditClientGroup.h"

#include "Catalogue.h"
#include "ClientStates.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "ui_TfmEditClientGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ClientPermissions;

TfmEditClientGroup::TfmEditClientGroup(QWidget* owner)
    : TfmMainTEV(owner), ui(std::make_unique<Ui::TfmEditClientGroup>())
{
    ui->setupUi(this);
    // The permission boxes carry the names the permission table gives them; grey leaves a
    // permission as each client has it.
    for (int p = 0; p < Count; ++p) {
        // A name the form lacks gives a null here, which the assert stops in debug builds.
        mBoxes[p] = findChild<QCheckBox*>(QString::fromLatin1(row(Permission(p)).checkBox));
        Q_ASSERT(mBoxes[p]);
        // Grey is the starting state of every box, so an untouched permission is left as each
        // client has it.
        mBoxes[p]->setCheckState(Qt::PartiallyChecked);
    }
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // Disabled fields keep the window colour.
    for (QWidget* w : {static_cast<QWidget*>(ui->cbState), static_cast<QWidget*>(ui->edtDescription)}) {
        QPalette p = w->palette();
        // The disabled base colour is copied from the active one, so switching a field off does
        // not recolour it.
        p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
        w->setPalette(p);
    }
    connect(ui->chkState, &QCheckBox::toggled, this, &TfmEditClientGroup::updateEnabled);
    connect(ui->chkDescription, &QCheckBox::toggled, this, &TfmEditClientGroup::updateEnabled);
    // OK checks before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfmEditClientGroup::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
    ui->cbState->setCurrentIndex(0);
    // Both switch boxes start unticked, so this disables the combo and the editor until one is
    // ticked.
    updateEnabled();
    // Fixed width of 460; the height is whatever the layout asks for.
    resize(460, sizeHint().height());
}

TfmEditClientGroup::~TfmEditClientGroup() = default;

QCheckBox* TfmEditClientGroup::chkState() const
{
    return ui->chkState;
}

QComboBox* TfmEditClientGroup::cbState() const
{
    return ui->cbState;
}

QCheckBox* TfmEditClientGroup::chkDescription() const
{
    return ui->chkDescription;
}

QPlainTextEdit* TfmEditClientGroup::edtDescription() const
{
    return ui->edtDescription;
}

QPushButton* TfmEditClientGroup::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfmEditClientGroup::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrEditClientGroup"));
    for (int p = 0; p < Count; ++p)
        mBoxes[p]->setText(caption(Permission(p)));
    ui->chkState->setText(lang::tr(u"rstrState"));
    ui->chkDescription->setText(lang::tr(u"rstrDescription"));
    // Each field is named by the box that switches it on, which stands where its label would.
    ui->cbState->setAccessibleName(ui->chkState->text());
    ui->edtDescription->setAccessibleName(ui->chkDescription->text());
    // The position survives a language change: the combo is cleared and refilled, and qMax turns
    // the -1 of an empty combo into 0.
    const int state = ui->cbState->currentIndex();
    ui->cbState->clear();
    ui->cbState->addItems(ClientStateTexts());
    ui->cbState->setCurrentIndex(qMax(0, state));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfmEditClientGroup::updateEnabled()
{
    ui->cbState->setEnabled(ui->chkState->isChecked());
    ui->edtDescription->setEnabled(ui->chkDescription->isChecked());
}

GroupChoice TfmEditClientGroup::choice() const
{
    GroupChoice c;
    for (int p = 0; p < Count; ++p) {
        const Qt::CheckState s = mBoxes[p]->checkState();
        // Qt's three check states map onto Box values: partial to Grey, checked to Ticked,
        // anything else to Unticked.
        c.boxes[p] = s == Qt::PartiallyChecked ? Box::Grey : s == Qt::Checked ? Box::Ticked : Box::Unticked;
    }
    c.stateOn = ui->chkState->isChecked();
    // The position, not the text, is stored, so the result does not depend on the language.
    c.statePosition = ui->cbState->currentIndex();
    c.descriptionOn = ui->chkDescription->isChecked();
    c.description = ui->edtDescription->toPlainText();
    return c;
}

void TfmEditClientGroup::btnOkClick()
{
    const GroupChoice c = choice();
    // Nothing ticked and no permission set or cleared: the warning is shown and the dialog stays
    // open.
    if (!hasAnyChoice(c)) {
        lang::MessageDlgLang(lang::tr(u"vrstrNotSelectedProperty"), lang::MsgDlgType::Warning, lang::mbOK);
        return;
    }
    // Checked only when the description is switched on, and measured on the value as passed
    // through descriptionParam and storedLength rather than on the typed text.
    if (c.descriptionOn && storedLength(descriptionParam(c.description)) > kDescriptionLength) {
        lang::ShowMsgBox(this, lang::tr(u"tevstrDescriptionTooLong").arg(kDescriptionLength), 0);
        return;
    }
    accept();
}

std::optional<GroupChoice> TfmEditClientGroup::Execute(QWidget* owner)
{
    TfmEditClientGroup dialog(owner);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The dialog is still alive here, so its widgets can be read after the modal run returns.
    return dialog.choice();
}
