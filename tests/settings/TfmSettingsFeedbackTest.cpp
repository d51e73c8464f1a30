// The settings window's feedback: the switch, the letter templates per language, and the
// feedback types with their translations.
#include "DBGrid.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "TfmEditString.h"
#include "TfmSettingsTestSupport.h"
#include "TfrmPhraseTranslate.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

TEST_F(SettingsWindow, FeedbackOnNeedsAtLeastOneType)
{
    // The feedback messages and types are copied aside and emptied. RestoreTypes puts them back in
    // its destructor, even when an assertion ends the test early.
    admin(QStringLiteral("CREATE TABLE public.st_msg AS SELECT * FROM tev.tev_feedback_msg; "
                         "CREATE TABLE public.st_types AS SELECT * FROM tev.tev_type_feedback_msg; "
                         "DELETE FROM tev.tev_feedback_msg; DELETE FROM tev.tev_type_feedback_msg"));
    struct RestoreTypes
    {
        ~RestoreTypes()
        {
            // OVERRIDING SYSTEM VALUE lets the copies keep their original ids in identity columns.
            admin(QStringLiteral(
                "INSERT INTO tev.tev_type_feedback_msg OVERRIDING SYSTEM VALUE SELECT * FROM "
                "public.st_types; INSERT INTO tev.tev_feedback_msg OVERRIDING SYSTEM VALUE SELECT * "
                "FROM public.st_msg; DROP TABLE public.st_msg, public.st_types"));
        }
    } restore;
    RecordingPresenter presenter;
    TfmSettings& w = open();
    showTable(w);
    w.updateActionsNow();
    // With no types, adding stays possible but editing does not.
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acAddFeedbackType)->isEnabled());
    EXPECT_FALSE(w.action(TfmSettings::Cmd::acEditFeedbackType)->isEnabled());
    // With feedback on and no type, validation fails. It points at the feedback page and the types
    // grid.
    const std::optional<TfmSettings::Failure> f = w.Validate();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, QStringLiteral("Не заполнено ни одного типа обращения"));
    EXPECT_EQ(f->page, 1);
    EXPECT_EQ(f->focus, w.grdFeedbackTypes());
    // Turning feedback off removes the need for a type.
    w.setState(QStringLiteral("USE_FEEDBACK"), {false});
    EXPECT_FALSE(w.Validate().has_value());
}

TEST_F(SettingsWindow, TemplatesFollowTheirLanguageAndAskBeforeDroppingEdits)
{
    // templateText gives "header|message" as stored, with CR LF line ends. That is why the message
    // editor's LF lines are converted before comparing.
    const QString russian = templateText(1, 25);
    const QString english = templateText(1, 9);
    RecordingPresenter presenter;
    TfmSettings& w = open();
    QComboBox* languages = w.templateLanguages(TfmSettings::FeedbackTemplates);
    EXPECT_EQ(w.templateLanguage(TfmSettings::FeedbackTemplates), 25);
    EXPECT_EQ(w.templateLanguage(TfmSettings::RecoveryTemplates), 25);
    EXPECT_EQ(w.templateHeader(1)->text() + "|" +
                  w.templateMessage(1)->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
              russian);
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    const int englishRow = languages->findData(9);
    const int russianRow = languages->findData(25);
    ASSERT_GE(englishRow, 0);

    // No: the edit is dropped and the other language shows.
    type(w.templateHeader(1), QStringLiteral("Черновик"));
    EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    presenter.answer(lang::mrNo);
    languages->setCurrentIndex(englishRow);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Шаблон был изменен. Сохранить изменения?"));
    // Answering No drops the edit and shows the English header. The Russian template in the
    // database is unchanged.
    EXPECT_TRUE(english.startsWith(w.templateHeader(1)->text() + "|"));
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    EXPECT_EQ(templateText(1, 25), russian);

    // An unchanged group switches without asking.
    languages->setCurrentIndex(russianRow);
    EXPECT_EQ(presenter.count(), 1);

    // Yes, but the portal refuses: nothing stored, the edit and its language stay.
    type(w.templateHeader(1), QStringLiteral("Тема"));
    {
        // The refused write adds a failure message after the question, making three. The combo
        // goes back to the Russian row and the edit stays.
        RefusedWrite refused(session(), QStringLiteral("tev_feedback_templates"), QStringLiteral("true"));
        presenter.answer(lang::mrYes);
        languages->setCurrentIndex(englishRow);
        ASSERT_EQ(presenter.count(), 3);
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("refused by the test")));
        EXPECT_EQ(languages->currentIndex(), russianRow);
        EXPECT_EQ(w.templateLanguage(TfmSettings::FeedbackTemplates), 25);
        EXPECT_EQ(w.templateHeader(1)->text(), QStringLiteral("Тема"));
        EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    }
    EXPECT_EQ(templateText(1, 25), russian);

    // Yes: stored under the language it was made for, then the new language shows.
    presenter.answer(lang::mrYes);
    // Answering Yes stores the edit under Russian, its own language, and then shows English. The
    // only new message is the question.
    languages->setCurrentIndex(englishRow);
    EXPECT_EQ(presenter.count(), 4);
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Тема|")));
    EXPECT_EQ(templateText(1, 9), english);
    EXPECT_TRUE(english.startsWith(w.templateHeader(1)->text() + "|"));

    // Cancelling the window writes nothing more; what the question stored stays.
    type(w.templateHeader(1), QStringLiteral("Subject"));
    // Rejecting the window writes nothing more: the English template stays as stored.
    w.reject();
    EXPECT_EQ(templateText(1, 9), english);
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Тема|")));
}

TEST_F(SettingsWindow, AnEditOfOneRecoveryTemplateSavesBothUnderTheChosenLanguage)
{
    // With the Greek recovery templates deleted, switching to Greek shows empty fields. Nothing
    // had changed, so no question is asked.
    admin(QStringLiteral("DELETE FROM tev.tev_feedback_templates WHERE id IN (2, 3) AND lang_id = 8"));
    RecordingPresenter presenter;
    TfmSettings& w = open();
    QComboBox* languages = w.templateLanguages(TfmSettings::RecoveryTemplates);
    const int greek = languages->findData(8);
    ASSERT_GE(greek, 0);
    languages->setCurrentIndex(greek);
    EXPECT_EQ(presenter.count(), 0);
    // No template yet in that language: empty fields.
    EXPECT_EQ(w.templateHeader(2)->text(), QString());
    EXPECT_EQ(w.templateMessage(3)->toPlainText(), QString());
    w.templateMessage(3)->setPlainText(QStringLiteral("Ακολουθήστε:\n%4$s"));
    // Editing one recovery message marks only the recovery group changed.
    EXPECT_TRUE(w.templatesChanged(TfmSettings::RecoveryTemplates));
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    w.accept();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    // Accepting stores both recovery templates under Greek, including the untouched one with an
    // empty header and message.
    EXPECT_EQ(templateText(2, 8), QStringLiteral("|"));
    EXPECT_EQ(templateText(3, 8), QStringLiteral("|Ακολουθήστε:\r\n%4$s"));
}

TEST_F(SettingsWindow, FeedbackTypesAreAddedEditedAndDeletedAtOnce)
{
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    TfmSettings& w = open();
    db::Query* types = w.feedbackTypes();
    const int count = types->recordCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(w.grdFeedbackTypes()->dataset(), types);

    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        d.setText(QStringLiteral("Вопрос по счетам"));
        return int(QDialog::Accepted);
    });
    // The added type is committed at once. The admin connection already sees it, and it becomes
    // the current row.
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    EXPECT_EQ(types->recordCount(), count + 1);
    EXPECT_EQ(types->asString(QStringLiteral("TYPE_NAME_ANSI")), QStringLiteral("Вопрос по счетам"));
    const int added = int(types->asInteger(QStringLiteral("TYPE_ID")));
    EXPECT_EQ(
        admin(
            QStringLiteral("SELECT type_name FROM tev.tev_type_feedback_msg WHERE type_id = %1").arg(added)),
        QStringLiteral("Вопрос по счетам"));

    // Editing renames the type and opens its translations.
    runner.answer = [](QDialog& d) {
        if (auto* edit = dynamic_cast<TfmEditString*>(&d)) {
            edit->setText(QStringLiteral("Вопрос по счетам и актам"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    runner.dialogs.clear();
    w.action(TfmSettings::Cmd::acEditFeedbackType)->trigger();
    EXPECT_EQ(runner.dialogs, (QStringList{"TfmEditString", "TfrmPhraseTranslate"}));
    EXPECT_EQ(types->asInteger(QStringLiteral("TYPE_ID")), added);
    EXPECT_EQ(types->asString(QStringLiteral("TYPE_NAME_ANSI")), QStringLiteral("Вопрос по счетам и актам"));

    // A type that requests use stays, with the message.
    ASSERT_TRUE(types->locate(QStringLiteral("TYPE_ID"), 1));
    // Each delete asks first. For type 1, which requests still use, the OK answer is followed by a
    // refusal message, so two messages are counted and the row stays.
    presenter.answer(lang::mrOk);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Не возможно удалить тип обращения, т.к. существует обращение с таким типом."));
    EXPECT_EQ(types->recordCount(), count + 1);
    EXPECT_EQ(types->asInteger(QStringLiteral("TYPE_ID")), 1);

    // Cancelled, the question deletes nothing; answered OK, the new type goes.
    ASSERT_TRUE(types->locate(QStringLiteral("TYPE_ID"), added));
    // Cancel stops at the question and deletes nothing. The OK answer that follows deletes the new
    // type, bringing the count to four.
    presenter.answer(lang::mrCancel);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(types->recordCount(), count + 1);
    presenter.answer(lang::mrOk);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(presenter.count(), 4);
    EXPECT_EQ(types->recordCount(), count);

    // Type changes are committed at once: cancelling the window keeps them.
    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        d.setText(QStringLiteral("Жалоба на АЗС"));
        return int(QDialog::Accepted);
    });
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    w.reject();
    // Even after the window is rejected and the session rolled back, the admin connection still
    // finds the type.
    session().rollback();
    EXPECT_EQ(admin(QStringLiteral(
                  "SELECT count(*) FROM tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'")),
              QStringLiteral("1"));
    // Removes the added type and its translation rows so that other tests start from the same
    // types.
    admin(QStringLiteral("DELETE FROM tev.tev_phrases WHERE type_id = 4 AND id IN (SELECT type_id FROM "
                         "tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'); DELETE FROM "
                         "tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'"));
}

TEST_F(SettingsWindow, ARefusedTypeNameComesBackInTheDialogAndLongEscapedNamesFit)
{
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    TfmSettings& w = open();
    const int count = w.feedbackTypes()->recordCount();
    QStringList shown;
    int round = 0;
    // Greek letters are stored escaped, six characters each: 255 of them fill 1530.
    const QString greek(255, QChar(u'λ'));
    // The first round sets the Greek name and is refused. The second accepts the name the window
    // offers again. The third cancels, which ends the retries.
    runner.answer = answerDialog<TfmEditString>([&](TfmEditString& d) {
        shown << d.text();
        if (++round == 1)
            d.setText(greek);
        return int(round <= 2 ? QDialog::Accepted : QDialog::Rejected);
    });
    {
        RefusedWrite refused(session(), QStringLiteral("tev_type_feedback_msg"), QStringLiteral("true"));
        w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    }
    // The first try was refused, the second came back with the same name, the third was cancelled.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_TRUE(presenter.requests().first().text.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(shown, (QStringList{QString(), greek, greek}));
    EXPECT_EQ(w.feedbackTypes()->recordCount(), count);

    round = 1;
    runner.answer = answerDialog<TfmEditString>([&](TfmEditString& d) {
        d.setText(greek);
        return int(QDialog::Accepted);
    });
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    EXPECT_EQ(presenter.count(), 2);
    ASSERT_EQ(w.feedbackTypes()->recordCount(), count + 1);
    // The stored TYPE_NAME holds the escaped form, 6 × 255 = 1530 characters, and decodes back to
    // the typed name.
    EXPECT_EQ(DecodeUnicodeEscapes(w.feedbackTypes()->asString(QStringLiteral("TYPE_NAME"))), greek);
    EXPECT_EQ(w.feedbackTypes()->asString(QStringLiteral("TYPE_NAME")).size(), 6 * 255);
    // The Greek type is deleted again so the count returns to where it started.
    presenter.answer(lang::mrOk);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(w.feedbackTypes()->recordCount(), count);
}
