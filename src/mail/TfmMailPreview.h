#pragma once

#include "TTevBaseForm.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfmMailPreview;
}

// One client's letter at a time, moved through with previous and next. It only shows: the letters
// are built in preview mode, which changes nothing.
class TfmMailPreview : public TTevBaseForm
{
    Q_OBJECT

public:
    using LetterBuilder = std::function<QString(int index)>;

    TfmMailPreview(const QStringList& clientNames, LetterBuilder build, QWidget* owner = nullptr);
    ~TfmMailPreview() override;

    int position() const { return mPosition; }
    void showLetter(int index);

    QLabel* lblClient() const;
    QPlainTextEdit* letter() const;
    QPushButton* btnPrev() const;
    QPushButton* btnNext() const;
    QPushButton* btnClose() const;

protected:
    void SetupCaptions() override;

private:
    std::unique_ptr<Ui::TfmMailPreview> ui;
    QStringList mNames;
    LetterBuilder mBuild;
    int mPosition = 0;
};
