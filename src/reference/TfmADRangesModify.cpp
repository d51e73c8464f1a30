/*
 * Implements the range dialog. Validators cap what can be typed, editingFinished re-shows a field
 * in the locale's form, and accept() checks the three fields in order before storing mFrom, mTo
 * and mPercent. SetValues records the texts it shows and the values behind them. A field still
 * holding its opened text therefore returns the opened value, not a re-parse. Each refusal shows a
 * warning and returns the focus to the field at fault.
 */
#include "TfmADRangesModify.h"

#include "Catalogue.h"
#include "FormEnvironment.h"
#include "MessageDialogs.h"
#include "TypedNumber.h"
#include "ui_TfmADRangesModify.h"

#include <limits>

namespace {

QString notWhole(const QString& field)
{
    const QLocale locale;
    // The message names the field and the int range in the locale's form, for example
    // -2,147,483,648 to 2,147,483,647 in an English locale.
    return lang::tr(u"tevstrEnterWholeNumberRange")
        .arg(field, locale.toString(std::numeric_limits<int>::min()),
             locale.toString(std::numeric_limits<int>::max()));
}

QString notPercent(const QString& field)
{
    return lang::tr(u"tevstrEnterNumberTwoDecimals").arg(field);
}

std::optional<int> border(const QString& typed)
{
    const std::optional<TypedNumber> n = ParseTypedNumber(typed);
    // A number for which whole() gives no value counts as not whole.
    const std::optional<qlonglong> whole = n ? n->whole() : std::nullopt;
    // Refuses a value outside int rather than clamping it: 3000000000 exceeds 2147483647 and gives
    // no value.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*whole);
}

std::optional<double> percent(const QString& typed)
{
    const std::optional<TypedNumber> n = ParseTypedNumber(typed);
    // Refuses more than two decimals rather than rounding: 1.234 has three.
    if (!n || n->decimals() > TfmADRangesModify::kPercentDecimals)
        return std::nullopt;
    return n->value;
}

} // namespace

TfmADRangesModify::TfmADRangesModify(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmADRangesModify>())
{
    setObjectName(QStringLiteral("fmADRangesModify"));
    ui->setupUi(this);
    setFixedSize(sizeHint().expandedTo(QSize(330, 190)));
    // Borders take up to ten digits and no decimals; the percent takes up to ten digits and two
    // decimals.
    ui->edFrom->setValidator(new TypedNumberValidator(kMaxDigits, 0, ui->edFrom));
    ui->edTo->setValidator(new TypedNumberValidator(kMaxDigits, 0, ui->edTo));
    ui->edPercent->setValidator(new TypedNumberValidator(kMaxDigits, kPercentDecimals, ui->edPercent));
    // The borders reformat as whole numbers and the percent with decimals.
    connect(ui->edFrom, &QLineEdit::editingFinished, this, [this] { reformat(ui->edFrom, true); });
    connect(ui->edTo, &QLineEdit::editingFinished, this, [this] { reformat(ui->edTo, true); });
    connect(ui->edPercent, &QLineEdit::editingFinished, this, [this] { reformat(ui->edPercent, false); });
    // Apply goes to the overridden accept(), so the checks run; Cancel goes straight to reject.
    connect(ui->btnApply, &QPushButton::clicked, this, &TfmADRangesModify::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    ui->gbRange->setTitle(lang::tr(u"rstrRange"));
    ui->lblFrom->setText(lang::tr(u"rstrFrom"));
    ui->lblTo->setText(lang::tr(u"rstrTo"));
    ui->gbPercent->setTitle(lang::tr(u"rstrPercent"));
    ui->btnApply->setText(lang::tr(u"rstrApply"));
    ui->btnCancel->setText(lang::tr(u"rstrCanceling"));
}

TfmADRangesModify::~TfmADRangesModify()
{
    // A dialog destroyed while shown hides after `ui` is gone, and the field losing the focus then
    // would re-show its number through it.
    for (QLineEdit* edit : {ui->edFrom, ui->edTo, ui->edPercent})
        disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
}

QLineEdit* TfmADRangesModify::FromEdit() const
{
    return ui->edFrom;
}

QLineEdit* TfmADRangesModify::ToEdit() const
{
    return ui->edTo;
}

QLineEdit* TfmADRangesModify::PercentEdit() const
{
    return ui->edPercent;
}

QPushButton* TfmADRangesModify::ApplyButton() const
{
    return ui->btnApply;
}

void TfmADRangesModify::SetValues(int from, int to, double percent)
{
    const QLocale locale;
    // mShown keeps the exact texts put into the fields, for the untouched test in accept().
    mShown[0] = locale.toString(from);
    mShown[1] = locale.toString(to);
    mShown[2] = ShownNumber(percent, kPercentDecimals, locale);
    mOpened[0] = from;
    mOpened[1] = to;
    mOpened[2] = percent;
    ui->edFrom->setText(mShown[0]);
    ui->edTo->setText(mShown[1]);
    ui->edPercent->setText(mShown[2]);
}

void TfmADRangesModify::reformat(QLineEdit* edit, bool whole)
{
    const QLocale locale;
    const std::optional<TypedNumber> n = ParseTypedNumber(edit->text(), locale);
    if (!n)
        return;
    if (whole) {
        // Re-shows a whole number grouped, for example 1234567 as 1,234,567 in an English locale.
        // Text that whole() gives no value for stays as typed.
        if (const std::optional<qlonglong> value = n->whole())
            edit->setText(locale.toString(*value));
    } else if (n->decimals() <= kPercentDecimals) {
        edit->setText(locale.toString(n->value, 'f', kPercentDecimals));
    }
}

void TfmADRangesModify::refuse(QLineEdit* edit, const QString& text)
{
    lang::MessageDlgLang(text, lang::MsgDlgType::Warning, lang::mbOK);
    edit->setFocus();
    edit->selectAll();
}

void TfmADRangesModify::accept()
{
    const std::pair<QLineEdit*, QString> fields[] = {{ui->edFrom, lang::tr(u"rstrFrom")},
                                                     {ui->edTo, lang::tr(u"rstrTo")},
                                                     {ui->edPercent, lang::tr(u"rstrPercent")}};
    // Checks blank fields first, in the order From, To, Percent, and reports only the first one
    // found.
    for (const auto& [edit, label] : fields)
        if (edit->text().trimmed().isEmpty()) {
            refuse(edit, lang::tr(u"vrstrMandatoryFieldNotFilled") + QLatin1Char(' ') + label);
            return;
        }
    // A field left as it opened gives back what it was opened with.
    const auto untouched = [this](int field, const QLineEdit* edit) {
        // An empty mShown means a new range, so the test fails and the text is parsed.
        return !mShown[field].isEmpty() && edit->text() == mShown[field];
    };
    const std::optional<int> from =
        untouched(0, ui->edFrom) ? std::optional<int>(int(mOpened[0])) : border(ui->edFrom->text());
    if (!from) {
        refuse(ui->edFrom, notWhole(fields[0].second));
        return;
    }
    const std::optional<int> to =
        untouched(1, ui->edTo) ? std::optional<int>(int(mOpened[1])) : border(ui->edTo->text());
    if (!to) {
        refuse(ui->edTo, notWhole(fields[1].second));
        return;
    }
    const std::optional<double> value =
        untouched(2, ui->edPercent) ? std::optional<double>(mOpened[2]) : percent(ui->edPercent->text());
    if (!value) {
        refuse(ui->edPercent, notPercent(fields[2].second));
        return;
    }
    // Stores the results only after all three fields pass; a refusal leaves the earlier values in
    // place.
    mFrom = *from;
    mTo = *to;
    mPercent = *value;
    QDialog::accept();
}
