/*
 * Runs one invitation send without a window. start first counts one outcome per address or empty
 * field. It logs failures for empty and invalid addresses and for letters whose builder throws,
 * then hands the rest to one gateway. The gateway's reports update the counters. mRunning counts
 * letters still out at the gateway, and mStarting holds checkEnd off until start has queued
 * everything. Only then are the summary and finished emitted.
 */
#include "TInvitationRun.h"

#include "Catalogue.h"
#include "InvitationText.h"
#include "TSmtpGateway.h"

#include <memory>
#include <vector>

TInvitationRun::TInvitationRun(QObject* parent) : QObject(parent) {}

// Gateways are children, so ~QObject destroys them after this body, and their destructors abort
// and report. Disconnecting them first keeps those reports away from a run that is half destroyed.
TInvitationRun::~TInvitationRun()
{
    // Outcomes of gateways aborted now must not reach anyone.
    blockSignals(true);
    const auto gateways = findChildren<TSmtpGateway*>();
    for (TSmtpGateway* g : gateways)
        g->disconnect(this);
}

// A failure found before sending counts as failed at once. progress reports it through doneCount
// like any gateway outcome.
void TInvitationRun::failBeforeSending(const QString& line)
{
    emit log(line);
    ++mFailed;
    emit progress(doneCount(), mTotal);
}

void TInvitationRun::start(const QList<Client>& clients, const Settings& settings,
                           const LetterBuilder& buildLetter)
{
    mRunning = mSent = mFailed = mNotSent = mTotal = 0;
    mStopping = false;
    // While this is set, isRunning is true and checkEnd returns early, even though mRunning is
    // still 0.
    mStarting = true;
    emit log(lang::tr(u"vrstrStartSendingLog"));
    for (const Client& client : clients)
        mTotal += client.email.trimmed().isEmpty() ? 1 : int(SplitAddresses(client.email).size());
    emit progress(0, mTotal);

    std::vector<std::unique_ptr<TInvitation>> letters;
    for (int i = 0; i < clients.size(); ++i) {
        const Client& client = clients[i];
        if (client.email.trimmed().isEmpty()) {
            // The recipient is left empty because there is no address to name.
            failBeforeSending(TInvitation::errorLine(QString(), client.label, lang::tr(u"vrstrSenderEmpty")));
            continue;
        }
        for (const QString& address : SplitAddresses(client.email)) {
            if (!IsValidAddress(address)) {
                failBeforeSending(
                    TInvitation::errorLine(address, client.label, lang::tr(u"vrstrInvalidEmail")));
                continue;
            }
            auto letter = std::make_unique<TInvitation>();
            letter->ClientId = client.clientId;
            letter->ClientLabel = client.label;
            letter->Recipient = address;
            // Both the address and the display name of From get the same trimmed sender.
            letter->Sender = letter->SenderName = settings.sender.trimmed();
            letter->Subject = settings.subject;
            // A letter that cannot be built (a password the portal does not generate, a lost
            // connection) fails alone; the others still go.
            QString error;
            try {
                // The builder gets the client's index i, not the letter's. A client with several
                // valid addresses has the builder called once per address, and each call fills
                // that letter's own Passwords list.
                letter->Body = QStringList{buildLetter(i, &letter->Passwords)};
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            } catch (...) {
                error = QStringLiteral("?");
            }
            // error is still null unless one of the catch blocks ran.
            if (!error.isNull()) {
                failBeforeSending(TInvitation::errorLine(address, client.label,
                                                         lang::tr(u"tevstrLetterNotBuilt").arg(error)));
                continue;
            }
            letters.push_back(std::move(letter));
        }
    }

    // With no letter left to send no gateway is made, and the checkEnd below ends the run at once.
    if (!letters.empty()) {
        auto* gateway = new TSmtpGateway(this);
        mGateway = gateway;
        connect(gateway, &TSmtpGateway::OnLog, this, &TInvitationRun::log);
        connect(gateway, &TSmtpGateway::OnLetterSent, this, &TInvitationRun::onLetterSent);
        connect(gateway, &TSmtpGateway::OnLetterError, this, &TInvitationRun::onLetterError);
        connect(gateway, &TSmtpGateway::OnLetterNotSent, this, &TInvitationRun::onLetterNotSent);
        gateway->Host = settings.host.trimmed();
        gateway->Port = settings.port.trimmed();
        gateway->UserName = settings.userName.trimmed();
        gateway->Password = settings.password.trimmed();
        gateway->AuthType = settings.authRequired ? TSmtpGateway::AuthLogin : TSmtpGateway::AuthNone;
        gateway->UseTls = settings.useTls;
        gateway->RequireStartTls = settings.requireStartTls;
        gateway->VerifyCertificate = settings.verifyCertificate;
        gateway->CaFile = settings.caFile.trimmed();
        gateway->Debug = settings.debug;
        gateway->ConnectTimeout = settings.connectTimeout;
        gateway->ResponseTimeout = settings.responseTimeout;
        // The gateway deletes itself after Finished. mGateway is a QPointer, so it becomes null
        // then, and stop() no longer reaches it.
        gateway->FreeOnTerminate = true;
        // Set before Start, because each gateway report lowers it by one.
        mRunning = int(letters.size());
        // AddLetter takes ownership of the letter. The vector keeps only the moved-from pointers.
        for (auto& letter : letters)
            gateway->AddLetter(std::move(letter));
        gateway->Start();
    }
    mStarting = false;
    // This ends the run here when nothing was queued. Otherwise the last gateway report ends it.
    checkEnd();
}

void TInvitationRun::stop()
{
    // Stopping happens only once and only while running. When every letter failed before sending,
    // or the gateway is already gone, there is nothing to tell.
    if (!isRunning() || mStopping)
        return;
    mStopping = true;
    if (mGateway)
        mGateway->Stop();
}

void TInvitationRun::onLetterSent(TLetter* letter)
{
    // letter may be another TLetter or null. Only an invitation is passed on for its passwords,
    // but the sent count rises either way.
    if (auto* invitation = dynamic_cast<TInvitation*>(letter))
        emit letterSent(invitation);
    ++mSent;
    --mRunning;
    emit progress(doneCount(), mTotal);
    checkEnd();
}

// The letter is not used because the gateway may pass nullptr when a connection failed.
void TInvitationRun::onLetterError(TLetter*)
{
    ++mFailed;
    --mRunning;
    emit progress(doneCount(), mTotal);
    checkEnd();
}

void TInvitationRun::onLetterNotSent(TLetter*)
{
    ++mNotSent;
    --mRunning;
    emit progress(doneCount(), mTotal);
    checkEnd();
}

void TInvitationRun::checkEnd()
{
    if (mStarting || mRunning > 0)
        return;
    // The not-sent count is added to the line only after a stop or when some letter was not sent.
    QString summary = lang::format(lang::tr(u"vrstrSendingFinishedLog"), {mSent, mFailed});
    if (mStopping || mNotSent > 0)
        summary += lang::tr(u"tevstrNotSentCount").arg(mNotSent);
    emit log(summary);
    emit finished(mSent, mFailed);
}
