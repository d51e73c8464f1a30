/*
 * Binds the import page's widgets to the import fields of ExchangeParams: load copies each stored
 * value into its control and save copies it back, field for field. Two button groups turn pairs of
 * radio buttons into the 0/1 values of CardGrNumToLogin and CardGrNumToLoginFirm. updateDependents
 * sets which controls are enabled from the ticked boxes; it runs on every relevant toggle and once
 * at the end of load, after all values are in place.
 */
#include "ImportConfigPage.h"

#include "Catalogue.h"
#include "ui_ImportConfigPage.h"

#include <QButtonGroup>

// Both button groups are children of the page, so Qt deletes them with it; the generated form is
// held by the unique_ptr.
ImportConfigPage::ImportConfigPage(int kind, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::ImportConfigPage>()),
      mLoginBasis(new QButtonGroup(this)), mFirmLoginBasis(new QButtonGroup(this))
{
    // Must come first: every ui-> widget used below exists only after setupUi.
    ui->setupUi(this);
    // 0 the client's e-mail address, 1 the card's graphic number.
    mLoginBasis->addButton(ui->rbLoginEmail, 0);
    mLoginBasis->addButton(ui->rbLoginCardNumber, 1);
    // The firm group uses the same ids 0 and 1, so load and save map both stored fields the same
    // way.
    mFirmLoginBasis->addButton(ui->rbFirmLoginEmail, 0);
    mFirmLoginBasis->addButton(ui->rbFirmLoginCardNumber, 1);
    addFolder({ExchangeFolders::Field::ImportWork, ui->edtFolderWebImport, ui->tbChooseFolderWebImport,
               ui->tbDefaultFolderWebImport, ui->lblWorkDir});
    addFolder({ExchangeFolders::Field::Sharing, ui->edtFolderSharing, ui->tbChooseFolderSharing,
               ui->tbDefaultFolderSharing, ui->lblExchDir});

    // Each toggle recomputes all enabled states; updateDependents reads the boxes itself, so the
    // toggled value is not needed.
    for (QCheckBox* box : {ui->cbGenerateLogin, ui->cbGenerateLoginForFirm, ui->cbPop3Enable})
        connect(box, &QCheckBox::toggled, this, &ImportConfigPage::updateDependents);
    // idToggled fires for the button switched off and for the one switched on, so one switch may
    // run updateDependents twice; it only reads state, so this is harmless.
    connect(mLoginBasis, &QButtonGroup::idToggled, this, &ImportConfigPage::updateDependents);
    // Unticked by the user, not merely shown unticked: the stored value stays as it was.
    connect(ui->cbPop3Enable, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            ui->cbCheckEmailThreadSeparate->setChecked(false);
    });
}

ImportConfigPage::~ImportConfigPage() = default;

QList<ConfigPage::TextField> ImportConfigPage::textFields() const
{
    return {
        {"FolderWebImport", u"vrstrImport", u"vrstrWorkDir", ui->edtFolderWebImport},
        {"FolderSharing", u"vrstrImport", u"vrstrExchDir", ui->edtFolderSharing},
    };
}

void ImportConfigPage::load(const ExchangeParams& p)
{
    showStored(ui->seIntervalWebInSrvc, p.IntervalWebInSrvc);
    ui->cbPop3Enable->setChecked(p.Pop3Enable);
    // Set after cbPop3Enable: unticking the mail box clears this box through the lambda above, so
    // the stored value is put back here.
    ui->cbCheckEmailThreadSeparate->setChecked(p.CheckEmailThreadSeparate);
    ui->cbSaveToBackup->setChecked(p.SAVE_TO_BACKUP);
    ui->cbGenerateLogin->setChecked(p.GenerateLogin);
    // Any stored value other than 1 selects the e-mail button: a stored 2 shows as e-mail and save
    // writes it back as 0.
    mLoginBasis->button(p.CardGrNumToLogin == 1 ? 1 : 0)->setChecked(true);
    ui->cbPasswordIsLogin->setChecked(p.PasswordIsLogin);
    ui->cbGenerateLoginForFirm->setChecked(p.GenerateLoginForFirm);
    mFirmLoginBasis->button(p.CardGrNumToLoginFirm == 1 ? 1 : 0)->setChecked(true);
    ui->cbCheckTrnExists->setChecked(p.CheckTrnExists);
    ui->edtFolderWebImport->setText(p.FolderWebImport);
    ui->edtFolderSharing->setText(p.FolderSharing);

    // setChecked on a box that already has that state emits no toggled, so without this call the
    // enabled states could stay as the previous load left them.
    updateDependents();
}

void ImportConfigPage::save(ExchangeParams& p) const
{
    p.IntervalWebInSrvc = ui->seIntervalWebInSrvc->value();
    p.Pop3Enable = ui->cbPop3Enable->isChecked();
    p.CheckEmailThreadSeparate = ui->cbCheckEmailThreadSeparate->isChecked();
    p.SAVE_TO_BACKUP = ui->cbSaveToBackup->isChecked();
    p.GenerateLogin = ui->cbGenerateLogin->isChecked();
    // checkedId is -1 when no button is checked; that case, like 0, is saved as 0.
    p.CardGrNumToLogin = mLoginBasis->checkedId() == 1 ? 1 : 0;
    p.PasswordIsLogin = ui->cbPasswordIsLogin->isChecked();
    p.GenerateLoginForFirm = ui->cbGenerateLoginForFirm->isChecked();
    p.CardGrNumToLoginFirm = mFirmLoginBasis->checkedId() == 1 ? 1 : 0;
    p.CheckTrnExists = ui->cbCheckTrnExists->isChecked();
    p.FolderWebImport = ui->edtFolderWebImport->text();
    p.FolderSharing = ui->edtFolderSharing->text();
}

// Disabled controls keep their values, and save writes them regardless.
void ImportConfigPage::updateDependents()
{
    const bool persons = ui->cbGenerateLogin->isChecked();
    const bool firms = ui->cbGenerateLoginForFirm->isChecked();
    for (QAbstractButton* b : mLoginBasis->buttons())
        b->setEnabled(persons);
    for (QAbstractButton* b : mFirmLoginBasis->buttons())
        b->setEnabled(firms);
    // The existing-transaction check matters whenever either kind of login is generated.
    ui->cbCheckTrnExists->setEnabled(persons || firms);
    // Applies only to person logins built from card numbers: generate ticked and id 1 checked;
    // e-mail logins leave it disabled.
    ui->cbPasswordIsLogin->setEnabled(persons && mLoginBasis->checkedId() == 1);
    const bool mail = ui->cbPop3Enable->isChecked();
    ui->seIntervalWebInSrvc->setEnabled(mail);
    ui->cbCheckEmailThreadSeparate->setEnabled(mail);
}

void ImportConfigPage::retranslate()
{
    ui->lblEmailCheckInterval->setText(lang::tr(u"vrstrEmailCheckInterval"));
    ui->lblSeconds->setText(lang::tr(u"vrstrSeconds"));
    ui->lblWorkDir->setText(lang::tr(u"vrstrWorkDir"));
    ui->lblExchDir->setText(lang::tr(u"vrstrExchDir"));
    ui->lblExchDirRemark->setText(lang::tr(u"vrstrExchDirRemark"));
    ui->cbPop3Enable->setText(lang::tr(u"vrstrReceivePacketsWithEmail"));
    ui->cbCheckEmailThreadSeparate->setText(lang::tr(u"vrstrCheckEmailThreadSeparate"));
    ui->cbSaveToBackup->setText(lang::tr(u"vrstrSaveToBackup"));
    ui->cbGenerateLogin->setText(lang::tr(u"vrstrGeneratePSLoginOn"));
    ui->cbGenerateLoginForFirm->setText(lang::tr(u"vrstrGenerateFrmLoginOn"));
    for (QAbstractButton* b : {ui->rbLoginEmail, ui->rbFirmLoginEmail})
        b->setText(lang::tr(u"vrstrOnClientsEmail"));
    for (QAbstractButton* b : {ui->rbLoginCardNumber, ui->rbFirmLoginCardNumber})
        b->setText(lang::tr(u"vrstrOnCardGrafNum"));
    ui->cbPasswordIsLogin->setText(lang::tr(u"vrstrPasswordIsLogin"));
    ui->cbCheckTrnExists->setText(lang::tr(u"vrstrDoNotGenerateLogin"));
}
