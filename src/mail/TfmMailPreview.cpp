/*
 * Shows one client's letter at a time from a list of names, calling the supplied builder each time
 * the position changes, so letters are built on demand rather than up front. Previous and next
 * move by one, and showLetter clamps the position and sets which buttons are enabled; with no
 * names, both buttons are disabled and nothing is built.
 */
#include "TfmMailPreview.h"

#include "Catalogue.h"
#include "ui_TfmMailPreview.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfmMailPreview::TfmMailPreview(const QStringList& clientNames, LetterBuilder build, QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfmMailPreview>()), mNames(clientNames),
      mBuild(std::move(build))
{
    ui->setupUi(this);
    btnClose()->setObjectName(QStringLiteral("btnClose"));
    // Out-of-range steps are clamped in showLetter, so no bounds check is needed here.
    connect(ui->btnPrev, &QPushButton::clicked, this, [this] { showLetter(mPosition - 1); });
    connect(ui->btnNext, &QPushButton::clicked, this, [this] { showLetter(mPosition + 1); });
    // Closing after a look is the normal end, as before: accepted, not cancelled.
    connect(btnClose(), &QPushButton::clicked, this, &QDialog::accept);
    ensureCreated();
    // Builds the first letter straight away.
    showLetter(0);
}

TfmMailPreview::~TfmMailPreview() = default;

QLabel* TfmMailPreview::lblClient() const
{
    return ui->lblClient;
}

QPlainTextEdit* TfmMailPreview::letter() const
{
    return ui->memLetter;
}

QPushButton* TfmMailPreview::btnPrev() const
{
    return ui->btnPrev;
}

QPushButton* TfmMailPreview::btnNext() const
{
    return ui->btnNext;
}

QPushButton* TfmMailPreview::btnClose() const
{
    return ui->buttons->button(QDialogButtonBox::Close);
}

void TfmMailPreview::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrMessagesPreview"));
    ui->btnPrev->setToolTip(lang::tr(u"vrstrPrevLetter"));
    ui->btnNext->setToolTip(lang::tr(u"vrstrNextLetter"));
    btnClose()->setText(lang::tr(u"rstrClose"));
    // Retranslates the client label at the current position. QStringList::value returns a
    // default-constructed string for an out-of-range position instead of failing.
    if (!mNames.isEmpty())
        ui->lblClient->setText(lang::tr(u"vrstrLetterForClient") + QStringLiteral(": ") +
                               mNames.value(mPosition));
}

void TfmMailPreview::showLetter(int index)
{
    if (mNames.isEmpty()) {
        ui->btnPrev->setEnabled(false);
        ui->btnNext->setEnabled(false);
        return;
    }
    // For example, with 3 names, index -1 becomes 0 and 5 becomes 2.
    mPosition = std::clamp(index, 0, int(mNames.size()) - 1);
    ui->lblClient->setText(lang::tr(u"vrstrLetterForClient") + QStringLiteral(": ") + mNames[mPosition]);
    ui->memLetter->setPlainText(mBuild(mPosition));
    ui->btnPrev->setEnabled(mPosition > 0);
    // Next is enabled only below the last index, so with a single name both buttons end up
    // disabled.
    ui->btnNext->setEnabled(mPosition < mNames.size() - 1);
}
