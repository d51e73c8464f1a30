/*
 * Edits one web login in a modal dialog. The constructor fills the fields from its own copy of a
 * WebLoginRow. SetupCaptions translates the labels and refills the access list. btnOkClick checks
 * the name, then runs one update block through the shared call query. OK is enabled only while the
 * trimmed login is non-empty, and Execute reports whether btnOkClick reached accept.
 */
#include "TfrmLoginEdit.h"

#include "Catalogue.h"
#include "ErrorText.h"
#include "LoginValidator.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "TdmMain.h"
#include "TfmLoginAdd.h"
#include "Transaction.h"
#include "ui_TfrmLoginEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kFieldLength = 250;
// &shema is a macro, not a bind variable: btnOkClick replaces it with the active scheme before
// each run, and the six colon names are bound on every call.
constexpr char kUpdateLogin[] = "begin &shema.tev_utils.update_login(:pID, :pLogin, :pIsActive, "
                                ":pIsJournalising, :pStateHolder, :pEmail); end;";
} // namespace

TfrmLoginEdit::TfrmLoginEdit(TdmMain& dm, const WebLoginRow& row, QWidget* owner)
    : TTevBaseForm(owner), mDm(dm), mRow(row), ui(std::make_unique<Ui::TfrmLoginEdit>())
{
    ui->setupUi(this);
    // The validator is parented to the line edit, which then owns and deletes it.
    ui->edtLogin->setValidator(new LoginValidator(ui->edtLogin));
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);

    // This is connected before the fields are filled, so loading a non-empty login emits
    // textChanged and sets OK's starting state.
    connect(ui->edtLogin, &QLineEdit::textChanged, this,
            [this] { btnOk()->setEnabled(!ui->edtLogin->text().trimmed().isEmpty()); });
    // OK checks before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfrmLoginEdit::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();

    ui->edtId->setText(QString::number(mRow.id));
    // The limit is on typing: a stored name or address longer than it is shown and kept whole.
    ui->edtLogin->setMaxLength(qMax(kFieldLength, int(mRow.login.size())));
    ui->edtEmail->setMaxLength(qMax(kFieldLength, int(mRow.email.size())));
    ui->edtLogin->setText(mRow.login);
    ui->edtEmail->setText(mRow.email);
    ui->chkActive->setChecked(mRow.active);
    ui->chkJournalising->setChecked(mRow.journalising);
    // qBound keeps an out-of-range stored level inside the three entries: 5 becomes 2 and -1
    // becomes 0.
    ui->cbAccess->setCurrentIndex(qBound(0, mRow.access, 2));
    TfmLoginAdd::markEnabled(ui->cbAccess, mRow.holderLogin);
    TfmLoginAdd::markEnabled(ui->edtEmail, mRow.holderLogin);
}

TfrmLoginEdit::~TfrmLoginEdit() = default;

QLineEdit* TfrmLoginEdit::edtLogin() const
{
    return ui->edtLogin;
}

QLineEdit* TfrmLoginEdit::edtEmail() const
{
    return ui->edtEmail;
}

QCheckBox* TfrmLoginEdit::chkActive() const
{
    return ui->chkActive;
}

QCheckBox* TfrmLoginEdit::chkJournalising() const
{
    return ui->chkJournalising;
}

QComboBox* TfrmLoginEdit::cbAccess() const
{
    return ui->cbAccess;
}

QPushButton* TfrmLoginEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmLoginEdit::SetupCaptions()
{
    // The title uses the login as it was loaded, not as it has been edited.
    setWindowTitle(lang::tr(u"rstrChangeLogin") + QLatin1Char(':') + mRow.login);
    ui->lblId->setText(QStringLiteral("ID:"));
    ui->lblLogin->setText(lang::tr(u"rstrLogin") + QLatin1Char(':'));
    ui->chkActive->setText(lang::tr(u"rstrIsActive"));
    ui->chkJournalising->setText(lang::tr(u"rstrLogging"));
    ui->lblAccess->setText(lang::tr(u"rstrAccess") + QLatin1Char(':'));
    // clear() drops the current index to -1, so the index is saved first and restored after the
    // items are added again; a -1 saved while the list had no items becomes 0.
    const int access = ui->cbAccess->currentIndex();
    ui->cbAccess->clear();
    ui->cbAccess->addItems(TfmLoginAdd::AccessLevels());
    ui->cbAccess->setCurrentIndex(qMax(0, access));
    ui->lblEmail->setText(lang::tr(u"rstrEmailAddr") + QStringLiteral(":*"));
    ui->lblFootnote->setText(lang::tr(u"vrstrUsedForPassRecovery"));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmLoginEdit::FormShow()
{
    ui->edtLogin->setFocus();
}

void TfrmLoginEdit::btnOkClick()
{
    // Nothing is saved while OK is disabled, that is, while the trimmed login is empty.
    if (!btnOk()->isEnabled())
        return;
    const QString login = ui->edtLogin->text();
    // The duplicate check runs before the transaction and receives the untrimmed text with this
    // login's id. Only a result of exactly 1 refuses the name, and the dialog stays open.
    if (mDm.queries().TEV_UTILS->execFunc(QStringLiteral("DUP_LOGIN"), {mRow.id, login}).toInt() == 1) {
        lang::ShowMsgBox(this, lang::tr(u"rstrLoginExistsInSystem"), 2);
        return;
    }
    try {
        db::inTransaction(*mDm.session(), [&] {
            db::Query* call = mDm.queries().qryCallProc;
            // qryCallProc is shared, so it is closed and given its SQL anew on every save.
            call->close();
            call->setSql(QString::fromLatin1(kUpdateLogin));
            call->setMacro(QStringLiteral("shema"), mDm.ActiveScheme());
            call->setParam(QStringLiteral("pID"), mRow.id);
            call->setParam(QStringLiteral("pLogin"), login);
            // The flags reach the procedure as 1 or 0, and the access level as the combo index.
            call->setParam(QStringLiteral("pIsActive"), ui->chkActive->isChecked() ? 1 : 0);
            call->setParam(QStringLiteral("pIsJournalising"), ui->chkJournalising->isChecked() ? 1 : 0);
            call->setParam(QStringLiteral("pStateHolder"), ui->cbAccess->currentIndex());
            call->setParam(QStringLiteral("pEmail"), ui->edtEmail->text());
            call->execSql();
        });
    } catch (const std::exception& e) {
        // Any std::exception from the block ends here; returning without accept keeps the dialog
        // and its edits open.
        lang::ShowMsgBoxCaption(this, lang::tr(u"rstrLoginUpdateError") + QStringLiteral(": ") + ErrorText(e),
                                lang::tr(u"rstrError"), 1);
        return;
    }
    accept();
}

bool TfrmLoginEdit::Execute(TdmMain& dm, const WebLoginRow& row, QWidget* owner)
{
    TfrmLoginEdit dialog(dm, row, owner);
    // True only after btnOkClick reached accept, since Cancel goes to reject.
    return framework::execModal(dialog) == QDialog::Accepted;
}
