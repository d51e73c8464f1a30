// tev-crypt: the console's credential encryption and exchange keys, for setting up the exchange
// services on a computer without the console. Shares TevCrypt.ini of the application folder.

#include "Catalogue.h"
#include "Cp1251.h"
#include "CryptConfig.h"
#include "KeyStore.h"
#include "TEnDeCrypt.h"
#include "ToolSettings.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// Exit statuses: 0 when the work was done, 1 when it failed, 2 for a wrong command line.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The help text, one line a key; nullptr is an empty line.
const char16_t* const kHelp[] = {
    u"tevstrCryptHelp01",
    nullptr,
    u"tevstrCryptHelp02",
    u"tevstrCryptHelp03",
    u"tevstrCryptHelp04",
    u"tevstrCryptHelp05",
    u"tevstrCryptHelp06",
    u"tevstrCryptHelp07",
    u"tevstrCryptHelp08",
    u"tevstrCryptHelp09",
    u"tevstrCryptHelp10",
    u"tevstrCryptHelp11",
    u"tevstrCryptHelp12",
    u"tevstrCryptHelp13",
    u"tevstrCryptHelp14",
    u"tevstrCryptHelp15",
    nullptr,
    u"tevstrCryptHelp16",
    u"tevstrCryptHelp17",
    u"tevstrCryptHelp18",
    u"tevstrCryptHelp19",
    nullptr,
    u"tevstrCryptHelp20",
    u"tevstrCryptHelp21",
    u"tevstrCryptHelp22",
    u"tevstrCryptHelp23",
    u"tevstrCryptHelp24",
    nullptr,
    u"tevstrCryptHelp25",
};

QByteArray helpText()
{
    // Keys are translated in the current language, so applyToolLanguage must have run; a nullptr
    // entry adds a bare newline.
    QString text;
    for (const char16_t* key : kHelp)
        text += (key ? lang::tr(key) : QString()) + QLatin1Char('\n');
    return text.toUtf8();
}

void printError(const QString& text)
{
    // Written as UTF-8 whatever the locale, with the tool's name in front.
    const QByteArray bytes = (QStringLiteral("tev-crypt: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usageError(const QString& text)
{
    // Prints the error and a pointer to --help, and returns kUsage so callers can return it
    // directly.
    printError(text);
    printError(lang::tr(u"tevstrToolTryHelp").arg(QStringLiteral("tev-crypt")));
    return kUsage;
}

bool writeStdout(const QByteArray& bytes)
{
    // True only when every byte was written and the flush succeeded, so a closed pipe or full disk
    // becomes kFailed.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

QByteArray readStdin()
{
    // A failure to open gives the same empty result as empty input.
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

std::optional<QString> fromUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Malformed bytes give nullopt instead of replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The has* flags tell an option given with an empty value, such as --store "", from one not given
// at all.
struct Options
{
    QString command;
    bool base64 = false;
    bool hex = false;
    QString phraseFile;
    bool hasPhraseFile = false;
    QString store;
    bool hasStore = false;
    QStringList operands;
};

// Parses the options a command allows; an error text when something else is there.
QString parse(const QStringList& args, Options* options)
{
    options->command = args.value(0);
    // Each option is accepted only for its own commands: --base64, --hex and --phrase-file only
    // with encrypt and decrypt, --store only with the others, so "keygen --hex" fails as an
    // unknown option.
    const bool cipherCommand =
        options->command == QLatin1String("encrypt") || options->command == QLatin1String("decrypt");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (cipherCommand && arg == QLatin1String("--base64")) {
            options->base64 = true;
        } else if (cipherCommand && arg == QLatin1String("--hex")) {
            options->hex = true;
        } else if (cipherCommand && arg == QLatin1String("--phrase-file")) {
            // The next argument is taken as the value even when it starts with '-'.
            if (++i >= args.size())
                return lang::tr(u"tevstrCryptPhraseFileNeedsName");
            options->phraseFile = args.at(i);
            options->hasPhraseFile = true;
        } else if (!cipherCommand && arg == QLatin1String("--store")) {
            if (++i >= args.size())
                return lang::tr(u"tevstrCryptStoreNeedsFolder");
            options->store = args.at(i);
            options->hasStore = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // Options looking like a phrase or password get their own message rather than the
            // generic one.
            if (arg.startsWith(QLatin1String("--phrase")) || arg.startsWith(QLatin1String("--pass")))
                return lang::tr(u"tevstrCryptPhraseNotOnCommandLine");
            return lang::tr(u"tevstrCryptUnknownOption").arg(arg, options->command);
        } else {
            options->operands << arg;
        }
    }
    return {};
}

// The pass phrase: the first line of the file, or the configured connection pass phrase.
std::optional<QString> passPhrase(const Options& options)
{
    // Without --phrase-file the phrase comes from CryptConfig, unchecked here.
    if (!options.hasPhraseFile)
        return crypto::CryptConfig::connectionPassPhrase();
    QFile file(options.phraseFile);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(lang::tr(u"tevstrCryptPhraseFileUnreadable").arg(options.phraseFile, file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // Only the first line counts, e.g. "secret\r\nmore" leaves "secret".
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0)
        bytes.truncate(lineEnd);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    const std::optional<QString> phrase = fromUtf8(bytes);
    if (!phrase) {
        printError(lang::tr(u"tevstrCryptPhraseFileNotUtf8").arg(options.phraseFile));
        return std::nullopt;
    }
    if (phrase->isEmpty()) {
        printError(lang::tr(u"tevstrCryptPhraseFileEmpty").arg(options.phraseFile));
        return std::nullopt;
    }
    bool lossless = true;
    // The converted text is discarded; only whether the phrase converts without loss is checked.
    lang::toCp1251(*phrase, &lossless);
    if (!lossless) {
        printError(lang::tr(u"tevstrCryptPhraseOutsideCp1251"));
        return std::nullopt;
    }
    return phrase;
}

int encrypt(const Options& options)
{
    const std::optional<QString> phrase = passPhrase(options);
    if (!phrase)
        return kFailed;
    QByteArray input = readStdin();
    // One trailing line end is dropped, e.g. "abc\n" becomes "abc" but "abc\n\n" becomes "abc\n".
    if (input.endsWith('\n'))
        input.chop(input.endsWith("\r\n") ? 2 : 1);
    const std::optional<QString> text = fromUtf8(input);
    if (!text) {
        printError(lang::tr(u"tevstrCryptInputNotUtf8"));
        return kFailed;
    }
    bool lossless = true;
    lang::toCp1251(*text, &lossless);
    if (!lossless) {
        printError(lang::tr(u"tevstrCryptTextOutsideCp1251"));
        return kFailed;
    }
    crypto::TEnDeCrypt crypt;
    crypt.SetPassPhrase(*phrase);
    // TEnDeCrypt reports failure through LastError, not through its result.
    const QString cipher = crypt.EncryptText(*text, options.base64, options.hex);
    if (!crypt.LastError().isEmpty()) {
        printError(crypt.LastError());
        return kFailed;
    }
    QByteArray out = cipher.toLatin1();
    // Only hex output ends with a newline; base64 and raw output are written exactly as returned.
    if (options.hex)
        out += '\n';
    return writeStdout(out) ? kDone : kFailed;
}

int decrypt(const Options& options)
{
    const std::optional<QString> phrase = passPhrase(options);
    if (!phrase)
        return kFailed;
    const QByteArray input = readStdin();
    // Latin-1 maps each input byte to one character; whitespace is trimmed only for the base64 and
    // hex forms, so raw cipher bytes are kept whole.
    QString cipher = QString::fromLatin1(input);
    if (options.base64 || options.hex)
        cipher = cipher.trimmed();
    crypto::TEnDeCrypt crypt;
    crypt.SetPassPhrase(*phrase);
    const QString text = crypt.DecryptText(cipher, options.base64, options.hex);
    if (!crypt.LastError().isEmpty()) {
        printError(lang::tr(u"tevstrCryptDoesNotDecrypt").arg(crypt.LastError()));
        return kFailed;
    }
    // The text gets back a trailing newline, the counterpart of the one encrypt strips.
    return writeStdout(text.toUtf8() + '\n') ? kDone : kFailed;
}

// The key store and the container name of keygen and export; kDone when both are usable.
int checkStore(const QString& folder, const QString& name, bool mustExist)
{
    // Checks go name, then folder, then container; a folder that does not exist yet passes, which
    // keygen relies on.
    if (!crypto::KeyStore::isValidName(name)) {
        printError(lang::tr(u"tevstrCryptBadContainerName").arg(name));
        return kFailed;
    }
    const QFileInfo store(folder);
    if (store.exists() && !store.isDir()) {
        printError(lang::tr(u"tevstrCryptStoreNotFolder").arg(folder));
        return kFailed;
    }
    // A folder needs both read and execute rights to be listed and entered.
    if (store.exists() && !(store.isReadable() && store.isExecutable())) {
        printError(lang::tr(u"tevstrCryptStoreUnreadable").arg(folder));
        return kFailed;
    }
    crypto::TEnDeCrypt crypt(folder);
    const bool exists = crypt.ContainerExists(name);
    // ContainerExists can answer false because of an error, so LastError is checked before exists
    // is trusted.
    if (!crypt.LastError().isEmpty()) {
        printError(lang::tr(u"tevstrCryptContainerUnreadableInStore").arg(name, folder, crypt.LastError()));
        return kFailed;
    }
    // Only export demands the container; keygen passes false.
    if (mustExist && !exists) {
        printError(lang::tr(u"tevstrCryptNoContainer").arg(folder, name));
        return kFailed;
    }
    return kDone;
}

QString storeOf(const Options& options)
{
    // --store wins over the configured key store folder.
    return options.hasStore ? options.store : crypto::CryptConfig::keyStoreFolder();
}

int keygen(const Options& options)
{
    if (options.operands.size() != 1)
        return usageError(lang::tr(u"tevstrCryptKeygenOperands"));
    const QString folder = storeOf(options);
    const QString& name = options.operands.at(0);
    if (const int status = checkStore(folder, name, false); status != kDone)
        return status;
    crypto::TEnDeCrypt crypt(folder);
    // An empty blob means failure; on success the blob itself is not printed, only the done
    // message.
    const QByteArray blob = crypt.GenerateKeyPair(name);
    if (blob.isEmpty()) {
        printError(lang::tr(u"tevstrCryptKeygenFailed").arg(folder, crypt.LastError()));
        return kFailed;
    }
    const QByteArray done =
        (lang::tr(u"tevstrCryptKeygenDone").arg(name, folder) + QLatin1Char('\n')).toUtf8();
    return writeStdout(done) ? kDone : kFailed;
}

int exportKey(const Options& options)
{
    if (options.operands.size() != 2)
        return usageError(lang::tr(u"tevstrCryptExportOperands"));
    const QString folder = storeOf(options);
    const QString& name = options.operands.at(0);
    const QString& target = options.operands.at(1);
    if (const int status = checkStore(folder, name, true); status != kDone)
        return status;
    crypto::TEnDeCrypt crypt(folder);
    if (!crypt.HasExchangeKey(name)) {
        // An empty LastError means the container was read but holds no key pair; otherwise reading
        // it failed.
        printError(crypt.LastError().isEmpty()
                       ? lang::tr(u"tevstrCryptNoKeyPair").arg(name, folder)
                       : lang::tr(u"tevstrCryptContainerUnreadable").arg(name, folder, crypt.LastError()));
        return kFailed;
    }
    const QByteArray blob = crypt.ExportPublicKey(name);
    if (blob.isEmpty()) {
        printError(lang::tr(u"tevstrCryptExportFailed").arg(name, crypt.LastError()));
        return kFailed;
    }
    QSaveFile file(target);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(blob) != blob.size() || !file.commit()) {
        printError(lang::tr(u"tevstrToolCannotWrite").arg(target, file.errorString()));
        return kFailed;
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The language is applied first, so every later message is translated, and --lang is out of
    // args before the command is taken from args[0].
    if (const QString error = applyToolLanguage(args); !error.isEmpty())
        return usageError(error);
    if (args.isEmpty())
        return usageError(lang::tr(u"tevstrCryptNoCommand"));
    // --help anywhere in the arguments wins before the options are parsed, so it works even with a
    // wrong command.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        return writeStdout(helpText()) ? kDone : kFailed;
    }

    Options options;
    if (const QString error = parse(args, &options); !error.isEmpty())
        return usageError(error);
    if (options.command == QLatin1String("encrypt") || options.command == QLatin1String("decrypt")) {
        // encrypt and decrypt read only stdin; the first stray operand is named in the error.
        if (!options.operands.isEmpty())
            return usageError(
                lang::tr(u"tevstrCryptTakesNoArgument").arg(options.command, options.operands.first()));
        return options.command == QLatin1String("encrypt") ? encrypt(options) : decrypt(options);
    }
    if (options.command == QLatin1String("keygen"))
        return keygen(options);
    if (options.command == QLatin1String("export"))
        return exportKey(options);
    return usageError(lang::tr(u"tevstrCryptUnknownCommand").arg(options.command));
}
