/*
 * Checks a host KorvaSession in a fixed order: null, then struct size, then backend, then
 * connection pointer. Each failure throws Failure with its own message. Only a session that passes
 * every check has its raw sqlite3 handle wrapped by db::Connection::bind.
 */
#include "host/session_binding.h"

#include "platform/core/failure_handler.h"

#include <sqlite3.h>

namespace korva {

namespace {

// Used only to name the backend in the refusal message. Unknown codes are shown with their number.
QString backendName(int32_t backend)
{
    switch (backend) {
    case KORVA_BACKEND_SQLITE: return QStringLiteral("SQLite");
    case KORVA_BACKEND_POSTGRESQL: return QStringLiteral("PostgreSQL");
    case KORVA_BACKEND_ODBC: return QStringLiteral("ODBC");
    default: return QStringLiteral("desconhecido (%1)").arg(backend);
    }
}

}  // namespace

std::unique_ptr<db::Connection> connectionForSession(const KorvaSession *session)
{
    if (!session)
        throw Failure(QStringLiteral("Nenhuma sessão de banco de dados foi informada."));
    // The size comes first: a handle of another size is not read any further.
    if (session->size != sizeof(KorvaSession)) {
        throw Failure(QStringLiteral("Sessão de banco de dados inválida: a estrutura tem %1 bytes, esta biblioteca "
                                     "espera %2.")
                          .arg(session->size)
                          .arg(sizeof(KorvaSession)));
    }
    // Only the SQLite backend is accepted; PostgreSQL and ODBC sessions are refused by name.
    if (session->backend != KORVA_BACKEND_SQLITE) {
        throw Failure(QStringLiteral("Sessão de banco de dados do tipo %1: esta biblioteca trabalha com sessões SQLite.")
                          .arg(backendName(session->backend)));
    }
    if (!session->connection)
        throw Failure(QStringLiteral("Sessão de banco de dados sem conexão."));
    // The opaque connection pointer is cast to the SQLite handle type here, so the backend check
    // before it must stay.
    return db::Connection::bind(static_cast<sqlite3 *>(session->connection));
}

}  // namespace korva
