/*
 * Holds small helpers for the reference windows: a transaction wrapper, a calculated text field
 * read from another field through DecodeUnicodeEscapes, and a combo filled with the web languages.
 */
#include "ReferenceSupport.h"

#include "Dataset.h"
#include "PortalCodec.h"
#include "Session.h"
#include "Transaction.h"
#include "WebLanguages.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace reference {

void InOneTransaction(db::Session& session, const std::function<void()>& calls)
{
    db::inTransaction(session, calls);
}

void AddDecodedField(db::Dataset* dataset, const QString& name, const QString& source, int width)
{
    // Computes the field per row from the source field's stored value, with {source} named as its
    // dependency. A NULL source stays NULL rather than becoming an empty string.
    dataset->addCalculatedField(name, db::DataType::String,
                                [source](const db::Dataset& d, int row) -> QVariant {
                                    const QVariant stored = d.physicalValue(row, d.fieldIndex(source));
                                    if (stored.isNull())
                                        return {};
                                    return DecodeUnicodeEscapes(stored.toString());
                                },
                                0, {source});
    if (width > 0)
        dataset->defineField(name).setDisplayWidth(width);
}

int FillWebLanguageCombo(QComboBox* combo, db::Session& session, const QString& shema, int interfaceLangId)
{
    // Blocks the combo's signals during the clear and refill, so listeners see no index changes
    // from the rebuild.
    const QSignalBlocker block(combo);
    combo->clear();
    int current = 0;
    for (const WebLanguage& lang : ReadWebLanguages(session, shema, interfaceLangId)) {
        combo->addItem(lang.name, lang.id);
        // If several languages are marked current, the last one wins. If none is, the result is 0
        // and the first added item stays selected.
        if (lang.current) {
            current = lang.id;
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    return current;
}

} // namespace reference
