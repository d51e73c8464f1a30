#pragma once

#include <QWidget>
#include <memory>

class QAbstractButton;
class TdmMain;

namespace Ui {
class EmitentBar;
}

// The bar over the clients: the name of the emitent whose clients the area shows and the button
// that picks another one. It keeps the current emitent and the list of emitents this user may see
// (the data module's query); the area opens the emitent's data.
class EmitentBar : public QWidget
{
    Q_OBJECT

public:
    EmitentBar(TdmMain& dm, QWidget* parent);
    ~EmitentBar() override;

    int CurrentEmitentId() const { return mCurrentEmitentId; }
    bool AllEmitents() const { return mAllEmitents; }
    void setAllEmitents(bool all) { mAllEmitents = all; }
    QAbstractButton* button() const;
    QString caption() const;

    // The last emitent (DEDAdize.ini), else the portal's first; a manager gets one of the
    // manager's emitents.
    void ChooseStartEmitent();
    // Reopens the emitents this user may see, positioned on the emitent.
    void OpenEmitentList(int emitentId);
    // Remembers the current emitent in the settings and names it in the bar.
    void rememberCurrent();
    // The emitent picker over the list; true when another emitent was chosen, which is then the
    // current one.
    bool pickAnother();

    void applyTexts();

private:
    TdmMain& mDm;
    std::unique_ptr<Ui::EmitentBar> ui;
    int mCurrentEmitentId = -1;
    bool mAllEmitents = true;
};
