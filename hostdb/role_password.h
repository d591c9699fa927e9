#pragma once
// The password of an application role as the bundled database keeps it in korva.papel:
// PBKDF2-HMAC-SHA256 over a random salt (column SAL), written in SENHA_HASH as
// "pbkdf2-sha256$<iterations>$<key in hex>". Databases made before this form keep a single
// salted SHA-256 (64 hex digits); it is still accepted, and the check that accepts it
// replaces it with the slow form (see host_packages.cpp).

#include <QString>

namespace korva::hostdb {

class RolePassword {
public:
    /// Iterations of a new record: the count recommended today for PBKDF2-HMAC-SHA256.
    static constexpr int kIterations = 600000;

    QString salt;
    QString hash;

    /// A new record for `password`, with a fresh random salt.
    static RolePassword derive(const QString &password, int iterations = kIterations);

    /// True when `password` is the one this record was made from (in either form). A
    /// record without a hash accepts nothing.
    bool accepts(const QString &password) const;
    /// True for the single salted SHA-256 of older databases.
    bool isLegacy() const;
};

}  // namespace korva::hostdb
