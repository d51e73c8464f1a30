#pragma once

#include "SettingsFailure.h"

#include <QList>
#include <QObject>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class SettingsWriter;
class TdmMain;
struct WebLanguage;

// The letter templates of one page of the settings window in the web language its list shows: a
// subject and a text per template. Another language asks first whether edits are to be stored.
class LetterTemplates : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxHeader = 255;
    static constexpr int kMaxRecoveryMessage = 10000;

    struct Fields
    {
        int id;
        QLineEdit* header;
        QPlainTextEdit* message;
    };

    // The texts are refused beyond kMaxRecoveryMessage when limitMessage is set.
    LetterTemplates(TdmMain& dm, int page, bool limitMessage, QComboBox* languages,
                    const QList<Fields>& fields, QObject* parent);

    QComboBox* languages() const { return mLanguages; }
    QLineEdit* header(int id) const;
    QPlainTextEdit* message(int id) const;
    bool changed() const { return mChanged; }
    // The web language shown; 0 when none is chosen.
    int langId() const { return mLangId; }

    // Lists the languages, chooses the current one and shows its templates.
    void fill(const QList<WebLanguage>& languages);
    std::optional<SettingsFailure> lengthFailure() const;
    // Hands the templates to the writer when they changed under a language.
    void save(SettingsWriter& writer) const;

private:
    void load();
    void writeTo(SettingsWriter& writer) const;
    void languageChosen();
    void updateEnabling();

    TdmMain& mDm;
    int mPage;
    bool mLimitMessage;
    QComboBox* mLanguages;
    QList<Fields> mFields;
    bool mChanged = false;
    int mLangId = 0;
    bool mLoading = false;
};
