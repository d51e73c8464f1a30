#pragma once

#include "StoredPlainText.h"
#include "TfmMainTEV.h"

#include <QDateTime>
#include <memory>

class QDateTimeEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfmNewDescribe;
}

// One subscription: its blocking date and time (to the second, as the portal keeps it) and a
// note of at most 255 characters with line ends counted as CR LF.
class TfmNewDescribe : public TfmMainTEV
{
    Q_OBJECT

public:
    // A new subscription: the blocking date is a calendar month from now.
    explicit TfmNewDescribe(QWidget* owner = nullptr);
    ~TfmNewDescribe() override;

    void setValues(const QDateTime& dateEnd, const QString& comment);
    QDateTime dateEnd() const;
    // The note as the portal stores it: exactly as given to setValues while untouched; line breaks
    // typed take the note's own line end (CR LF for a new note).
    QString comment() const;

    QDateTimeEdit* edtDateEnd() const;
    QPlainTextEdit* edtComment() const;
    QPushButton* btnOk() const;

    void btnOkClick();

    // The default blocking date for a subscription created at `now`.
    static QDateTime DefaultDateEnd(const QDateTime& now);

protected:
    void SetupCaptions() override;

private:
    std::unique_ptr<Ui::TfmNewDescribe> ui;
    std::unique_ptr<framework::StoredPlainText> mCommentText;
};
