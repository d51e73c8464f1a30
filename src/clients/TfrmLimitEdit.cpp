/*
 * Edits the day, week and month maximum limits of one service in three line edits and returns only
 * the ones typed in. The constructor shows each stored value through ShownNumber and keeps that
 * text; accept compares each field with it, skips fields left as shown and parses the rest,
 * refusing OK at the first value that is not a number, lies outside 0 to the cap or has too many
 * decimals. EditLimitValues runs the dialog and returns the typed values, or nothing when
 * cancelled.
 */
#include "TfrmLimitEdit.h"

#include "Catalogue.h"
#include "FormEnvironment.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "TypedNumber.h"
#include "ui_TfrmLimitEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Label keys in field order, used both for the captions and inside refusal messages.
const char16_t* const kLabelKeys[] = {u"vrstrDayLimit", u"vrstrWeekLimit", u"vrstrMonthLimit"};

QString refusal(const QString& field, double cap, int decimals)
{
    // The cap is shown with no decimals in the user's locale; zero decimals picks the whole-number
    // message, otherwise the count fills a second argument.
    const QString capText = QLocale().toString(cap, 'f', 0);
    if (decimals == 0)
        return lang::tr(u"tevstrEnterWholeNumberUpTo").arg(field, capText);
    return lang::tr(u"tevstrEnterNumberUpTo").arg(field, capText).arg(decimals);
}

} // namespace

TfrmLimitEdit::TfrmLimitEdit(int decimals, const QString& serviceName, const LimitValues& values,
                             bool currency, QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmLimitEdit>()), mServiceName(serviceName),
      mDecimals(qMax(0, decimals)), mCap(currency ? kCurrencyCap : kAmountCap)
{
    ui->setupUi(this);
    // Index i names the same field in all three arrays and in mFields.
    QLineEdit* const edits[] = {ui->edtDay, ui->edtWeek, ui->edtMonth};
    QLabel* const labels[] = {ui->lblDay, ui->lblWeek, ui->lblMonth};
    const double given[] = {values.day, values.week, values.month};
    QLocale shownLocale;
    // Group separators are left out, so a stored 1500000 is shown without thousands separators.
    shownLocale.setNumberOptions(shownLocale.numberOptions() | QLocale::OmitGroupSeparator);
    for (int i = 0; i < 3; ++i) {
        Field& f = mFields[i];
        f.edit = edits[i];
        f.label = labels[i];
        f.edit->setValidator(new TypedNumberValidator(0, mDecimals, f.edit));
        f.stored = given[i];
        // The shown text is kept so that accept can treat a field still holding it as untouched.
        f.shown = ShownNumber(given[i], mDecimals, shownLocale);
        f.edit->setText(f.shown);
    }
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // OK checks the typed values before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfrmLimitEdit::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
}

TfrmLimitEdit::~TfrmLimitEdit() = default;

QPushButton* TfrmLimitEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmLimitEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrMaxLimits"));
    ui->lblService->setText(mServiceName + QLatin1Char(':'));
    for (int i = 0; i < 3; ++i)
        mFields[i].label->setText(lang::tr(kLabelKeys[i]) + QLatin1Char(':'));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmLimitEdit::FormShow()
{
    edtDay()->setFocus();
    edtDay()->selectAll();
}

void TfrmLimitEdit::accept()
{
    std::optional<double> entered[3];
    for (int i = 0; i < 3; ++i) {
        const Field& f = mFields[i];
        // An untouched field is never parsed, so a stored value above the cap or with extra
        // decimals can stay without a refusal.
        if (f.edit->text() == f.shown)
            continue;
        const std::optional<TypedNumber> n = ParseTypedNumber(f.edit->text());
        // With two decimals and the currency cap, 12.345 is refused for its three decimals and
        // 2000001 for passing the cap; 0 and 2000000 both pass.
        if (!n || n->value < 0 || n->value > mCap || n->decimals() > mDecimals) {
            lang::MessageDlgLang(refusal(lang::tr(kLabelKeys[i]), mCap, mDecimals), lang::MsgDlgType::Warning,
                                 lang::mbOK);
            f.edit->setFocus();
            f.edit->selectAll();
            return;
        }
        entered[i] = n->value;
    }
    // Values are stored only after all three fields pass; a refusal leaves mValues as it was.
    mValues = {entered[0], entered[1], entered[2]};
    TTevBaseForm::accept();
}

std::optional<TypedLimits> EditLimitValues(QWidget* owner, int decimals, const QString& serviceName,
                                           const LimitValues& current, bool currency)
{
    TfrmLimitEdit dialog(decimals, serviceName, current, currency, owner);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}
