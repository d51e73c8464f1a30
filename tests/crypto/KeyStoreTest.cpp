#include "CryptTestSupport.h"
#include "TEnDeCrypt.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

using crypto::TEnDeCrypt;
using namespace cryptTest;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The fixed start of a PUBLICKEYBLOB of a 512-bit RSA exchange key with e = 65537.
const QByteArray kBlobHeader = QByteArray::fromHex("0602000000A40000525341310002000001000100");

class KeyStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

    QString store() const { return mDir.filePath(QStringLiteral("store")); }
    QString pem(const QString& name) const
    {
        return store() + QLatin1Char('/') + name + QLatin1String(".pem");
    }
    QString saveBlob(const QByteArray& blob, const char* file)
    {
        const QString path = mDir.filePath(QLatin1String(file));
        writeBytes(path, blob);
        return path;
    }

    QTemporaryDir mDir;
};

} // namespace

TEST_F(KeyStoreTest, GeneratedPairExportsAsMsBlobOfTheStoredKey)
{
    const QString name = QStringLiteral("TEV_WEB_7");
    TEnDeCrypt crypt(store());
    EXPECT_FALSE(crypt.ContainerExists(name));
    const QByteArray blob = crypt.GenerateKeyPair(name);
    EXPECT_EQ(crypt.LastError(), QString());
    ASSERT_EQ(blob.size(), 84);
    EXPECT_EQ(blob.left(kBlobHeader.size()), kBlobHeader);

    // The openssl tool reads the blob and the stored key to the same modulus.
    const QByteArray modulus = pemModulus(pem(name));
    ASSERT_TRUE(modulus.startsWith("Modulus=")) << modulus.toStdString();
    EXPECT_EQ(blobModulus(saveBlob(blob, "generated.blob")), modulus);
    // The blob holds it little-endian after the header.
    QByteArray littleEndian = blob.mid(kBlobHeader.size());
    std::reverse(littleEndian.begin(), littleEndian.end());
    EXPECT_EQ("Modulus=" + littleEndian.toHex().toUpper(), modulus);

    // A PKCS#8 PEM, owner-only in an owner-only folder, nothing else left behind.
    EXPECT_TRUE(readBytes(pem(name)).startsWith("-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_EQ(modeOf(pem(name)), mode_t(0600));
    EXPECT_EQ(modeOf(store()), mode_t(0700));
    EXPECT_EQ(QDir(store()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{name + QLatin1String(".pem")});

    // Exported again by a new object: the same key.
    TEnDeCrypt again(store());
    EXPECT_TRUE(again.ContainerExists(name));
    EXPECT_TRUE(again.HasExchangeKey(name));
    EXPECT_EQ(again.ExportPublicKey(name), blob);
    EXPECT_EQ(again.LastError(), QString());

    // A new generation replaces the pair.
    const QByteArray replaced = again.GenerateKeyPair(name);
    ASSERT_EQ(replaced.size(), 84);
    EXPECT_NE(replaced, blob);
    EXPECT_EQ(blobModulus(saveBlob(replaced, "replaced.blob")), pemModulus(pem(name)));
    EXPECT_EQ(modeOf(pem(name)), mode_t(0600));
}

// A store folder made readable by others before (by hand, or by an older console) is tightened
// before a key goes in.
TEST_F(KeyStoreTest, AnExistingOpenFolderIsTightened)
{
    ASSERT_TRUE(QDir().mkpath(store()));
    ASSERT_EQ(::chmod(QFile::encodeName(store()).constData(), 0755), 0);
    TEnDeCrypt crypt(store());
    ASSERT_EQ(crypt.GenerateKeyPair(QStringLiteral("Open_1")).size(), 84);
    EXPECT_EQ(modeOf(store()), mode_t(0700));
    EXPECT_EQ(modeOf(pem(QStringLiteral("Open_1"))), mode_t(0600));

    ASSERT_EQ(::chmod(QFile::encodeName(store()).constData(), 0750), 0);
    EXPECT_TRUE(crypt.CreateContainer(QStringLiteral("Open_2")));
    EXPECT_EQ(modeOf(store()), mode_t(0700));
}

TEST_F(KeyStoreTest, ContainersWithoutKeys)
{
    TEnDeCrypt crypt(store());
    EXPECT_TRUE(crypt.CreateContainer(QStringLiteral("Empty_1")));
    EXPECT_TRUE(crypt.ContainerExists(QStringLiteral("Empty_1")));
    EXPECT_EQ(modeOf(pem(QStringLiteral("Empty_1"))), mode_t(0600));
    EXPECT_EQ(modeOf(store()), mode_t(0700));
    EXPECT_FALSE(crypt.HasExchangeKey(QStringLiteral("Empty_1")));
    EXPECT_EQ(crypt.LastError(), QString());

    EXPECT_FALSE(crypt.CreateContainer(QStringLiteral("Empty_1")));
    EXPECT_EQ(crypt.LastError(), QStringLiteral("Error CryptAcquireContext: NTE_EXISTS"));

    TEnDeCrypt exporting(store());
    EXPECT_EQ(exporting.ExportPublicKey(QStringLiteral("Empty_1")), QByteArray());
    EXPECT_EQ(exporting.LastError(), QStringLiteral("Error CryptGetUserKey: NTE_NO_KEY"));

    // Asking for the key of a missing container creates it, empty.
    TEnDeCrypt asking(store());
    EXPECT_FALSE(asking.HasExchangeKey(QStringLiteral("TEV_OC_IMPORT")));
    EXPECT_EQ(asking.LastError(), QString());
    EXPECT_TRUE(asking.ContainerExists(QStringLiteral("TEV_OC_IMPORT")));
}

TEST_F(KeyStoreTest, FailuresAreReportedNotRaised)
{
    const QString notAStore = mDir.filePath(QStringLiteral("plain-file"));
    writeBytes(notAStore, "not a folder");
    writeBytes(mDir.filePath(QStringLiteral("outside.pem")), "");
    ASSERT_TRUE(QDir().mkpath(store()));
    writeBytes(pem(QStringLiteral("Damaged")),
               "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");

    struct Row
    {
        const char* name;
        QString folder;
        QString container;
        QString error;
    };
    const Row rows[] = {
        {"name with a path", store(), QStringLiteral("../outside"),
         "Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"},
        {"name with a dot", store(), QStringLiteral("TEV.WEB"),
         "Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"},
        {"cyrillic name", store(), QStringLiteral("Ключ"), "Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"},
        {"empty name", store(), QString(), "Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"},
        {"store is a file", notAStore, QStringLiteral("TEV_WEB_1"), "Error CryptAcquireContext: NTE_FAIL"},
        {"damaged key file", store(), QStringLiteral("Damaged"), "Error CryptGetUserKey: NTE_BAD_KEY"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TEnDeCrypt exporting(row.folder);
        EXPECT_EQ(exporting.ExportPublicKey(row.container), QByteArray());
        EXPECT_EQ(exporting.LastError(), row.error);

        TEnDeCrypt asking(row.folder);
        EXPECT_FALSE(asking.HasExchangeKey(row.container));
        EXPECT_EQ(asking.LastError(), row.error);
    }
    // Neither the damaged key nor anything outside the store was touched.
    EXPECT_EQ(readBytes(notAStore), QByteArray("not a folder"));
    EXPECT_TRUE(readBytes(pem(QStringLiteral("Damaged"))).contains("AAAA"));

    TEnDeCrypt generating(notAStore);
    EXPECT_EQ(generating.GenerateKeyPair(QStringLiteral("TEV_WEB_1")), QByteArray());
    EXPECT_EQ(generating.LastError(), QStringLiteral("Error CryptAcquireContext: NTE_FAIL"));
    TEnDeCrypt badName(store());
    EXPECT_EQ(badName.GenerateKeyPair(QStringLiteral("a/b")), QByteArray());
    EXPECT_EQ(badName.LastError(), QStringLiteral("Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"));
    EXPECT_FALSE(badName.CreateContainer(QStringLiteral("a b")));
    EXPECT_FALSE(badName.ContainerExists(QStringLiteral("a*")));
    EXPECT_EQ(badName.LastError(), QStringLiteral("Error CryptAcquireContext: NTE_BAD_KEYSET_PARAM"));
}
