/*
 * A dialog that edits one help item: its name, its description and three check boxes for the
 * client kinds it applies to. setItem fills the controls, and itemName, itemDesc and itemType read
 * them back; the type is rebuilt from the boxes as a string. The Apply button follows isValid
 * after every edit, and accept() checks isValid again, so the dialog can only be accepted with a
 * non-blank name, at least one kind ticked and a description within kMaxDescLength.
 */
#include "TfrmHelpTypeEdit.h"

#include "Catalogue.h"
#include "ReferenceRules.h"
#include "ui_TfrmHelpTypeEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmHelpTypeEdit::TfrmHelpTypeEdit(QWidget* owner)
    : TfmMainTEV(owner), ui(std::make_unique<Ui::TfrmHelpTypeEdit>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmHelpTypeEdit"));
    ui->edtName->setMaxLength(kMaxNameLength);
    // The description goes through StoredPlainText with LF line ends. itemDesc and the length
    // check therefore use that text rather than the raw editor contents.
    mDescText = std::make_unique<framework::StoredPlainText>(ui->memDesc, framework::LineEnd::Lf);
    mKinds[0] = ui->chkKind0;
    mKinds[1] = ui->chkKind1;
    mKinds[2] = ui->chkKind2;
    for (QCheckBox* kind : mKinds)
        connect(kind, &QCheckBox::toggled, this, &TfrmHelpTypeEdit::updateApply);
    btnApply()->setObjectName(QStringLiteral("btnApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // accept() checks the item first.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->edtName, &QLineEdit::textChanged, this, &TfrmHelpTypeEdit::updateApply);
    connect(ui->memDesc, &QPlainTextEdit::textChanged, this, &TfrmHelpTypeEdit::updateApply);
    updateApply();
}

TfrmHelpTypeEdit::~TfrmHelpTypeEdit() = default;

QLineEdit* TfrmHelpTypeEdit::edtName() const
{
    return ui->edtName;
}

QPlainTextEdit* TfrmHelpTypeEdit::memDesc() const
{
    return ui->memDesc;
}

QPushButton* TfrmHelpTypeEdit::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

// A built-in item keeps its name and kinds locked, while its description stays editable.
// updateApply runs last so the button matches the loaded values.
void TfrmHelpTypeEdit::setItem(const QString& name, const QString& desc, const QString& type, bool builtIn)
{
    ui->edtName->setText(name);
    mDescText->load(desc);
    for (int i = 0; i < 3; ++i) {
        mKinds[i]->setChecked(reference::HelpTypeTicked(type, i));
        mKinds[i]->setEnabled(!builtIn);
    }
    ui->edtName->setReadOnly(builtIn);
    ui->edtName->setEnabled(!builtIn);
    updateApply();
}

QString TfrmHelpTypeEdit::itemName() const
{
    return ui->edtName->text();
}

QString TfrmHelpTypeEdit::itemDesc() const
{
    return mDescText->text();
}
QString TfrmHelpTypeEdit::itemType() const
{
    return reference::HelpTypeString(mKinds[0]->isChecked(), mKinds[1]->isChecked(), mKinds[2]->isChecked());
}

// The name is trimmed only for the blank test, and itemName returns it untrimmed.
bool TfrmHelpTypeEdit::isValid() const
{
    const bool kind = mKinds[0]->isChecked() || mKinds[1]->isChecked() || mKinds[2]->isChecked();
    return !ui->edtName->text().trimmed().isEmpty() && kind && itemDesc().size() <= kMaxDescLength;
}

// Overridden so that anything calling accept(), not only the Apply button, is refused while the
// item is invalid.
void TfrmHelpTypeEdit::accept()
{
    if (!isValid())
        return;
    TfmMainTEV::accept();
}

void TfrmHelpTypeEdit::updateApply()
{
    btnApply()->setEnabled(isValid());
}

void TfrmHelpTypeEdit::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrEditType"));
    ui->lblName->setText(lang::tr(u"rstrName"));
    ui->lblDesc->setText(lang::tr(u"rstrDescription"));
    ui->lblType->setText(lang::tr(u"rstrType"));
    // The order of these keys matches the check boxes mKinds[0] to mKinds[2].
    const char16_t* kinds[3] = {u"rstrOC", u"rstrLNR", u"rstrBC"};
    for (int i = 0; i < 3; ++i)
        mKinds[i]->setText(lang::tr(kinds[i]));
    btnApply()->setText(lang::tr(u"rstrApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}
