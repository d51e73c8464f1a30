/*
 * Edits how one emitent exchanges files: through an exchange folder or by e-mail. setParams keeps
 * the whole ExchangeParams in mCarried and shows the folder, the address and the type. params()
 * starts from that copy, so the HTTP fields, which have no control here, come back exactly as they
 * were given. The radio buttons drive typeChanged, which switches between the folder buttons and
 * the e-mail field. btnApplyClick checks the values with CheckExchangeParams, focuses the field
 * the problem concerns, calls the writer and accepts only when the writer does not throw.
 */
#include "TfrmEditEmitChangeParams.h"

#include "Catalogue.h"
#include "EmitentTexts.h"
#include "ErrorText.h"
#include "FormEnvironment.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "ui_TfrmEditEmitChangeParams.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using emitentrules::ExchangeParams;
using emitentrules::ExchangeProblem;

TfrmEditEmitChangeParams::TfrmEditEmitChangeParams(QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmEditEmitChangeParams>())
{
    ui->setupUi(this);
    // The folder field is read-only: a folder is chosen with the folder browser only.
    ui->bbtnFoldExp->setIcon(framework::themeIcon(QStringLiteral("folder-open")));
    // Besides the browse button, the clear button is the only other way to change the folder text.
    ui->bbtnExpClear->setIcon(framework::themeIcon(QStringLiteral("edit-clear")));
    btnApply()->setObjectName(QStringLiteral("btnApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    // Both radio buttons are connected because switching fires toggled on each; typeChanged reads
    // only the current state, so running it twice does no harm.
    connect(ui->rbFolder, &QRadioButton::toggled, this, &TfrmEditEmitChangeParams::typeChanged);
    connect(ui->rbEmail, &QRadioButton::toggled, this, &TfrmEditEmitChangeParams::typeChanged);
    connect(ui->bbtnFoldExp, &QToolButton::clicked, this, &TfrmEditEmitChangeParams::btnFolderSelectClick);
    // Clearing empties the folder directly, with no confirmation.
    connect(ui->bbtnExpClear, &QToolButton::clicked, ui->edFolder, &QLineEdit::clear);
    // The values are checked and written before the dialog closes.
    connect(btnApply(), &QPushButton::clicked, this, &TfrmEditEmitChangeParams::btnApplyClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the enabling for the form's initial radio state, before setParams runs.
    typeChanged();
    ensureCreated();
}

TfrmEditEmitChangeParams::~TfrmEditEmitChangeParams() = default;

QRadioButton* TfrmEditEmitChangeParams::rbFolder() const
{
    return ui->rbFolder;
}

QRadioButton* TfrmEditEmitChangeParams::rbEmail() const
{
    return ui->rbEmail;
}

QLineEdit* TfrmEditEmitChangeParams::edFolder() const
{
    return ui->edFolder;
}

QLineEdit* TfrmEditEmitChangeParams::edEmail() const
{
    return ui->edEmail;
}

QToolButton* TfrmEditEmitChangeParams::btnFolderSelect() const
{
    return ui->bbtnFoldExp;
}

QToolButton* TfrmEditEmitChangeParams::btnFolderClear() const
{
    return ui->bbtnExpClear;
}

QPushButton* TfrmEditEmitChangeParams::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QLabel* TfrmEditEmitChangeParams::header() const
{
    return ui->lblEmitent;
}

void TfrmEditEmitChangeParams::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrChangingSettingsChange"));
    ui->lblEmitent->setText(lang::tr(u"rstrEmitent") + QStringLiteral(": ") + mEmitentName);
    ui->gbTypeChange->setTitle(lang::tr(u"rstrTypeOfChange"));
    ui->rbFolder->setText(lang::tr(u"rstrExchangeFolder"));
    ui->rbEmail->setText(lang::tr(u"rstrByEMail"));
    ui->lblFolder->setText(lang::tr(u"rstrExchangeFolder") + QLatin1Char(':'));
    ui->lblEmail->setText(lang::tr(u"rstrEmailAddr") + QLatin1Char(':'));
    ui->bbtnFoldExp->setToolTip(lang::tr(u"rstrbbtnfoldexp"));
    ui->bbtnExpClear->setToolTip(lang::tr(u"rstrbbtnexpclear"));
    btnApply()->setText(lang::tr(u"rstrApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmEditEmitChangeParams::setEmitentName(const QString& decodedName)
{
    mEmitentName = decodedName;
    ui->lblEmitent->setText(lang::tr(u"rstrEmitent") + QStringLiteral(": ") + mEmitentName);
}

void TfrmEditEmitChangeParams::setParams(const ExchangeParams& params)
{
    // Kept whole so that params() can return the fields this dialog does not edit.
    mCarried = params;
    ui->edFolder->setText(params.sharingFolder);
    ui->edEmail->setText(params.email);
    (params.typeChange == 1 ? ui->rbEmail : ui->rbFolder)->setChecked(true);
    typeChanged();
}

ExchangeParams TfrmEditEmitChangeParams::params() const
{
    // The copy carries the HTTP values through unchanged.
    ExchangeParams p = mCarried;
    p.typeChange = ui->rbEmail->isChecked() ? 1 : 0;
    p.sharingFolder = ui->edFolder->text();
    // Blanks around the address are no part of it; a field left as stored stays as stored.
    p.email = ui->edEmail->text() == mCarried.email ? mCarried.email : ui->edEmail->text().trimmed();
    return p;
}

void TfrmEditEmitChangeParams::typeChanged()
{
    // In folder mode the e-mail field is disabled and read-only. In e-mail mode only the folder
    // buttons are disabled, and the folder text is still returned by params().
    const bool folder = ui->rbFolder->isChecked();
    ui->bbtnFoldExp->setEnabled(folder);
    ui->bbtnExpClear->setEnabled(folder);
    ui->edEmail->setReadOnly(folder);
    ui->edEmail->setEnabled(!folder);
}

void TfrmEditEmitChangeParams::btnFolderSelectClick()
{
    // The browser opens at the current folder text. An empty result means it was cancelled, and
    // the field keeps its value.
    const QString folder =
        framework::modalRunner().existingDirectory(this, lang::tr(u"rstrDirSelect"), ui->edFolder->text());
    if (!folder.isEmpty())
        ui->edFolder->setText(folder);
}

void TfrmEditEmitChangeParams::btnApplyClick()
{
    const ExchangeParams p = params();
    QString bad;
    // On an address problem, bad receives the offending address for the message.
    switch (emitentrules::CheckExchangeParams(p, &bad)) {
    case ExchangeProblem::None:
        break;
    case ExchangeProblem::NeedEmailAddress:
        lang::MessageDlgLang(lang::tr(u"rstrNeedEMailAddress"), lang::MsgDlgType::Warning, lang::mbOK);
        ui->edEmail->setFocus();
        return;
    case ExchangeProblem::BadEmailAddress:
        lang::MessageDlgLang(emitenttext::badAddress(bad), lang::MsgDlgType::Warning, lang::mbOK);
        ui->edEmail->setFocus();
        return;
    case ExchangeProblem::EmailTooLong:
        lang::MessageDlgLang(emitenttext::tooLong(lang::tr(u"rstrEmailAddr"), emitentrules::kMaxEmailLength),
                             lang::MsgDlgType::Warning, lang::mbOK);
        ui->edEmail->setFocus();
        return;
    case ExchangeProblem::FolderTooLong:
        lang::MessageDlgLang(
            emitenttext::tooLong(lang::tr(u"rstrExchangeFolder"), emitentrules::kMaxFolderLength),
            lang::MsgDlgType::Warning, lang::mbOK);
        // The focus goes to the browse button, since the folder is changed through it rather than
        // by typing.
        ui->bbtnFoldExp->setFocus();
        return;
    }
    // With no writer installed, valid values close the dialog without storing anything.
    if (mWriter) {
        try {
            mWriter(p);
        } catch (const std::exception& e) {
            // A write failure keeps the dialog open, so the administrator can retry or cancel.
            lang::ShowMsgBox(this, emitenttext::writeFailed(ErrorText(e)), 1);
            return;
        }
    }
    accept();
}
