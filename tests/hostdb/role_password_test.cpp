// The role password as the bundled database keeps it, and the role check that reads it.
#include "hostdb/demo_plant.h"
#include "hostdb/host_packages.h"
#include "hostdb/host_session.h"
#include "hostdb/role_password.h"
#include "platform/db/error.h"
#include "../support/temp_database.h"

#include <QCryptographicHash>
#include <gmock/gmock.h>

using namespace korva;
using korva::hostdb::RolePassword;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The form of databases made before the slow hash: SHA-256 of salt and password.
RolePassword legacyRecord(const QString &salt, const QString &password)
{
    // The hash is the hex SHA-256 of salt followed by password in UTF-8, with no algorithm or
    // iteration prefix.
    return {salt, QString::fromLatin1(QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex())};
}

class RoleCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostdb::HostSession::reset();
        plant = hostdb::createDemoPlant(file.path());
    }
    void TearDown() override { hostdb::HostSession::reset(); }

    // Reads the KORVA_USER row's salt and hash as stored, so tests can compare the record before
    // and after a check.
    RolePassword stored()
    {
        const auto r = plant->select(QStringLiteral("select sal, senha_hash from korva.papel where papel = 'KORVA_USER'"));
        return {r.rows.at(0).at(0).toText(), r.rows.at(0).at(1).toText()};
    }
    void store(const RolePassword &record)
    {
        // Writes salt and hash straight into the row without going through setRolePassword, so a
        // record of any format can be planted.
        plant->execute(QStringLiteral("update korva.papel set sal = '%1', senha_hash = '%2' where papel = 'KORVA_USER'")
                           .arg(record.salt, record.hash));
    }
    /// Enables the role as a session does; the failure's text, or "" when it was enabled.
    QString setRole(const QString &password)
    {
        try {
            // The password sits inside double quotes in the role string. This is why a password
            // holding a double quote can't be used by a session.
            plant->execute(QStringLiteral("BEGIN DBMS_SESSION.SET_ROLE('KORVA_USER IDENTIFIED BY \"%1\"'); END;").arg(password));
            return {};
        } catch (const db::Error &e) {
            return e.message();
        }
    }

    test::TempDatabase file;
    std::unique_ptr<db::Connection> plant;
};

}  // namespace

TEST(RolePassword, ANewRecordIsASaltedSlowHashThatAcceptsOnlyItsPassword)
{
    // Two derivations of the same password with 1000 iterations differ, because each one gets its
    // own 32-character salt.
    const RolePassword a = RolePassword::derive(QStringLiteral("Senha do papel"), 1000);
    const RolePassword b = RolePassword::derive(QStringLiteral("Senha do papel"), 1000);
    EXPECT_THAT(a.hash.toStdString(), StartsWith("pbkdf2-sha256$1000$"));
    EXPECT_EQ(a.salt.size(), 32);
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
    EXPECT_FALSE(a.isLegacy());

    // Built from the stored pair alone, so accepts() must read the algorithm and iteration count
    // from the hash text.
    const RolePassword read{a.salt, a.hash};  // as read back from the table
    EXPECT_TRUE(read.accepts(QStringLiteral("Senha do papel")));
    EXPECT_FALSE(read.accepts(QStringLiteral("senha do papel")));
    EXPECT_FALSE(read.accepts(QString()));
    // A damaged record accepts nothing.
    for (const QString &damaged : {QString(), QStringLiteral("pbkdf2-sha256$0$") + a.hash.section(u'$', 2),
                                   QStringLiteral("pbkdf2-sha256$x$") + a.hash.section(u'$', 2),
                                   QStringLiteral("md5$1000$") + a.hash.section(u'$', 2), a.hash.left(40)}) {
        // Each damaged form is refused even with the right password: an empty hash, a zero or
        // non-numeric iteration count, an unknown algorithm, or a truncated hash.
        EXPECT_FALSE((RolePassword{a.salt, damaged}.accepts(QStringLiteral("Senha do papel")))) << damaged.toStdString();
    }
}

TEST_F(RoleCheckTest, ThePasswordIsStoredWithTodaysIterationCount)
{
    // The role name is given in lower case and still updates the KORVA_USER row. The stored hash
    // uses 600000 iterations.
    hostdb::setRolePassword(*plant, QStringLiteral("korva_user"), QStringLiteral("s3gr3d0"));
    EXPECT_THAT(stored().hash.toStdString(), StartsWith("pbkdf2-sha256$600000$"));
    EXPECT_EQ(setRole(QStringLiteral("s3gr3d0")), QString());
    EXPECT_EQ(hostdb::HostSession::current().role, QStringLiteral("KORVA_USER"));
    // Passwords are case-sensitive, and a wrong one fails with ORA-01979.
    EXPECT_THAT(setRole(QStringLiteral("S3GR3D0")).toStdString(), HasSubstr("ORA-01979"));
}

TEST_F(RoleCheckTest, AnOlderDatabasesPasswordStillWorksAndIsReplacedByTheSlowFormOnItsFirstCheck)
{
    const RolePassword old = legacyRecord(QStringLiteral("9f3c2a"), QStringLiteral("antiga"));
    ASSERT_TRUE(old.isLegacy());
    store(old);
    // A failed check leaves the legacy record untouched.
    EXPECT_THAT(setRole(QStringLiteral("errada")).toStdString(), HasSubstr("ORA-01979"));
    EXPECT_EQ(stored().hash, old.hash);  // a wrong password changes nothing

    // A correct check against the legacy record rewrites it in the slow form with a new salt. The
    // same password keeps working after the rewrite.
    EXPECT_EQ(setRole(QStringLiteral("antiga")), QString());
    const RolePassword upgraded = stored();
    EXPECT_THAT(upgraded.hash.toStdString(), StartsWith("pbkdf2-sha256$600000$"));
    EXPECT_NE(upgraded.salt, old.salt);
    EXPECT_EQ(setRole(QStringLiteral("antiga")), QString());
    EXPECT_THAT(setRole(QStringLiteral("errada")).toStdString(), HasSubstr("ORA-01979"));
}

TEST_F(RoleCheckTest, APasswordNoSessionCouldUseIsRefused)
{
    const RolePassword before = stored();
    // A double quote or an empty password is refused before anything is stored, so the record
    // stays as it was.
    for (const QString &password : {QStringLiteral("abc\"def"), QStringLiteral("\""), QString()}) {
        try {
            hostdb::setRolePassword(*plant, QStringLiteral("KORVA_USER"), password);
            ADD_FAILURE() << "accepted: " << password.toStdString();
        } catch (const db::Error &e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr("A senha do papel KORVA_USER não pode"));
        }
    }
    EXPECT_EQ(stored().hash, before.hash);
    // An unknown role name is an error.
    EXPECT_THROW(hostdb::setRolePassword(*plant, QStringLiteral("OUTRO_PAPEL"), QStringLiteral("x")), db::Error);
}
