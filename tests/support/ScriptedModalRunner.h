#pragma once

#include "ModalRunner.h"
#include "TTranslator.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Answers every modal dialog of the console instead of a person, through the one modal seam, and
// records which dialogs ran. Installed for its own lifetime.
class ScriptedModalRunner : public framework::ModalRunner
{
public:
    ScriptedModalRunner() : mPrevious(framework::setModalRunner(this)) {}
    ~ScriptedModalRunner() override { framework::setModalRunner(mPrevious); }
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    int exec(QDialog& dialog) override
    {
        dialogs << QString::fromLatin1(dialog.metaObject()->className());
        titles << dialog.windowTitle();
        shotIfAsked(dialog);
        return answer ? answer(dialog) : int(QDialog::Rejected);
    }

    std::function<int(QDialog&)> answer;
    QStringList dialogs;
    QStringList titles;

private:
    // TEV_WINDOW_SHOTS=DIR keeps a picture of the first showing of each dialog in each language, so
    // that a window's look can be compared before and after a change to it.
    static void shotIfAsked(QDialog& dialog)
    {
        const QString dir = qEnvironmentVariable("TEV_WINDOW_SHOTS");
        if (dir.isEmpty())
            return;
        const QString file = QFileInfo(lang::TTranslator::instance().languageFile()).completeBaseName();
        const QString path =
            QDir(dir).filePath(QStringLiteral("%1-%2.png")
                                   .arg(QString::fromLatin1(dialog.metaObject()->className()),
                                        file.isEmpty() ? QStringLiteral("default") : file));
        if (QFileInfo::exists(path))
            return;
        QDir().mkpath(dir);
        const bool wasVisible = dialog.isVisible();
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(path);
        if (!wasVisible)
            dialog.hide();
    }

    framework::ModalRunner* mPrevious;
};

// A typed answer for one dialog class; any other dialog fails the test.
template <class D> std::function<int(QDialog&)> answerDialog(std::function<int(D&)> fill)
{
    return [fill](QDialog& dialog) {
        D* d = dynamic_cast<D*>(&dialog);
        if (!d) {
            ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        }
        return fill(*d);
    };
}
