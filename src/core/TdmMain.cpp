/*
 * Manages the console's single database session, its settings file and the state the sign-in
 * leaves behind. The constructor creates the session and shared queries, installs the session
 * hooks, then reads the language and active scheme from the settings file and picks the sign-in
 * dialog class. Connect re-reads the scheme, rebinds the sign-in components and opens the session.
 * The hooks refuse the scheme owner, replace error texts and save the connection details after
 * each successful connection. The destructor writes the language back once and releases the file.
 */
#include "TdmMain.h"

#include "AppFolder.h"
#include "Catalogue.h"
#include "DbHelpers.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "OraError.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "TTranslator.h"
#include "TfmNormalConnect.h"
#include "TfmRegionConnect.h"

#include <QtGlobal>

// The session is created with this object as parent, which ofSession relies on. The hooks are
// installed before DataModuleCreate so that they are in place before any connection attempt.
TdmMain::TdmMain(QObject* parent)
    : QObject(parent), mSession(new db::Session(this)), mQueries(new SharedQueries(this))
{
    installSessionHooks();
    DataModuleCreate();
}

TdmMain::~TdmMain()
{
    DataModuleDestroy();
}

void TdmMain::RegisterConnectDialogs()
{
    // The factories are keyed by the same class names that DataModuleCreate passes to
    // setConnectDialogClass.
    db::Session::registerConnectDialog(QString::fromLatin1(kNormalConnect),
                                       [] { return std::make_unique<TfmNormalConnect>(); });
    db::Session::registerConnectDialog(QString::fromLatin1(kRegionConnect),
                                       [] { return std::make_unique<TfmRegionConnect>(); });
}

TdmMain* TdmMain::ofSession(const db::Session& session)
{
    // qobject_cast returns null when the session's parent is not a TdmMain.
    return qobject_cast<TdmMain*>(session.parent());
}

void TdmMain::DataModuleCreate()
{
    mManagerId = -1;
    mRegisterMode = false;
    mDestroyed = false;
    mIni = std::make_unique<lang::IniFile>(
        lang::applicationFile(QString::fromLatin1(ConnectionSettings::kFileName)));

    ConnectionSettings ini = settings();
    // A missing language section is written with the default. If writing fails, the error is shown
    // and startup carries on, reading the language id anyway.
    if (!ini.hasLanguageSection()) {
        try {
            ini.setLanguageId(ConnectionSettings::kDefaultLanguageId);
        } catch (const lang::IniError& e) {
            ReportIniError(e);
        }
    }
    mLanguageId = ini.languageId();

    lang::TTranslator& translator = lang::TTranslator::instance();
    translator.FindLanguages(QString::fromLatin1(kLanguageFilePrefix));
    translator.SetLanguage(mLanguageId);

    // GetActiveScheme may write the default scheme into the file when none is flagged.
    mActiveScheme = GetActiveScheme();
    mSession->setConnectDialogClass(
        QString::fromLatin1(ini.separateManage() ? kRegionConnect : kNormalConnect));
    BindSignInComponents();
}

void TdmMain::BindSignInComponents()
{
    SharedQueries& q = *mQueries;
    // Closing first means the next open uses the current session and scheme.
    q.oqManager->close();
    q.oqManager->setSession(mSession);
    q.TEV_UTILS->setSession(mSession);
    fSetShemaForComponent(q.oqManager, mActiveScheme);
    fSetShemaForComponent(q.TEV_UTILS, mActiveScheme);
}

void TdmMain::DataModuleDestroy()
{
    // The guard lets the destructor call this safely after an explicit call. mDestroyed is reset
    // only by DataModuleCreate.
    if (mDestroyed || !mIni)
        return;
    mDestroyed = true;
    try {
        settings().setLanguageId(mLanguageId);
    } catch (const lang::IniError& e) {
        ReportIniError(e);
    }
    mIni.reset();
}

bool TdmMain::Connect()
{
    try {
        // The scheme is re-read on every attempt so that edits to the file take effect.
        mActiveScheme = GetActiveScheme();
        mSession->disconnect();
        // The scheme prefixes every object of the console's SQL: a name edited into the file by
        // hand that is no identifier is refused before any of it is sent.
        if (!ConnectionSettings::isSchemeName(mActiveScheme)) {
            lang::MessageDlgLang(ConnectionSettings::schemeNameRefusal(mActiveScheme),
                                 lang::MsgDlgType::Error, lang::mbOK);
            return false;
        }
        // After a change of scheme the managers come from the new one.
        BindSignInComponents();
        mConnectCaption = lang::format(lang::tr(u"vrstrConByScheme"), {mActiveScheme});
        const ConnectionSettings ini = settings();
        mSession->setServer(ini.server());
        mSession->setUsername(ini.user());
        mSession->setHomeNumber(ini.home());
        mSession->setConnectPrompt(true);
        mSession->connect();
        // The stored user name is kept in upper case.
        mSignedInUser = mSession->username().toUpper();
        return mSession->connected();
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        qWarning("Sign-in failed: %s", e.what());
    } catch (...) {
        qWarning("Sign-in failed");
    }
    return false;
}

void TdmMain::Disconnect()
{
    mSession->disconnect();
}

QString TdmMain::GetActiveScheme()
{
    // A flagged scheme wins. Otherwise the default is written as active, and it is returned even
    // if that write fails.
    const QString flagged = settings().flaggedScheme();
    if (!flagged.isEmpty())
        return flagged;
    const QString scheme = QString::fromLatin1(ConnectionSettings::kDefaultScheme);
    try {
        SetActiveScheme(scheme);
    } catch (const lang::IniError& e) {
        ReportIniError(e);
    }
    return scheme;
}

void TdmMain::SetActiveScheme(const QString& scheme)
{
    settings().setActiveScheme(scheme);
}

void TdmMain::installSessionHooks()
{
    // The schema owner may not sign in; the name is compared as it will be sent.
    mSession->setBeforeConnectHook([this](db::Session& session) {
        const QString user = session.username().trimmed();
        session.setUsername(user);
        // The check is trimmed and case-blind: user "tev " against scheme TEV is refused.
        if (user.toUpper() == mActiveScheme.trimmed().toUpper()) {
            lang::MessageDlgLang(lang::tr(u"vrstrCannotConnectByOwner"), lang::MsgDlgType::Warning,
                                 lang::mbOK);
            throw db::Abort();
        }
    });
    mSession->setErrorHook([](db::Session&, db::OraError& error) {
        const QString text = ConnectErrorText(error.code());
        // A null text keeps the session's own message.
        if (!text.isNull())
            error.setMessage(text);
    });
    mSession->setConnectionChangeHook([this](db::Session& session, bool connected) {
        // Nothing is saved on disconnect or once the file has been released by DataModuleDestroy.
        if (!connected || !mIni)
            return;
        try {
            ConnectionSettings ini = settings();
            ini.setServer(session.server());
            ini.setUser(session.username());
            ini.setHome(session.homeNumber());
        } catch (const lang::IniError& e) {
            ReportIniError(e);
        }
    });
}

QString TdmMain::ConnectErrorText(int oraCode)
{
    switch (oraCode) {
    case 942:
        return lang::tr(u"rstrUserNotRegister");
    case 1005:
        return lang::tr(u"rstrNotSetPass");
    case 1017:
        return lang::tr(u"rstrIncorrectPassUser");
    case 4043:
        return lang::tr(u"vrstrNoPriveledgesEx");
    case 12154:
        return lang::tr(u"rstrServerNotFound");
    case 3114: // every statement after the connection was lost
    case 12545:
    case 12560:
        return lang::tr(u"rstrNotConnectByLan");
    case 28000:
        return lang::tr(u"rstrUserBlocked");
    default:
        return {};
    }
}

QString TdmMain::SignInErrorText(int oraCode)
{
    // In the sign-in dialogs 4043 gets its own text. Other numbers use ConnectErrorText, and
    // unknown ones get the generic text followed by the number, so 1234 ends in " 1234".
    if (oraCode == 4043)
        return lang::tr(u"rstrPrivilage");
    const QString text = ConnectErrorText(oraCode);
    if (!text.isNull())
        return text;
    return lang::tr(u"vrstrConnectionError") + QLatin1Char(' ') + QString::number(oraCode);
}

void TdmMain::ReportIniError(const lang::IniError& error)
{
    lang::ShowMsgBox(
        nullptr, lang::tr(u"tevstrSettingsNotSaved") + QLatin1Char('\n') + QString::fromUtf8(error.what()),
        1);
}
