/*
 * A timer ticks every kStep ms while the window is shown, advancing the bar by one step and
 * counting how long the window has been up. Start resets the text, the range, the bar and that
 * count, restarts the timer and shows the window. Finish stops the timer and hides it, either when
 * the bar fills or when the caller ends it. reject only acts once tick has revealed the Close row,
 * so Esc and the button behave the same, and either one emits closedByUser.
 */
#include "TfrmSvcProgress.h"

#include "Catalogue.h"
#include "ui_TfrmSvcProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kStep = 100;
}

TfrmSvcProgress::TfrmSvcProgress(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmSvcProgress>()), mTimer(new QTimer(this))
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    QPushButton* close = btnClose();
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    offerClose(false);
    // Only the button closes: the box's own rejected() would come on top of it.
    connect(close, &QPushButton::clicked, this, &TfrmSvcProgress::reject);
    mTimer->setInterval(kStep);
    connect(mTimer, &QTimer::timeout, this, &TfrmSvcProgress::tick);
}

TfrmSvcProgress::~TfrmSvcProgress() = default;

QLabel* TfrmSvcProgress::label() const
{
    return ui->lblState;
}

QProgressBar* TfrmSvcProgress::bar() const
{
    return ui->pbWait;
}

QPushButton* TfrmSvcProgress::btnClose() const
{
    return ui->buttons->button(QDialogButtonBox::Close);
}

void TfrmSvcProgress::Start(const QString& stateText, const QString& displayName, int waitHint)
{
    ui->lblState->setText(stateText + QStringLiteral("\n\n") + displayName);
    // The range is at least one step, so a hint of 0 gives 0..100 and the window finishes after
    // one tick. A hint of 3000 gives 30 ticks.
    ui->pbWait->setRange(0, std::max(waitHint, kStep));
    ui->pbWait->setValue(0);
    btnClose()->setText(lang::tr(u"rstrClose"));
    offerClose(false);
    mShownFor = 0;
    mTimer->start();
    show();
}

void TfrmSvcProgress::Finish()
{
    mTimer->stop();
    hide();
}

void TfrmSvcProgress::reject()
{
    // Before the Close row appears, Esc is ignored.
    if (btnClose()->isHidden())
        return;
    Finish();
    emit closedByUser();
}

void TfrmSvcProgress::offerClose(bool offered)
{
    // The row goes with its button, so that the window is no taller than the bar until then.
    btnClose()->setVisible(offered);
    ui->buttons->setVisible(offered);
}

void TfrmSvcProgress::tick()
{
    mShownFor += kStep;
    // After ten ticks (1000 ms) the Close row appears, and it stays until the next Start hides it.
    if (mShownFor >= kCloseOffered && btnClose()->isHidden())
        offerClose(true);
    QProgressBar* bar = ui->pbWait;
    // Clamped so the last step cannot pass the maximum when the hint is not a multiple of kStep.
    bar->setValue(std::min(bar->value() + kStep, bar->maximum()));
    if (bar->value() >= bar->maximum())
        Finish();
}
