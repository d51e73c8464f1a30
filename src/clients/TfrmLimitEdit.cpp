#include "TfrmLimitEdit.h"

#include "Catalogue.h"
#include "FormEnvironment.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "TypedNumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char16_t* const kLabelKeys[] = {u"vrstrDayLimit", u"vrstrWeekLimit", u"vrstrMonthLimit"};

QString refusal(const QString& field, double cap, int decimals)
{
    const QString capText = QLocale().toString(cap, 'f', 0);
    if (decimals == 0)
        return lang::tr(u"tevstrEnterWholeNumberUpTo").arg(field, capText);
    return lang::tr(u"tevstrEnterNumberUpTo").arg(field, capText).arg(decimals);
}

} // namespace

TfrmLimitEdit::TfrmLimitEdit(int decimals, const QString& serviceName, const LimitValues& values,
                             bool currency, QWidget* owner)
    : TTevBaseForm(owner), mServiceName(serviceName), mDecimals(qMax(0, decimals)),
      mCap(currency ? kCurrencyCap : kAmountCap)
{
    setObjectName(QStringLiteral("TfrmLimitEdit"));
    lblService = new QLabel(this);
    const double given[] = {values.day, values.week, values.month};
    QLocale shownLocale;
    shownLocale.setNumberOptions(shownLocale.numberOptions() | QLocale::OmitGroupSeparator);
    for (int i = 0; i < 3; ++i) {
        Field& f = mFields[i];
        f.label = new QLabel(this);
        f.edit = new QLineEdit(this);
        f.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f.edit->setValidator(new TypedNumberValidator(0, mDecimals, f.edit));
        f.edit->setMinimumWidth(160);
        f.stored = given[i];
        f.shown = ShownNumber(given[i], mDecimals, shownLocale);
        f.edit->setText(f.shown);
    }
    mOk = new QPushButton(this);
    mCancel = new QPushButton(this);
    auto* grid = new QGridLayout;
    grid->addWidget(lblService, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(mFields[i].label, i + 1, 0);
        grid->addWidget(mFields[i].edit, i + 1, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    mOk->setDefault(true);
    connect(mOk, &QPushButton::clicked, this, &TfrmLimitEdit::accept);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    ensureCreated();
}

TfrmLimitEdit::~TfrmLimitEdit() = default;

void TfrmLimitEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrMaxLimits"));
    lblService->setText(mServiceName + QLatin1Char(':'));
    for (int i = 0; i < 3; ++i)
        mFields[i].label->setText(lang::tr(kLabelKeys[i]) + QLatin1Char(':'));
    mOk->setText(lang::tr(u"rstrOk"));
    mCancel->setText(lang::tr(u"rstrCancel"));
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
        if (f.edit->text() == f.shown)
            continue;
        const std::optional<TypedNumber> n = ParseTypedNumber(f.edit->text());
        if (!n || n->value < 0 || n->value > mCap || n->decimals() > mDecimals) {
            lang::MessageDlgLang(refusal(lang::tr(kLabelKeys[i]), mCap, mDecimals), lang::MsgDlgType::Warning,
                                 lang::mbOK);
            f.edit->setFocus();
            f.edit->selectAll();
            return;
        }
        entered[i] = n->value;
    }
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
