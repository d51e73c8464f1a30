#include "TfrmSvcProgress.h"

#include "Catalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kStep = 100;
}

TfrmSvcProgress::TfrmSvcProgress(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mLabel(new QLabel(this)),
      mBar(new QProgressBar(this)), mClose(new QPushButton(this)), mTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSvcProgress"));
    setWindowTitle(QStringLiteral("Service Control"));
    setWindowModality(Qt::ApplicationModal);
    mLabel->setAlignment(Qt::AlignCenter);
    mBar->setTextVisible(false);
    mClose->setObjectName(QStringLiteral("btnClose"));
    mClose->setAutoDefault(false);
    mClose->hide();
    connect(mClose, &QPushButton::clicked, this, &TfrmSvcProgress::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mLabel);
    layout->addWidget(mBar);
    layout->addLayout(buttons);
    setFixedWidth(320);
    mTimer->setInterval(kStep);
    connect(mTimer, &QTimer::timeout, this, &TfrmSvcProgress::tick);
}

void TfrmSvcProgress::Start(const QString& stateText, const QString& displayName, int waitHint)
{
    mLabel->setText(stateText + QStringLiteral("\n\n") + displayName);
    mBar->setRange(0, std::max(waitHint, kStep));
    mBar->setValue(0);
    mClose->setText(lang::tr(u"rstrClose"));
    mClose->hide();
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
    if (mClose->isHidden())
        return;
    Finish();
    emit closedByUser();
}

void TfrmSvcProgress::tick()
{
    mShownFor += kStep;
    if (mShownFor >= kCloseOffered && mClose->isHidden())
        mClose->show();
    mBar->setValue(std::min(mBar->value() + kStep, mBar->maximum()));
    if (mBar->value() >= mBar->maximum())
        Finish();
}
