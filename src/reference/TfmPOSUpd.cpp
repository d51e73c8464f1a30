/*
 * A dialog that edits one service point. setValues fills the number fields, name, address and the
 * two flags. The getters read the name, address and flags back exactly as they are shown. The
 * button box's accepted and rejected signals are wired straight to accept and reject, so OK closes
 * without any check, and the caller writes the values afterwards. SetupCaptions fills the labels,
 * check boxes and buttons from the language catalogue.
 */
#include "TfmPOSUpd.h"

#include "Catalogue.h"
#include "ui_TfmPOSUpd.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

TfmPOSUpd::TfmPOSUpd(QWidget* owner) : TTevBaseForm(owner), ui(std::make_unique<Ui::TfmPOSUpd>())
{
    setObjectName(QStringLiteral("fmPOSUpd"));
    ui->setupUi(this);
    // Only the name and address get the 255-character limit here. The number fields keep whatever
    // limit the form gives them.
    ui->edtName->setMaxLength(kMaxTextLength);
    ui->edtAddress->setMaxLength(kMaxTextLength);
    // OK accepts unconditionally. Any encoding or storing is left to the caller.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TfmPOSUpd::~TfmPOSUpd() = default;

QLineEdit* TfmPOSUpd::edtEmitent() const
{
    return ui->edtEmitent;
}

QLineEdit* TfmPOSUpd::edtFilial() const
{
    return ui->edtFilial;
}

QLineEdit* TfmPOSUpd::edtPosNumber() const
{
    return ui->edtPosNumber;
}

QLineEdit* TfmPOSUpd::edtName() const
{
    return ui->edtName;
}

QLineEdit* TfmPOSUpd::edtAddress() const
{
    return ui->edtAddress;
}

QCheckBox* TfmPOSUpd::chkVisible() const
{
    return ui->chkVisible;
}

QCheckBox* TfmPOSUpd::chkUpdate() const
{
    return ui->chkUpdate;
}

QPushButton* TfmPOSUpd::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

// Filling only: nothing here is remembered for a later comparison, so the dialog cannot tell
// whether anything changed.
void TfmPOSUpd::setValues(const QString& emitent, const QString& filial, const QString& posNumber,
                          const QString& name, const QString& address, bool visible, bool update)
{
    ui->edtEmitent->setText(emitent);
    ui->edtFilial->setText(filial);
    ui->edtPosNumber->setText(posNumber);
    ui->edtName->setText(name);
    ui->edtAddress->setText(address);
    ui->chkVisible->setChecked(visible);
    ui->chkUpdate->setChecked(update);
}

// Returned untrimmed. TfmPOSes encodes it with EncodeUnicodeEscapes before storing.
QString TfmPOSUpd::posName() const
{
    return ui->edtName->text();
}

QString TfmPOSUpd::posAddress() const
{
    return ui->edtAddress->text();
}

bool TfmPOSUpd::isVisibleOnWeb() const
{
    return ui->chkVisible->isChecked();
}

// The state of the second check box, captioned from rstrUpdateNameAndAddressFromOC.
bool TfmPOSUpd::updatesFromCentre() const
{
    return ui->chkUpdate->isChecked();
}

void TfmPOSUpd::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrChangePOS"));
    // Each pair links a label to its catalogue key, so all five labels are set in one loop.
    const std::pair<QLabel*, const char16_t*> labels[] = {{ui->lblEmitent, u"rstrEmitent"},
                                                          {ui->lblFilial, u"rstrBranch"},
                                                          {ui->lblPosNumber, u"rstrPOSNumber"},
                                                          {ui->lblName, u"rstrName"},
                                                          {ui->lblAddress, u"rstrAddress"}};
    for (const auto& [label, key] : labels)
        label->setText(lang::tr(key));
    ui->chkVisible->setText(lang::tr(u"rstrVisibility"));
    ui->chkUpdate->setText(lang::tr(u"rstrUpdateNameAndAddressFromOC"));
    // btnApply is the box's Ok button. Cancel is looked up in the box the same way.
    btnApply()->setText(lang::tr(u"rstrApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}
