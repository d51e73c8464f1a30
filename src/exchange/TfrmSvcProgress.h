#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Ui {
class TfrmSvcProgress;
}

// "Service Control": the state a command waits for and the service's name over a bar that fills in
// the command's wait hint. It closes when the bar is full or when the command ends. A wait hint is
// a unit's own timeout, up to an hour: once the command has waited its first poll, "Close" lets the
// administrator hide the window and leave the command to finish unseen.
class TfrmSvcProgress : public QDialog
{
    Q_OBJECT

public:
    // How long the window stays before it offers "Close": one status poll of its command.
    static constexpr int kCloseOffered = 1000;

    explicit TfrmSvcProgress(QWidget* parent = nullptr);
    ~TfrmSvcProgress() override;

    // Shows the window (again) for a command that is waiting.
    void Start(const QString& stateText, const QString& displayName, int waitHint);
    // The command ended.
    void Finish();

    QLabel* label() const;
    QProgressBar* bar() const;
    QPushButton* btnClose() const;

signals:
    // The administrator closed the window; its command goes on.
    void closedByUser();

public slots:
    // Esc closes only what "Close" would.
    void reject() override;

private:
    void tick();
    void offerClose(bool offered);

    std::unique_ptr<Ui::TfrmSvcProgress> ui;
    QTimer* mTimer;
    int mShownFor = 0;
};
