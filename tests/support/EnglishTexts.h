#pragma once

// The shipped English language file in effect for the life of the object, whatever folder the test
// uses as the application folder; Russian again afterwards.

#include "TTranslator.h"

#include <QFile>
#include <QTemporaryDir>

class EnglishTexts
{
public:
    EnglishTexts()
    {
        const QByteArray saved = qgetenv("TEV_APP_DIR");
        QFile::copy(QStringLiteral(TEV_SOURCE_DIR "/resources/lang/DEDAdize_eng.ini"),
                    mDir.filePath(QStringLiteral("DEDAdize_eng.ini")));
        qputenv("TEV_APP_DIR", QFile::encodeName(mDir.path()));
        lang::TTranslator& t = lang::TTranslator::instance();
        t.FindLanguages(QStringLiteral("DEDAdize"));
        t.SetLanguage(9);
        if (saved.isNull())
            qunsetenv("TEV_APP_DIR");
        else
            qputenv("TEV_APP_DIR", saved);
    }
    ~EnglishTexts() { lang::TTranslator::instance().SetLanguage(25); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    QTemporaryDir mDir;
};
