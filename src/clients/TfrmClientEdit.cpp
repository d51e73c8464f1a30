/*
 * Edits one web client read from the current record of a clients dataset and writes the changes
 * through a stored update call. The constructor fills the name, e-mail, state, description and one
 * check box per permission, then snapshots what it shows; isChanged compares against that
 * snapshot, and btnOkClick writes only when something differs. The update call and the insert or
 * delete of the test-client mark run in one inTransaction block, and an error is shown while the
 * dialog stays open. emailChanged ties the update-email box to the address field.
 */
#include "TfrmClientEdit.h"

#include "Catalogue.h"
#include "ClientStates.h"
#include "ClientsQuery.h"
#include "Dataset.h"
#include "ErrorText.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "TdmMain.h"
#include "Transaction.h"
#include "ui_TfrmClientEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ClientPermissions;

TfrmClientEdit::TfrmClientEdit(TdmMain& dm, const db::Dataset& clients, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfrmClientEdit>())
{
    ui->setupUi(this);
    // The permission boxes carry the names the permission table gives them.
    for (int p = 0; p < Count; ++p) {
        // Each permission's box is found by the object name its table row gives; a name missing
        // from the form trips the assertion in debug builds.
        mBoxes[p] = findChild<QCheckBox*>(QString::fromLatin1(row(Permission(p)).checkBox));
        Q_ASSERT(mBoxes[p]);
    }
    // The description editor is wrapped with CR LF as its line end; isChanged and btnOkClick read
    // the note through this wrapper, not the editor.
    mDescriptionText =
        std::make_unique<framework::StoredPlainText>(ui->edtDescription, framework::LineEnd::CrLf);
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // OK checks before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfrmClientEdit::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();

    // The enabled flag of each box comes from these settings, read through the data module's
    // config values.
    const Settings settings = readSettings([&](const QString& key) { return mDm.GetConfigValue(key); });
    mClientId = int(clients.value(QString::fromLatin1(ClientsQuery::kIdField)).toInt());
    ui->edtName->setText(clients.value(QString::fromLatin1(ClientsQuery::kDecodedNameField)).toString());
    ui->edtName->setCursorPosition(0);
    ui->edtEmail->setText(clients.value(QStringLiteral("WBC_EMAIL")).toString());
    // CLIENTISLNR and CLIENTISBONUS count only when exactly 1; they decide which boxes visibleFor
    // shows.
    const bool lnr = clients.value(QStringLiteral("CLIENTISLNR")).toInt() == 1;
    const bool bonus = clients.value(QStringLiteral("CLIENTISBONUS")).toInt() == 1;
    for (int p = 0; p < Count; ++p) {
        const Permission perm = Permission(p);
        const int value = clients.value(QString::fromLatin1(row(perm).column)).toInt();
        // TestClient and UpdateEmail count any non-zero value as checked, every other permission
        // only 1, so a stored 2 shows checked for the first two and unchecked for the rest.
        mBoxes[p]->setChecked(perm == TestClient || perm == UpdateEmail ? value != 0 : value == 1);
        mBoxes[p]->setEnabled(settings.enabled[p]);
        mBoxes[p]->setVisible(visibleFor(perm, lnr, bonus));
    }
    // The state is matched by text; one not in ClientStateTexts gives -1 and selects nothing.
    // btnOkClick sends index + 1, so the list order is the stored numbering.
    ui->cbState->setCurrentIndex(
        int(ClientStateTexts().indexOf(clients.value(QStringLiteral("STATE")).toString())));
    // Shown with its own line breaks, so that what OK stores of it is what was shown.
    mDescriptionText->load(clients.value(QString::fromLatin1(ClientsQuery::kDescriptionField)).toString());
    // Remembered before the empty-address check so that typing an address later restores the
    // stored choice.
    mRememberedUpdateEmail = mBoxes[UpdateEmail]->isChecked();
    // An empty address at opening only disables the box; unlike emailChanged, it does not force it
    // on.
    if (ui->edtEmail->text().trimmed().isEmpty())
        mBoxes[UpdateEmail]->setEnabled(false);
    connect(ui->edtEmail, &QLineEdit::textChanged, this, &TfrmClientEdit::emailChanged);
    // The snapshot is taken after all loading, so the values set above never count as changes.
    mOpenedEmail = ui->edtEmail->text();
    mOpenedState = ui->cbState->currentIndex();
    for (int p = 0; p < Count; ++p)
        mOpenedBoxes[p] = mBoxes[p]->isChecked();
    adjustSize();
}

TfrmClientEdit::~TfrmClientEdit() = default;

QLineEdit* TfrmClientEdit::edtName() const
{
    return ui->edtName;
}

QLineEdit* TfrmClientEdit::edtEmail() const
{
    return ui->edtEmail;
}

QComboBox* TfrmClientEdit::cbState() const
{
    return ui->cbState;
}

QPlainTextEdit* TfrmClientEdit::edtDescription() const
{
    return ui->edtDescription;
}

QPushButton* TfrmClientEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmClientEdit::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrClient"));
    ui->lblName->setText(lang::tr(u"rstrName") + QLatin1Char(':'));
    ui->lblEmail->setText(lang::tr(u"rstrEMail") + QLatin1Char(':'));
    ui->lblState->setText(lang::tr(u"rstrState") + QLatin1Char(':'));
    ui->lblDescription->setText(lang::tr(u"rstrDescription") + QLatin1Char(':'));
    // Refilling the combo with texts of the current language would lose the selection, so the
    // index is saved and put back around it.
    const int state = ui->cbState->currentIndex();
    ui->cbState->clear();
    ui->cbState->addItems(ClientStateTexts());
    ui->cbState->setCurrentIndex(state);
    for (int p = 0; p < Count; ++p)
        mBoxes[p]->setText(caption(Permission(p)));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmClientEdit::emailChanged()
{
    QCheckBox* box = mBoxes[UpdateEmail];
    // The choice is saved only while the box is still enabled, so a second empty edit does not
    // overwrite it with the forced check; typing an address again restores it.
    if (ui->edtEmail->text().trimmed().isEmpty()) {
        if (box->isEnabled())
            mRememberedUpdateEmail = box->isChecked();
        box->setChecked(true);
        box->setEnabled(false);
    } else if (!box->isEnabled()) {
        box->setChecked(mRememberedUpdateEmail);
        box->setEnabled(true);
    }
}

bool TfrmClientEdit::isChanged() const
{
    if (ui->edtEmail->text() != mOpenedEmail || ui->cbState->currentIndex() != mOpenedState ||
        mDescriptionText->isChanged())
        return true;
    for (int p = 0; p < Count; ++p)
        if (mBoxes[p]->isChecked() != mOpenedBoxes[p])
            return true;
    return false;
}

void TfrmClientEdit::btnOkClick()
{
    // Values nobody touched are not written back: the portal keeps them exactly as it holds them.
    if (!isChanged()) {
        accept();
        return;
    }
    const QString description = mDescriptionText->text();
    // Length is measured by storedLength, not by characters shown; over kDescriptionLength the
    // message names the limit and nothing is written.
    if (storedLength(description) > kDescriptionLength) {
        lang::ShowMsgBox(this, lang::tr(u"tevstrDescriptionTooLong").arg(kDescriptionLength), 0);
        return;
    }
    // Each permission is sent as 1 or 0 from its box, whatever value the column held before.
    auto flag = [this](Permission p) { return mBoxes[p]->isChecked() ? 1 : 0; };
    try {
        db::inTransaction(*mDm.session(), [&] {
            db::Query* call = mDm.queries().qryCallProc;
            // The shared qryCallProc is closed before its SQL and parameters are replaced; the SQL
            // is built for the active scheme.
            call->close();
            call->setSql(ClientsQuery::UpdateClientSql(mDm.ActiveScheme()));
            call->setParam(QStringLiteral("pID"), mClientId);
            call->setParam(QStringLiteral("pEMail"), ui->edtEmail->text());
            // The stored state is one-based: combo index 0 is sent as 1.
            call->setParam(QStringLiteral("pState"), ui->cbState->currentIndex() + 1);
            call->setParam(QStringLiteral("pDescription"), description);
            call->setParam(QStringLiteral("pAllowDR"), flag(CreateDR));
            call->setParam(QStringLiteral("pAllowOIL"), flag(CreateOIL));
            call->setParam(QStringLiteral("pUpdEmail"), flag(UpdateEmail));
            call->setParam(QStringLiteral("pAllowDD"), flag(CreateDD));
            call->setParam(QStringLiteral("pAllowChHolder"), flag(ChangeHolder));
            call->setParam(QStringLiteral("pAllowLostCrd"), flag(LostCard));
            call->setParam(QStringLiteral("pAllowUnblockCrd"), flag(UnblockCard));
            call->setParam(QStringLiteral("pAllowChOnlParams"), flag(ChOnlParams));
            call->setParam(QStringLiteral("pAllowSMS"), flag(SubscribeSMS));
            call->setParam(QStringLiteral("pAllowUseAPI"), flag(UseAPI));
            call->execSql();
            // The test mark is written on every save, as an insert when the box is checked and a
            // delete otherwise, keyed by the client id.
            mDm.queries().TEV_UTILS->execProc(mBoxes[TestClient]->isChecked()
                                                  ? QStringLiteral("INS_WEB_TEST_CLIENTS")
                                                  : QStringLiteral("DEL_WEB_TEST_CLIENTS"),
                                              {mClientId});
        });
    } catch (const std::exception& e) {
        // Any std::exception from either call is shown with its text, and returning here keeps the
        // dialog open with what was typed.
        lang::ShowMsgBox(this, lang::tr(u"rstrErrorUpdatingClient") + QStringLiteral(": ") + ErrorText(e), 1);
        return;
    }
    accept();
}

bool TfrmClientEdit::Execute(TdmMain& dm, const db::Dataset& clients, QWidget* owner)
{
    TfrmClientEdit dialog(dm, clients, owner);
    return framework::execModal(dialog) == QDialog::Accepted;
}
