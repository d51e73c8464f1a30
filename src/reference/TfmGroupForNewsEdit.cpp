/*
 * Dialog for one news group name, capped in length, that closes with OK only when the trimmed name
 * is not empty. OK's click goes to OkClick, Cancel to reject, and the caption depends on whether
 * the group is being added or renamed.
 */
#include "TfmGroupForNewsEdit.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ui_TfmGroupForNewsEdit.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

TfmGroupForNewsEdit::TfmGroupForNewsEdit(bool adding, QWidget* owner)
    : TTevBaseForm(owner), mAdding(adding), ui(std::make_unique<Ui::TfmGroupForNewsEdit>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fmGroupForNewsEdit"));
    ui->edtName->setMaxLength(kMaxNameLength);
    btnOk()->setObjectName(QStringLiteral("btnOk"));
    btnCancel()->setObjectName(QStringLiteral("btnCancel"));
    btnOk()->setDefault(true);
    // OK checks the name first.
    connect(btnOk(), &QPushButton::clicked, this, &TfmGroupForNewsEdit::OkClick);
    // Only rejected is wired from the box, not accepted, so OK can close the dialog only by
    // passing OkClick.
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
}

TfmGroupForNewsEdit::~TfmGroupForNewsEdit() = default;

QLineEdit* TfmGroupForNewsEdit::edtName() const
{
    return ui->edtName;
}

QPushButton* TfmGroupForNewsEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QPushButton* TfmGroupForNewsEdit::btnCancel() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

void TfmGroupForNewsEdit::setGroupName(const QString& name)
{
    ui->edtName->setText(name);
}

QString TfmGroupForNewsEdit::groupName() const
{
    return ui->edtName->text().trimmed();
}

void TfmGroupForNewsEdit::OkClick()
{
    // Checks the trimmed text, so a name of only spaces counts as empty and focus goes back to the
    // field.
    if (groupName().isEmpty()) {
        lang::MessageDlgLang(lang::tr(u"vrstrGroupNameIsEmpty"), lang::MsgDlgType::Error, lang::mbOK);
        ui->edtName->setFocus();
        return;
    }
    accept();
}

void TfmGroupForNewsEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(mAdding ? u"vrstrAddGroupCaption" : u"vrstrUpdGroupCaption"));
    ui->lblName->setText(lang::tr(u"rstrName") + QLatin1Char(':'));
    // The OK caption is the same literal in every language.
    btnOk()->setText(QStringLiteral("OK"));
    btnCancel()->setText(lang::tr(u"rstrCancel"));
}
