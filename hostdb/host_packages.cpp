/*
 * Re-creates the host's database packages as SQLite scalar functions that the translated SQL calls
 * by flattened names. Each body has the Body shape and is wrapped by call<>, and packageFunctions
 * pairs each name with its argument count and wrapped body. registerHostPackages registers that
 * table on one handle and then runs session.sql, while installHostPackages makes
 * autoExtensionEntry do so for every connection opened afterwards. The session bodies read and
 * write the process-wide HostSession, and SET_ROLE checks a role's password against korva.papel
 * through RolePassword.
 */
#include "hostdb/host_packages.h"

#include "hostdb/host_session.h"
#include "hostdb/role_password.h"
#include "hostdb/sql_script.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace korva::hostdb {

namespace {

using db::Value;

// Runs a query on the raw handle and yields the first column of its first row, or a null Value
// when no row comes back, so callers can treat "nothing found" as SQL NULL.
Value firstValue(sqlite3 *db, const QString &sql, const db::BindMap &values = {})
{
    db::ResultSet result;
    db::executeOnHandle(db, sql, values, &result);
    if (result.rows.empty() || result.rows.front().empty())
        return {};
    return result.rows.front().front();
}

// A SQL NULL argument gives a null text pointer and so a null QString; any other value is read in
// SQLite's text form as UTF-8.
QString textArg(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
// this returns.
void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Integer is tested before number so whole values come back as 64-bit integers rather than
// doubles; anything else is returned as its text.
void resultValue(sqlite3_context *ctx, const Value &v)
{
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (v.isInteger())
        sqlite3_result_int64(ctx, v.toInt64());
    else if (v.isNumber())
        sqlite3_result_double(ctx, v.toDouble());
    else
        resultText(ctx, v.toText());
}

using Body = void (*)(sqlite3_context *, sqlite3 *, sqlite3_value **);

// Every package function runs its body here: a failure becomes the statement's error.
template <Body body>
void call(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    try {
        // The connection is taken from the context, so one registration serves any connection
        // without user data.
        body(ctx, sqlite3_context_db_handle(ctx), argv);
    } catch (const std::exception &e) {
        // A length of -1 lets SQLite read the message up to its terminating NUL; SQLite keeps its
        // own copy, so the exception may go away.
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// --- KORVA.PKG_KORVA --------------------------------------------------------------------

void getEmpresa(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    // Returns the process-wide company, 1 until SET_EMPRESA or HostSession::set changes it.
    sqlite3_result_int(ctx, HostSession::current().company);
}

void setEmpresa(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
    HostSession::setCompany(sqlite3_value_int(argv[0]));
    sqlite3_result_null(ctx);
}

void setUsuario(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
    // HostSession::setUser stores the name in upper case, so after SET_USUARIO('ana') the USER
    // function returns ANA.
    HostSession::setUser(textArg(argv[0]));
    sqlite3_result_null(ctx);
}

void setPrograma(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
    HostSession::setProgram(textArg(argv[0]));
    sqlite3_result_null(ctx);
}

void getPrograma(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    resultText(ctx, HostSession::current().program);
}

// The restriction of the session's user in the session's program; NULL when none is kept.
template <const char *column>
void permission(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **)
{
    // One copy of the session is taken so the user and program in the query belong to the same
    // moment.
    const HostSession s = HostSession::current();
    // The column is spliced into the text because a bind cannot name a column; in this file it
    // comes only from the three constants below. User and program match case-insensitively, and
    // with no row the result is NULL.
    resultValue(ctx, firstValue(db,
                                QStringLiteral("select %1 from korva.permissao_programa "
                                               "where upper(usuario) = upper(:usuario) and upper(programa) = upper(:programa)")
                                    .arg(QLatin1String(column)),
                                {{QStringLiteral("USUARIO"), Value(s.user)}, {QStringLiteral("PROGRAMA"), Value(s.program)}}));
}
// A non-type template argument must point to an object with static storage, hence these named
// arrays rather than string literals.
constexpr char noInsert[] = "no_insert";
constexpr char noUpdate[] = "no_update";
constexpr char noDelete[] = "no_delete";

void userFunction(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    resultText(ctx, HostSession::current().user);
}

// --- DBMS_SESSION.SET_ROLE: "ROLE [IDENTIFIED BY password]", as Oracle's SET ROLE takes it ---

// A record of the older form is replaced by the slow one once its password is known to be
// right. Only an improvement: when the row cannot be written now (another session holds
// the database), the old record keeps working and the next check tries again.
void upgradeRolePassword(sqlite3 *db, const QString &role, const QString &password)
{
    // derive also remembers the new record as accepted, so the next SET_ROLE with this password
    // skips the slow check.
    const RolePassword record = RolePassword::derive(password);
    try {
        db::executeOnHandle(db, QStringLiteral("update korva.papel set sal = :sal, senha_hash = :hash where papel = :papel"),
                            db::BindMap{{QStringLiteral("SAL"), Value(record.salt)},
                                        {QStringLiteral("HASH"), Value(record.hash)},
                                        {QStringLiteral("PAPEL"), Value(role)}});
    } catch (const db::Error &) {
    }
}

void setRole(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    // Compiled once; it takes a role word and an optional password, quoted (spaces allowed) or
    // bare. For KORVA_USER identified by "a b", group 1 is KORVA_USER and group 2 is a b; for
    // KORVA_USER identified by secret, group 3 is secret.
    static const QRegularExpression command(
        QStringLiteral("^\\s*(\\w+)(?:\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]*)\"|(\\S+)))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = command.match(textArg(argv[0]));
    if (!m.hasMatch())
        throw db::Error(QStringLiteral("ORA-00933: SQL command not properly ended"));
    const QString role = m.captured(1).toUpper();
    // capturedStart is -1 for a group that did not take part, which tells an absent password apart
    // from an empty quoted one.
    const bool identified = m.capturedStart(2) >= 0 || m.capturedStart(3) >= 0;
    const QString password = m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3);

    db::ResultSet stored;
    db::executeOnHandle(db, QStringLiteral("select sal, senha_hash from korva.papel where papel = :papel"),
                        db::BindMap{{QStringLiteral("PAPEL"), Value(role)}}, &stored);
    if (stored.rows.empty())
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    const RolePassword record{stored.rows[0][0].toText(), stored.rows[0][1].toText()};
    // A role stored without a hash is enabled only without IDENTIFIED BY; a role with a hash needs
    // IDENTIFIED BY and the matching password, so a bare SET_ROLE fails once a password is set.
    const bool accepted = record.hash.isEmpty() ? !identified : identified && record.accepts(password);
    if (!accepted)
        throw db::Error(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    // Only a password just proven right reaches the upgrade, so the stored record is replaced only
    // from a correct one.
    if (identified && record.isLegacy())
        upgradeRolePassword(db, role, password);
    // The role is recorded only after every check passed; a failure above leaves the previous role
    // in place.
    HostSession::setRole(role);
    sqlite3_result_null(ctx);
}

// --- KORVA.SET_NLS_PARAMETERS: SQLite has no national-language settings to set ----------

void setNlsParameters(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    HostSession::markNlsParametersSet();
    sqlite3_result_null(ctx);
}

// --- KORVA.PKG_ERRO ---------------------------------------------------------------------

void mensagemErro(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    const QString technical = textArg(argv[0]);
    // Of all messages whose pattern occurs in the technical text, the longest pattern wins and
    // ties go to the lowest id: with patterns "ORA-00001" and "ORA-00001: unique", a text holding
    // both picks the second.
    const Value user = firstValue(db,
                                  QStringLiteral("select mensagem from korva.mensagem_erro "
                                                 "where instr(:texto, padrao) > 0 order by length(padrao) desc, id_mensagem_erro"),
                                  {{QStringLiteral("TEXTO"), Value(technical)}});
    resultText(ctx, user.isNull() ? technical : user.toText());
}

// --- KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL ----------------------------------------------

void gravaInconsistencia(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **)
{
    // Copies every pending row into the permanent table with a new id from the sequence each; the
    // pending rows stay until ZERA_INCONSISTENCIA removes them.
    db::executeOnHandle(db, QStringLiteral(
        "insert into korva_fis.inconsistencia_contabilizacao "
        "(id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro) "
        "select korva_fis.sq_inconsistencia_contabilizacao.nextval, codigo_empresa, data, chave, especie, "
        "documento, descricao_erro from korva_fis.inconsistencia_pendente"));
    sqlite3_result_null(ctx);
}

void zeraInconsistencia(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **)
{
    db::executeOnHandle(db, QStringLiteral("delete korva_fis.inconsistencia_pendente"));
    sqlite3_result_null(ctx);
}

// --- KORVA_VEN.PKG_LAYOUT_EXP -----------------------------------------------------------

void setarDataUtilizacao(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    // The id is read as a double so a numeric argument of any form reaches the bind, as Oracle's
    // NUMBER would.
    db::executeOnHandle(db, QStringLiteral("update korva_ven.layout_exp set data_utilizacao = sysdate "
                                           "where id_layout_exp = :id"),
                        db::BindMap{{QStringLiteral("ID"), Value(sqlite3_value_double(argv[0]))}});
    sqlite3_result_null(ctx);
}

// --- KORVA_PCP.PKG_PARAMETRO_BALANCA_ITEM -----------------------------------------------

// The port on which a station's scale item was found.
void setarPortaSerialBalanca(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    db::executeOnHandle(db, QStringLiteral("update korva_pcp.parametro_balanca_item set porta = :porta "
                                           "where id_parametro_balanca_item = :id"),
                        db::BindMap{{QStringLiteral("ID"), Value(sqlite3_value_double(argv[0]))},
                                    {QStringLiteral("PORTA"), Value(textArg(argv[1]))}});
    sqlite3_result_null(ctx);
}

struct PackageFunction {
    const char *name;  // as the translated SQL calls it
    // SQLite keys a function by name and argument count, so a call with another number of
    // arguments finds no function.
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    // Deterministic lets SQLite factor repeated calls out of a query; no entry sets it, since each
    // body reads the session or writes data.
    bool deterministic;
};

// Each name flattens the Oracle path by turning every dot into a double underscore:
// KORVA.PKG_KORVA.GET_EMPRESA becomes KORVA__PKG_KORVA__GET_EMPRESA.
const PackageFunction packageFunctions[] = {
    {"USER", 0, call<userFunction>, false},
    {"DBMS_SESSION__SET_ROLE", 1, call<setRole>, false},
    {"KORVA__PKG_KORVA__GET_EMPRESA", 0, call<getEmpresa>, false},
    {"KORVA__PKG_KORVA__SET_EMPRESA", 1, call<setEmpresa>, false},
    {"KORVA__PKG_KORVA__SET_USUARIO", 1, call<setUsuario>, false},
    {"KORVA__PKG_KORVA__SET_PROGRAMA", 1, call<setPrograma>, false},
    {"KORVA__PKG_KORVA__GET_PROGRAMA", 0, call<getPrograma>, false},
    {"KORVA__PKG_KORVA__GET_NO_INSERT", 0, call<permission<noInsert>>, false},
    {"KORVA__PKG_KORVA__GET_NO_UPDATE", 0, call<permission<noUpdate>>, false},
    {"KORVA__PKG_KORVA__GET_NO_DELETE", 0, call<permission<noDelete>>, false},
    {"KORVA__SET_NLS_PARAMETERS", 0, call<setNlsParameters>, false},
    {"KORVA__PKG_ERRO__MENSAGEM_ERRO", 1, call<mensagemErro>, false},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA", 0, call<gravaInconsistencia>, false},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, call<zeraInconsistencia>, false},
    {"KORVA_VEN__PKG_LAYOUT_EXP__SETAR_DATA_UTILIZACAO", 1, call<setarDataUtilizacao>, false},
    {"KORVA_PCP__PKG_PARAMETRO_BALANCA_ITEM__SETAR_PORTA_SERIAL_BALANCA", 2, call<setarPortaSerialBalanca>, false},
};

// An auto-extension entry point: its error text must come from sqlite3_mprintf so SQLite can free
// it, and a non-OK return makes the open fail.
int autoExtensionEntry(sqlite3 *handle, const char **errorMessage, const void *)
{
    try {
        // The session tables are made while the connection is being opened, before its
        // owner can set a busy timeout: another connection of the process that holds the
        // file for a moment must make this one wait, not fail.
        sqlite3_busy_timeout(handle, 5000);
        registerHostPackages(handle);
        return SQLITE_OK;
    } catch (const std::exception &e) {
        *errorMessage = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

}  // namespace

void registerHostPackages(sqlite3 *handle)
{
    // The first failed registration throws at once, leaving earlier functions registered and the
    // session script unrun.
    for (const PackageFunction &f : packageFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (const int rc = sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            throw db::Error(QStringLiteral("Cannot register %1: %2").arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(handle))), rc);
        }
    }
    // The script runs after the functions exist, so its SQL may call them.
    runScript(handle, bundledScript(QStringLiteral("session.sql")));
}

void setRolePassword(db::Connection &connection, const QString &role, const QString &password)
{
    // Both checks come before derive, so no slow hash is computed for a password that would be
    // refused.
    if (password.isEmpty())
        throw db::Error(QStringLiteral("A senha do papel %1 não pode ser vazia.").arg(role.toUpper()));
    if (password.contains(u'"')) {
        // Sessions enable the role with IDENTIFIED BY "<password>", and Oracle's quoted
        // names cannot hold a double quote: such a password could never be used.
        throw db::Error(QStringLiteral("A senha do papel %1 não pode conter aspas duplas (\").").arg(role.toUpper()));
    }
    const RolePassword record = RolePassword::derive(password);
    // The role is matched in upper case, as setRole looks it up after upper-casing the command's
    // role.
    const int changed = connection.execute(
        QStringLiteral("update korva.papel set sal = :sal, senha_hash = :hash where papel = :papel"),
        db::BindMap{{QStringLiteral("SAL"), Value(record.salt)},
                    {QStringLiteral("HASH"), Value(record.hash)},
                    {QStringLiteral("PAPEL"), Value(role.toUpper())}});
    if (changed == 0)
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role.toUpper()));
}

// The entry applies only to connections opened after this call, so it must run before the first
// database is opened.
void installHostPackages()
{
    // sqlite3_auto_extension ignores an entry point that is already registered.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(autoExtensionEntry));
}

}  // namespace korva::hostdb
