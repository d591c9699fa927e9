#pragma once
// Accounts and accounting histories of a production line. An account is stored by its
// internal code (CODIGO_CONTA_CONTABIL) but typed and shown by its number (CONTA); a line
// may use the accounts of its own company and of the head company it is a branch of. A
// history is stored by ID_HISTORICO and typed by CODIGO_HISTORICO.

#include "platform/db/value.h"

#include <QString>
#include <optional>

namespace korva {

struct FoundAccount {
    db::Value code;         // CODIGO_CONTA_CONTABIL, or ID_HISTORICO for a history
    db::Value number;       // CONTA, or CODIGO_HISTORICO
    db::Value description;
};

class AccountRule {
public:
    /// The lookup's closing clause: accounts of the company or of its head company.
    static QString companyClause(const db::Value &company);
    /// The lookup query of the accounts (active ones) followed by the company clause;
    /// `lastLevelOnly` keeps out grouping accounts.
    static QString lookupSql(const db::Value &company, bool lastLevelOnly);
    /// The active account of that number of the company or its head company; with
    /// `lastLevelOnly` a grouping account is not found.
    static std::optional<FoundAccount> findAccount(const db::Value &number, const db::Value &company, bool lastLevelOnly);
    /// The account number of a stored account code (Null when there is none).
    static db::Value accountNumber(const db::Value &code);

    /// The lookup query of the histories.
    static QString historyLookupSql();
    /// The history of that code.
    static std::optional<FoundAccount> findHistory(const db::Value &code);
    /// The code of a stored history id.
    static db::Value historyCode(const db::Value &id);
};

}  // namespace korva
