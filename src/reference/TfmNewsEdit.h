#pragma once

#include "StoredPlainText.h"
#include "TTevBaseForm.h"

#include <QDateTime>
#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfmNewsEdit;
}

// A news item: headline (at most 255 characters), date and time, body (at most 4000 characters,
// plain text) and whether card holders see it. OK closes only with a headline that is not blank.
// The caller stores what was accepted.
// The light base, not TDlgBaseForm: that one's OK accepts unchecked and it is a data window with
// a session of its own, where this dialog has no data and OK must first check the headline.
class TfmNewsEdit : public TTevBaseForm
{
    Q_OBJECT

public:
    static constexpr int kMaxHeadlineLength = 255;
    static constexpr int kMaxBodyLength = 4000;

    // `adding` chooses the caption.
    explicit TfmNewsEdit(bool adding, QWidget* owner = nullptr);
    ~TfmNewsEdit() override;

    void setNews(const QString& headline, const QDateTime& date, const QString& body, bool cardholders);
    // Headline and body as setNews gave them while untouched (line ends, no-break spaces and blanks
    // included); once edited, without the blanks typed around them.
    QString headline() const;
    QDateTime newsDate() const;
    QString body() const;
    bool cardholderVisibility() const;
    // Whether anything differs from what setNews gave.
    bool isChanged() const;

    QLineEdit* edtHeadline() const;
    QDateTimeEdit* edtDate() const;
    QPlainTextEdit* memBody() const;
    QCheckBox* chkCardholders() const;
    QLabel* lblBodyLength() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Closes with OK when the headline is not blank; otherwise says so and stays.
    void OkClick();

protected:
    void SetupCaptions() override;

private:
    void bodyChanged();

    bool mAdding;
    std::unique_ptr<Ui::TfmNewsEdit> ui;
    std::unique_ptr<framework::StoredPlainText> mBodyText;
    QString mOldHeadline;
    QDateTime mOldDate;
    bool mOldCardholders = false;
};
