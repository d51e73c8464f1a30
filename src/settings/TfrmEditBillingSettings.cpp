/*
 * Edits one emitent's invoicing values in a modal dialog. The caller fills it with setEmitentName
 * and setValues, installs a writer with setWriter, and can read the entries back through values().
 * The billing check box gates the three fields: useChanged enables them only while it is checked,
 * both on every toggle and after setValues. The apply button runs btnApplyClick, which reports the
 * first problem CheckBilling finds, then calls the writer and accepts only when the writer returns
 * without throwing, so a failed write leaves the dialog open with the entries.
 */
#include "TfrmEditBillingSettings.h"

#include "Catalogue.h"
#include "EmitentTexts.h"
#include "ErrorText.h"
#include "MessageDialogs.h"
#include "VatEdit.h"
#include "ui_TfrmEditBillingSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using emitentrules::BillingProblem;
using emitentrules::BillingValues;

TfrmEditBillingSettings::TfrmEditBillingSettings(QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmEditBillingSettings>())
{
    // Gives the two standard buttons fixed object names, so they can be looked up with findChild
    // whatever their captions are.
    ui->setupUi(this);
    btnApply()->setObjectName(QStringLiteral("btnApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    // Every toggle of the check box re-runs the enabling of the prefix, service name and VAT
    // fields and their labels.
    connect(ui->cbUseBilling, &QCheckBox::toggled, this, &TfrmEditBillingSettings::useChanged);
    // The values are checked and written before the dialog closes.
    connect(btnApply(), &QPushButton::clicked, this, &TfrmEditBillingSettings::btnApplyClick);
    // Only rejected is connected. The Ok button's accepted signal stays unconnected, so the dialog
    // closes only from btnApplyClick after the checks and the write have passed.
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Matches the enabling to the check box state from the form before any values are set.
    useChanged();
    ensureCreated();
}

TfrmEditBillingSettings::~TfrmEditBillingSettings() = default;

QCheckBox* TfrmEditBillingSettings::cbUseBilling() const
{
    return ui->cbUseBilling;
}

QLineEdit* TfrmEditBillingSettings::edPrefix() const
{
    return ui->edPrefix;
}

QLineEdit* TfrmEditBillingSettings::edServiceName() const
{
    return ui->edServiceName;
}

QLineEdit* TfrmEditBillingSettings::edVat() const
{
    return ui->edVAT;
}

QPushButton* TfrmEditBillingSettings::btnApply() const
{
    // The box's Ok button serves as "Apply"; SetupCaptions gives it the apply caption.
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmEditBillingSettings::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrEditingBillingSettings"));
    // Composed the same way as in setEmitentName, so the label keeps the emitent name whichever of
    // the two runs last.
    ui->lblEmitent->setText(lang::tr(u"rstrEmitent") + QStringLiteral(": ") + mEmitentName);
    ui->cbUseBilling->setText(lang::tr(u"vrstrUseBilling").trimmed());
    ui->lblPrefix->setText(lang::tr(u"vrstrPrefix") + QLatin1Char(':'));
    ui->lblServiceName->setText(lang::tr(u"vrstrBillingServiceName") + QLatin1Char(':'));
    ui->lblVAT->setText(lang::tr(u"vrstrVAT") + QLatin1Char(':'));
    btnApply()->setText(lang::tr(u"rstrApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmEditBillingSettings::setEmitentName(const QString& decodedName)
{
    mEmitentName = decodedName;
    ui->lblEmitent->setText(lang::tr(u"rstrEmitent") + QStringLiteral(": ") + mEmitentName);
}

void TfrmEditBillingSettings::setValues(const BillingValues& values)
{
    ui->cbUseBilling->setChecked(values.useBilling);
    ui->edPrefix->setText(values.prefix);
    ui->edServiceName->setText(values.serviceName);
    ui->edVAT->setText(values.vat);
    // Called directly because setChecked emits toggled only when the state changes; an unchanged
    // state would otherwise keep the old enabling.
    useChanged();
}

BillingValues TfrmEditBillingSettings::values() const
{
    // The VAT stays raw text here; CheckBilling judges it, and the writer gets the text as typed.
    return {ui->cbUseBilling->isChecked(), ui->edPrefix->text(), ui->edServiceName->text(),
            ui->edVAT->text()};
}

void TfrmEditBillingSettings::useChanged()
{
    const bool on = ui->cbUseBilling->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edPrefix, ui->edServiceName, ui->edVAT,
                                                      ui->lblPrefix, ui->lblServiceName, ui->lblVAT})
        w->setEnabled(on);
}

void TfrmEditBillingSettings::refuse(const QString& text, QWidget* field, bool error)
{
    // Only an invalid prefix character is an error; the length and VAT problems are warnings.
    lang::MessageDlgLang(text, error ? lang::MsgDlgType::Error : lang::MsgDlgType::Warning, lang::mbOK);
    // A field disabled by the unchecked box does not get the focus.
    if (field->isEnabled())
        field->setFocus();
}

void TfrmEditBillingSettings::btnApplyClick()
{
    const BillingValues v = values();
    // Each problem returns after its message, so only the first failing check is reported.
    switch (emitentrules::CheckBilling(v)) {
    case BillingProblem::None:
        break;
    case BillingProblem::PrefixInvalidChar:
        refuse(lang::tr(u"vrstrPrefixInvalidChar"), ui->edPrefix, true);
        return;
    case BillingProblem::PrefixTooLong:
        refuse(emitenttext::tooLong(lang::tr(u"vrstrPrefix"), emitentrules::kMaxPrefixLength), ui->edPrefix,
               false);
        return;
    case BillingProblem::ServiceNameTooLong:
        refuse(
            emitenttext::tooLong(lang::tr(u"vrstrBillingServiceName"), emitentrules::kMaxServiceNameLength),
            ui->edServiceName, false);
        return;
    case BillingProblem::BadVat:
        refuse(emitenttext::badVat(), ui->edVAT, false);
        return;
    }
    // With no writer installed, valid values close the dialog without storing anything.
    if (mWriter) {
        try {
            mWriter(v);
        } catch (const std::exception& e) {
            lang::ShowMsgBox(this, emitenttext::writeFailed(ErrorText(e)), 1);
            return;
        }
    }
    accept();
}
