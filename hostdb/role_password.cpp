/*
 * Makes and checks role password records. derive draws a random salt and stores a PBKDF2 key with
 * its iteration count, while accepts reads either that form or the single salted SHA-256 form. A
 * process-wide cache of accepted records, keyed by salt and hash, lets a password already checked
 * pass again without repeating the slow derivation.
 */
#include "hostdb/role_password.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace korva::hostdb {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;

// The salt is used as its hex text in UTF-8, not as the raw random bytes; on a library failure the
// key is empty, which sameBytes never matches.
QByteArray pbkdf2(const QString &password, const QString &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    const QByteArray saltBytes = salt.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(saltBytes.constData()),
                          int(saltBytes.size()), iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1) {
        return {};
    }
    return key;
}

QByteArray legacyDigest(const QString &salt, const QString &password)
{
    return QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // An empty first operand never matches, and CRYPTO_memcmp takes the same time wherever the
    // bytes differ.
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// Every new session of the process (the host's and each worker thread's) enables the role,
// and a slow check per session would hold up every thread start: a record once accepted
// is remembered with a fast digest of the password that matched.
class AcceptedRecords {
public:
    bool contains(const RolePassword &record, const QString &password)
    {
        QMutexLocker lock(&mutex_);
        return sameBytes(accepted_.value(key(record)), legacyDigest(record.salt, password));
    }
    void add(const RolePassword &record, const QString &password)
    {
        QMutexLocker lock(&mutex_);
        accepted_.insert(key(record), legacyDigest(record.salt, password));
    }

private:
    // Salt and hash together identify a record, so a new password, which gets a fresh salt, never
    // hits an older entry.
    static QString key(const RolePassword &record) { return record.salt + u'$' + record.hash; }
    QMutex mutex_;
    QHash<QString, QByteArray> accepted_;
};

AcceptedRecords &acceptedRecords()
{
    static AcceptedRecords records;
    return records;
}

}  // namespace

RolePassword RolePassword::derive(const QString &password, int iterations)
{
    std::array<quint32, kSaltBytes / 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    RolePassword record;
    // 16 random bytes become a salt of 32 hex digits.
    record.salt = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random.data()), kSaltBytes).toHex());
    // With the default count the hash reads pbkdf2-sha256$600000$ followed by 64 hex digits, the
    // 32-byte key.
    record.hash = kScheme + u'$' + QString::number(iterations) + u'$'
        + QString::fromLatin1(pbkdf2(password, record.salt, iterations).toHex());
    acceptedRecords().add(record, password);
    return record;
}

bool RolePassword::isLegacy() const
{
    // 64 characters with no '$', the hex form of a 32-byte SHA-256 digest.
    return hash.size() == 2 * 32 && !hash.contains(u'$');
}

bool RolePassword::accepts(const QString &password) const
{
    if (hash.isEmpty())
        return false;
    if (acceptedRecords().contains(*this, password))
        return true;
    bool ok = false;
    if (isLegacy()) {
        ok = sameBytes(QByteArray::fromHex(hash.toLatin1()), legacyDigest(salt, password));
    } else {
        const QStringList parts = hash.split(u'$');
        bool counted = false;
        // A hash with another number of parts, another scheme or an unreadable count leaves
        // iterations at 0 and is refused.
        const int iterations = parts.size() == 3 && parts[0] == kScheme ? parts[1].toInt(&counted) : 0;
        ok = counted && iterations > 0 && sameBytes(QByteArray::fromHex(parts[2].toLatin1()), pbkdf2(password, salt, iterations));
    }
    // Only a successful check is cached, so a wrong password goes through the slow check every
    // time.
    if (ok)
        acceptedRecords().add(*this, password);
    return ok;
}

}  // namespace korva::hostdb
