#pragma once

#include "PortalSettingsKeys.h"
#include "SettingsFailure.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <optional>

class QTableWidget;
class SettingsKeyControls;
class SettingsWriter;
class TdmMain;

// One page of the settings window: it shows its keys and whatever else it holds, checks them on
// "Применить" and hands what it stores to the window's one writer.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    // The window asks every page for its entries before any page for its lengths, so the first
    // problem named does not depend on which page comes first.
    enum class Check
    {
        Entries, // what a feature that is on needs to work
        Lengths  // what the store would not keep (the keys' own lengths are checked by the window)
    };

    SettingsPage(PortalSettingsKeys::Page page, SettingsKeyControls& keys, QWidget* parent = nullptr);

    PortalSettingsKeys::Page page() const { return mPage; }

    // Shows the stored values of the page's keys.
    virtual void load(TdmMain& dm);
    virtual std::optional<SettingsFailure> validate(Check check) const;
    // Hands the page's keys to the writer.
    virtual void save(SettingsWriter& writer) const;
    // Sets every shown text in the interface language.
    virtual void retranslate();
    // Enables what belongs to the page's switches.
    virtual void updateEnabling() {}

protected:
    // The widget shows the catalogue text of the key (a button's text, a group's title, a label).
    void caption(QWidget* widget, const char16_t* key);
    SettingsKeyControls& keys() const { return mKeys; }
    // A mandatory text left empty (blanks count as empty).
    std::optional<SettingsFailure> missing(const char* key, const char16_t* captionKey) const;
    // What the portal's mail could not use: a port out of range, a sender or a receiver (of a list of
    // them; none when receiverKey is null) that is no address.
    std::optional<SettingsFailure> unusableMail(const char* portKey, const char* senderKey,
                                                const char* receiverKey) const;
    // The parameter legend under a page's letter templates: a marker and what it stands for per row.
    static void prepareLegend(QTableWidget* legend);
    static void showLegend(QTableWidget* legend, const QList<QPair<QString, QString>>& rows);

private:
    struct Caption
    {
        QWidget* widget;
        const char16_t* key;
    };

    PortalSettingsKeys::Page mPage;
    SettingsKeyControls& mKeys;
    QList<Caption> mCaptions;
};
