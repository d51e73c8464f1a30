/*
 * Gives every settings page its shared behaviour: reading and saving the keys that the key table
 * assigns to the page through the shared SettingsKeyControls, translating the captions registered
 * with caption(), and building failures for empty mandatory edits and unusable mail settings. load
 * and save walk Keys() filtered by the page, so each key is loaded and saved by the page its
 * definition names. The base validate finds nothing, and subclasses override it along with the
 * enabling. The legend helpers are static: prepareLegend sizes the rows once, and showLegend fills
 * them on each translation.
 */
#include "SettingsPage.h"

#include "Catalogue.h"
#include "MailAddress.h"
#include "SettingsKeyControls.h"
#include "SettingsWriter.h"
#include "TdmMain.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace PortalSettingsKeys;

SettingsPage::SettingsPage(Page page, SettingsKeyControls& keys, QWidget* parent)
    : QWidget(parent), mPage(page), mKeys(keys)
{
}

void SettingsPage::load(TdmMain& dm)
{
    // Keys() is walked in table order, and a page reads only the definitions whose page matches
    // its own.
    for (const KeyDef& def : Keys())
        if (def.page == mPage) {
            const QString key = QString::fromLatin1(def.key);
            mKeys.read(key, dm.GetConfigValue(key));
        }
}

// The parameter is unnamed because the base page has nothing of its own to check at either stage.
std::optional<SettingsFailure> SettingsPage::validate(Check) const
{
    return std::nullopt;
}

void SettingsPage::save(SettingsWriter& writer) const
{
    for (const KeyDef& def : Keys())
        if (def.page == mPage) {
            const QString key = QString::fromLatin1(def.key);
            // A key whose control holds no value to store is never handed to the writer, and
            // write() skips any key it was not given, so such a key keeps its stored text.
            if (const std::optional<QString> text = mKeys.textToStore(key))
                writer.setKey(key, *text);
        }
}

void SettingsPage::caption(QWidget* widget, const char16_t* key)
{
    // Only the pointer to the catalogue key is kept and its text is looked up on each retranslate,
    // so the key must outlive the page, as string literals do.
    mCaptions.append({widget, key});
}

void SettingsPage::retranslate()
{
    for (const Caption& c : mCaptions) {
        const QString text = lang::tr(c.key);
        // The casts are tried in order: button, then group box, then label. A widget of any other
        // type keeps its text.
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(c.widget))
            group->setTitle(text);
        else if (auto* label = qobject_cast<QLabel*>(c.widget))
            label->setText(text);
    }
}

std::optional<SettingsFailure> SettingsPage::missing(const char* key, const char16_t* captionKey) const
{
    // The key must be bound with bindEdit, because the cast result is used directly.
    auto* edit = qobject_cast<QLineEdit*>(mKeys.control(QString::fromLatin1(key)));
    // The text is trimmed, so an edit holding only blanks counts as empty: "  " gives a failure,
    // while " a " gives none.
    if (!edit->text().trimmed().isEmpty())
        return std::nullopt;
    // The message joins the unfilled-field text and the field's caption with one space. The edit
    // is passed along so that the window can switch to this page and focus it.
    return SettingsFailure{
        lang::tr(u"vrstrMandatoryFieldNotFilled") + QLatin1Char(' ') + lang::tr(captionKey), mPage, edit};
}

std::optional<SettingsFailure> SettingsPage::unusableMail(const char* portKey, const char* senderKey,
                                                          const char* receiverKey) const
{
    // Every key given to unusableMail must be bound to a QLineEdit.
    const auto edit = [this](const char* key) {
        return qobject_cast<QLineEdit*>(mKeys.control(QString::fromLatin1(key)));
    };
    // The port is checked first, so when both the port and the sender are bad, only the port is
    // reported.
    if (!IsPort(edit(portKey)->text().trimmed()))
        return SettingsFailure{lang::tr(u"tevstrPortOutOfRange"), mPage, edit(portKey)};
    const auto badAddress = [&](const char* key, const QString& address) {
        return SettingsFailure{lang::tr(u"tevstrWrongEmailAddress").arg(address), mPage, edit(key)};
    };
    const QString sender = edit(senderKey)->text().trimmed();
    // The trimmed sender must be one address. The receiver text goes to FirstBad untrimmed, and a
    // null result from it means that no receiver failed.
    if (!mailaddress::IsAddress(sender))
        return badAddress(senderKey, sender);
    // A null receiverKey skips the receiver check entirely.
    if (receiverKey)
        if (const QString bad = mailaddress::FirstBad(edit(receiverKey)->text()); !bad.isNull())
            return badAddress(receiverKey, bad);
    return std::nullopt;
}

void SettingsPage::prepareLegend(QTableWidget* legend)
{
    // The row height follows the table's font, so the legend grows with it.
    legend->verticalHeader()->setDefaultSectionSize(legend->fontMetrics().height() + 6);
    legend->setColumnWidth(0, 90);
}

void SettingsPage::showLegend(QTableWidget* legend, const QList<QPair<QString, QString>>& rows)
{
    // The headers are set again on every retranslate so that they follow the interface language.
    legend->setHorizontalHeaderLabels({lang::tr(u"vrstrEvJrnParam"), lang::tr(u"vrstrEvJrnDetail")});
    legend->setAccessibleName(lang::tr(u"rstrLegend"));
    // The table must already hold at least rows.size() rows, because setItem adds none.
    for (int r = 0; r < rows.size(); ++r) {
        legend->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        legend->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
    // The height covers the header and every row. For example, a header of 25 and five rows of 22
    // give 25 + 110 + 4 = 139.
    legend->setFixedHeight(legend->horizontalHeader()->sizeHint().height() +
                           int(rows.size()) * legend->verticalHeader()->defaultSectionSize() + 4);
}
