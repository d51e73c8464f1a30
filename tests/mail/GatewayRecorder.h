#pragma once

#include "SmtpServer.h"
#include "TInvitation.h"
#include "TSmtpGateway.h"
#include "TTranslator.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// The interface language's wording of one of the console's own texts: the Russian default, or the
// English one while the English language file is in effect.
inline QString say(const char* russian, const char* english)
{
    // An empty language file name means the Russian default is in effect, so the Russian text is
    // chosen; any non-empty name gives the English one.
    return QString::fromUtf8(lang::TTranslator::instance().languageFile().isEmpty() ? russian : english);
}

// What the gateways of a test reported, in the order it arrived.
struct GatewayRecorder
{
    struct Outcome
    {
        bool sent = false;
        bool notSent = false;
        // True for every outcome except an error reported with a null letter; that outcome keeps
        // all other fields at their defaults too.
        bool withLetter = false;
        QString recipient;
        int code = 0;
        QString text;
    };
    QStringList log;
    QList<Outcome> outcomes;
    int finished = 0;

    TSmtpGateway* gateway(const QString& port, QObject* parent = nullptr)
    {
        auto* g = new TSmtpGateway(parent);
        g->Host = QStringLiteral("127.0.0.1");
        g->Port = port;
        g->ConnectTimeout = 5000;
        g->ResponseTimeout = 10000;
        QObject::connect(g, &TSmtpGateway::OnLog, [this](const QString& line) { log.append(line); });
        QObject::connect(g, &TSmtpGateway::OnLetterSent, [this](TLetter* l) {
            outcomes.append({true, false, true, l->Recipient, l->ErrorCode, l->ErrorText});
        });
        QObject::connect(g, &TSmtpGateway::OnLetterError, [this](TLetter* l) {
            // A null letter still adds one default outcome, so each error signal adds exactly one
            // entry, whether or not it concerns a letter.
            outcomes.append(l ? Outcome{false, false, true, l->Recipient, l->ErrorCode, l->ErrorText}
                              : Outcome{});
        });
        QObject::connect(g, &TSmtpGateway::OnLetterNotSent, [this](TLetter* l) {
            outcomes.append({false, true, true, l->Recipient, l->ErrorCode, l->ErrorText});
        });
        QObject::connect(g, &TSmtpGateway::Finished, [this] { ++finished; });
        return g;
    }
    bool waitFinished(int count, int ms = 60000)
    {
        // Spins the event loop until at least `count` Finished signals arrived or `ms` passed; it
        // returns false on timeout, which the tests assert on.
        return QTest::qWaitFor([&] { return finished >= count; }, ms);
    }
    QStringList linesWith(const QString& part) const { return log.filter(part); }
};

inline std::unique_ptr<TInvitation> invitation(const QString& recipient, const QString& text,
                                               const QString& label = QStringLiteral("[1, 2,P1] Client"))
{
    auto letter = std::make_unique<TInvitation>();
    letter->ClientId = 7;
    letter->ClientLabel = label;
    letter->Recipient = recipient;
    letter->Sender = letter->SenderName = QStringLiteral("Портал ТЭВ <noreply@portal.test>");
    letter->Subject = QStringLiteral("Приглашение на портал");
    letter->Body = QStringList{text};
    return letter;
}
