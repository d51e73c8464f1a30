#pragma once

#include <QWidget>
#include <memory>

class DBGrid;
class QKeyEvent;
class QToolBar;

namespace db {
class Dataset;
} // namespace db

namespace Ui {
class DetailPane;
}

// The pane under the clients list: one grid and its tool bar, showing in turn the current client's
// logins, visit journal or subscriptions (LoginsPane, JournalPane, DescribesPane know each of them).
class DetailPane : public QWidget
{
    Q_OBJECT

public:
    explicit DetailPane(QWidget* parent);
    ~DetailPane() override;

    DBGrid* grid() const;
    QToolBar* toolBar() const { return mTools; }

    // The grid shows the dataset with its columns; `hint` names what it shows.
    void showDataset(db::Dataset* dataset, const QString& hint);
    void setHint(const QString& hint);

signals:
    // Enter or a double click on a row.
    void rowActivated();

private:
    bool gridKeyDown(QKeyEvent* event);

    std::unique_ptr<Ui::DetailPane> ui;
    QToolBar* mTools;
};
