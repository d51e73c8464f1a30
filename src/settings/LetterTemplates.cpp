/*
 * Binds one page's subject and text editors, one pair per template id, to a web-language combo
 * box. fill lists the languages and calls load, which reads each template for mLangId through
 * oqMessageTemplates. User edits set mChanged, and mLoading keeps programmatic text and index
 * changes from counting as edits or as language choices. Choosing another language calls
 * languageChosen, which may write the current edits at once through its own SettingsWriter;
 * otherwise save hands them to the window's writer. With no language (mLangId 0), the editors are
 * empty and disabled.
 */
#include "LetterTemplates.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "OraError.h"
#include "Query.h"
#include "SettingsWriter.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "WebLanguages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Counted and stored with CR LF line ends.
QString storedText(const QPlainTextEdit* message)
{
    // For example, "ab\ncd" has 5 characters as shown and 6 as stored.
    return message->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString errorText(const std::exception& e)
{
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        return ora->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

LetterTemplates::LetterTemplates(TdmMain& dm, int page, bool limitMessage, QComboBox* languages,
                                 const QList<Fields>& fields, QObject* parent)
    : QObject(parent), mDm(dm), mPage(page), mLimitMessage(limitMessage), mLanguages(languages),
      mFields(fields)
{
    connect(mLanguages, &QComboBox::currentIndexChanged, this, [this] {
        if (!mLoading)
            languageChosen();
    });
    for (const Fields& f : mFields) {
        const auto markChanged = [this] {
            if (!mLoading)
                mChanged = true;
        };
        connect(f.header, &QLineEdit::textEdited, this, markChanged);
        // textChanged fires for setPlainText as well as for typing, unlike textEdited, so the
        // mLoading check keeps load from marking the page as changed.
        connect(f.message, &QPlainTextEdit::textChanged, this, markChanged);
    }
    updateEnabling();
}

QLineEdit* LetterTemplates::header(int id) const
{
    for (const Fields& f : mFields)
        if (f.id == id)
            return f.header;
    return nullptr;
}

QPlainTextEdit* LetterTemplates::message(int id) const
{
    for (const Fields& f : mFields)
        if (f.id == id)
            return f.message;
    return nullptr;
}

void LetterTemplates::fill(const QList<WebLanguage>& languages)
{
    mLoading = true;
    mLanguages->clear();
    int current = -1;
    for (const WebLanguage& l : languages) {
        mLanguages->addItem(l.name, l.id);
        if (l.current)
            current = mLanguages->count() - 1;
    }
    mLanguages->setCurrentIndex(current);
    // A list with no current language leaves the index at -1 and mLangId at 0.
    mLangId = current < 0 ? 0 : mLanguages->itemData(current).toInt();
    load();
    mLoading = false;
    updateEnabling();
}

void LetterTemplates::load()
{
    const bool loading = mLoading;
    // The previous flag is restored rather than cleared, because fill calls load while it is
    // already loading.
    mLoading = true;
    db::Query* q = mDm.queries().oqMessageTemplates;
    for (const Fields& f : mFields) {
        QString header;
        QString message;
        if (mLangId != 0) {
            q->close();
            q->setParam(QStringLiteral("pLangID"), mLangId);
            q->setParam(QStringLiteral("pID"), f.id);
            q->open();
            if (!q->isEmpty()) {
                // Both columns arrive as UTF-8 bytes; a template with no row shows empty fields.
                header = QString::fromUtf8(q->value(QStringLiteral("TEMPLATE_HEADER")).toByteArray());
                message = QString::fromUtf8(q->value(QStringLiteral("TEMPLATE_MESSAGE")).toByteArray());
            }
            q->close();
        }
        f.header->setText(header);
        f.message->setPlainText(message);
    }
    mChanged = false;
    mLoading = loading;
}

std::optional<SettingsFailure> LetterTemplates::lengthFailure() const
{
    for (const Fields& f : mFields) {
        if (f.header->text().size() > kMaxHeader)
            return SettingsFailure{lang::tr(u"tevstrTemplateSubjectTooLong").arg(kMaxHeader), mPage,
                                   f.header};
        // Only pages built with limitMessage check the text, and its length includes two
        // characters for each line break.
        if (mLimitMessage && storedText(f.message).size() > kMaxRecoveryMessage)
            return SettingsFailure{lang::tr(u"tevstrTemplateTextTooLong").arg(kMaxRecoveryMessage), mPage,
                                   f.message};
    }
    return std::nullopt;
}

void LetterTemplates::save(SettingsWriter& writer) const
{
    if (mChanged && mLangId != 0)
        writeTo(writer);
}

void LetterTemplates::writeTo(SettingsWriter& writer) const
{
    for (const Fields& f : mFields)
        writer.addTemplate(f.id, mLangId, f.header->text().toUtf8(), storedText(f.message).toUtf8());
}

void LetterTemplates::languageChosen()
{
    const int chosen = mLanguages->currentData().toInt();
    // Reselecting the language already shown does nothing.
    if (chosen == mLangId)
        return;
    QWidget* window = mLanguages->window();
    // Puts the combo box back on the shown language with mLoading set, so the index change does
    // not re-enter languageChosen.
    auto goBack = [&] {
        mLoading = true;
        mLanguages->setCurrentIndex(mLanguages->findData(mLangId));
        mLoading = false;
    };
    // Answering No, or having no edits, lets the load below discard them. Answering Yes stores
    // them first; a length failure or a write error keeps the old language and the edits.
    if (mChanged && mLangId != 0 &&
        lang::MessageDlgLang(lang::tr(u"vrstrTemplateWasChanged"), lang::MsgDlgType::Warning,
                             lang::mbYes | lang::mbNo) == lang::mrYes) {
        if (const std::optional<SettingsFailure> f = lengthFailure()) {
            lang::ShowMsgBox(window, f->message, 1);
            goBack();
            return;
        }
        try {
            SettingsWriter writer(mDm);
            writeTo(writer);
            writer.write();
        } catch (const std::exception& e) {
            // Nothing was stored: the edits stay, under the language they were made for.
            lang::ShowMsgBox(window, errorText(e), 1);
            goBack();
            return;
        }
    }
    mLangId = chosen;
    load();
    updateEnabling();
}

// The editors stay disabled until a language is chosen.
void LetterTemplates::updateEnabling()
{
    for (const Fields& f : mFields) {
        f.header->setEnabled(mLangId != 0);
        f.message->setEnabled(mLangId != 0);
    }
}
