#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TfmADRangesModify;
}

// The borders and the percent of one bonus range. The dialog only collects them: the caller writes
// them. A field holds at most ten digits however its number is grouped; a field that has ended its
// edit is shown again in the locale's form (thousands grouped, the percent with two decimals). A
// field left as it opened gives back the value it was opened with. "Применить" is refused with a
// message while a field is empty, a border is no whole number the portal's 32-bit parameters hold,
// or a typed percent is no number with at most two decimals: nothing is cut, rounded or clamped.
class TfmADRangesModify : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 10;
    static constexpr int kPercentDecimals = 2;

    explicit TfmADRangesModify(QWidget* parent = nullptr);
    ~TfmADRangesModify() override;

    void SetValues(int from, int to, double percent);
    // Valid after the dialog was accepted.
    int From() const { return mFrom; }
    int To() const { return mTo; }
    double Percent() const { return mPercent; }

    QLineEdit* FromEdit() const;
    QLineEdit* ToEdit() const;
    QLineEdit* PercentEdit() const;
    QPushButton* ApplyButton() const;

public slots:
    void accept() override;

private:
    // Shows a field's number in the locale's form; text that is no such number stays as typed.
    void reformat(QLineEdit* edit, bool whole);
    // Refuses with a message and puts the focus into the field.
    void refuse(QLineEdit* edit, const QString& text);

    std::unique_ptr<Ui::TfmADRangesModify> ui;
    // What SetValues showed; empty texts for a new range.
    QString mShown[3];
    double mOpened[3] = {};
    int mFrom = 0;
    int mTo = 0;
    double mPercent = 0;
};
