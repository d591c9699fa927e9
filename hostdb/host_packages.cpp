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

Value firstValue(sqlite3 *db, const QString &sql, const db::BindMap &values = {})
{
    db::ResultSet result;
    db::executeOnHandle(db, sql, values, &result);
    if (result.rows.empty() || result.rows.front().empty())
        return {};
    return result.rows.front().front();
}

QString textArg(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text) : QString();
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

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
        body(ctx, sqlite3_context_db_handle(ctx), argv);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// --- KORVA.PKG_KORVA --------------------------------------------------------------------

void getEmpresa(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    sqlite3_result_int(ctx, HostSession::current().company);
}

void setEmpresa(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
    HostSession::setCompany(sqlite3_value_int(argv[0]));
    sqlite3_result_null(ctx);
}

void setUsuario(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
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
    const HostSession s = HostSession::current();
    resultValue(ctx, firstValue(db,
                                QStringLiteral("select %1 from korva.permissao_programa "
                                               "where upper(usuario) = upper(:usuario) and upper(programa) = upper(:programa)")
                                    .arg(QLatin1String(column)),
                                {{QStringLiteral("USUARIO"), Value(s.user)}, {QStringLiteral("PROGRAMA"), Value(s.program)}}));
}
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
    static const QRegularExpression command(
        QStringLiteral("^\\s*(\\w+)(?:\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]*)\"|(\\S+)))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = command.match(textArg(argv[0]));
    if (!m.hasMatch())
        throw db::Error(QStringLiteral("ORA-00933: SQL command not properly ended"));
    const QString role = m.captured(1).toUpper();
    const bool identified = m.capturedStart(2) >= 0 || m.capturedStart(3) >= 0;
    const QString password = m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3);

    db::ResultSet stored;
    db::executeOnHandle(db, QStringLiteral("select sal, senha_hash from korva.papel where papel = :papel"),
                        db::BindMap{{QStringLiteral("PAPEL"), Value(role)}}, &stored);
    if (stored.rows.empty())
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    const RolePassword record{stored.rows[0][0].toText(), stored.rows[0][1].toText()};
    const bool accepted = record.hash.isEmpty() ? !identified : identified && record.accepts(password);
    if (!accepted)
        throw db::Error(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    if (identified && record.isLegacy())
        upgradeRolePassword(db, role, password);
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
    const Value user = firstValue(db,
                                  QStringLiteral("select mensagem from korva.mensagem_erro "
                                                 "where instr(:texto, padrao) > 0 order by length(padrao) desc, id_mensagem_erro"),
                                  {{QStringLiteral("TEXTO"), Value(technical)}});
    resultText(ctx, user.isNull() ? technical : user.toText());
}

// --- KORVA.PERMISSAO_EMPRESA -----------------------------------------------------------

// 1 when the session's user may work for the company, else 0.
void permissaoEmpresa(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    const Value granted = firstValue(db, QStringLiteral("select count(*) from korva.empresas_permitidas where codigo_empresa = :codigo"),
                                     {{QStringLiteral("CODIGO"), Value(sqlite3_value_double(argv[0]))}});
    sqlite3_result_int(ctx, granted.toInt64() > 0 ? 1 : 0);
}

// --- KORVA_FIS.PKG_CONTA_CONTABIL -------------------------------------------------------

// 1 when some account has this one as its parent (a grouping account), else 0.
void possuiFilhos(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    const Value children = firstValue(db, QStringLiteral("select count(*) from korva_fis.conta_contabil "
                                                         "where codigo_conta_contabil_pai = :codigo"),
                                      {{QStringLiteral("CODIGO"), Value(sqlite3_value_double(argv[0]))}});
    sqlite3_result_int(ctx, children.toInt64() > 0 ? 1 : 0);
}

// --- KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL ----------------------------------------------

void gravaInconsistencia(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **)
{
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

// --- KORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP ---------------------------------------------

// The state of a production order by its last start/stop entry: A (started) and S (resumed)
// keep it "Iniciada", P "Parada", F "Finalizada"; without entries it is "Não iniciada".
void situacaoTabelaPcp(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    const Value ultima = firstValue(db, QStringLiteral("select h.situacao from korva_pcp.historico_horas_tabela_pcp h "
                                                       "where h.id_tabela_pcp = :id order by h.data_hora desc, "
                                                       "h.id_historico_horas_tabela_pcp desc"),
                                    {{QStringLiteral("ID"), Value(sqlite3_value_double(argv[0]))}});
    const QString codigo = ultima.toText();
    if (ultima.isNull())
        resultText(ctx, QStringLiteral("Não iniciada"));
    else if (codigo == QLatin1String("A") || codigo == QLatin1String("S"))
        resultText(ctx, QStringLiteral("Iniciada"));
    else if (codigo == QLatin1String("P"))
        resultText(ctx, QStringLiteral("Parada"));
    else
        resultText(ctx, QStringLiteral("Finalizada"));
}

// --- KORVA_PCP.PKG_LINHA_PRODUCAO ---------------------------------------------------------

// Whether the session's user sees an order on the line in the current shift. The bundled
// database keeps no shift per order: every order is visible (1).
void visualizaOpTurno(sqlite3_context *ctx, sqlite3 *, sqlite3_value **)
{
    sqlite3_result_int(ctx, 1);
}

// --- KORVA_VEN ----------------------------------------------------------------------------

// PESO_BRUTO_PRODUTO(sequencial_produto, peso, pecas, caixas, tara_op): the gross weight of
// `caixas` boxes of the product holding `peso` kg: each box weighs the order's tare when it
// gives one, else the product's packaging and, for plastic packaging, the plastic inside.
void pesoBrutoProduto(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    const double peso = sqlite3_value_double(argv[1]);
    const double caixas = sqlite3_value_double(argv[3]);
    const double taraOrdem = sqlite3_value_double(argv[4]);
    double tara = taraOrdem;
    if (tara <= 0) {
        tara = firstValue(db, QStringLiteral("select nvl(e.peso_embalagem, 0) + case when e.utiliza_embalagem_plastica = 1 "
                                             "then nvl(e.peso_embalagem_plastica, 0) else 0 end "
                                             "from korva_ven.produto p join korva_ven.embalagem e on e.id_embalagem = p.id_embalagem "
                                             "where p.sequencial_produto = :seq"),
                          {{QStringLiteral("SEQ"), Value(sqlite3_value_double(argv[0]))}})
                   .toDouble();
    }
    sqlite3_result_double(ctx, peso + caixas * tara);
}

// --- KORVA.SO_NUMERO: the digits of a text (tax numbers without their punctuation) -------

void soNumero(sqlite3_context *ctx, sqlite3 *, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString digits;
    for (const QChar c : textArg(argv[0]))
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        sqlite3_result_null(ctx);  // Oracle's empty text
    else
        resultText(ctx, digits);
}

// --- KORVA_MAT.PKG_INTEGRACAO_LOG -------------------------------------------------------

// Writes one row of the integration log, stamped with the server's clock. A key that is a
// whole number goes to CHAVE, any other key (a date) to CHAVE_CARACTER. A call logged
// "Resolvido" resolves the earlier pending rows of the same call (resource, identifier and
// key): they take the state "Resolvido", RESOLVE_INTEGRACAO 1 and the id of this row, so
// that they no longer count as pending. The row is written in the caller's transaction.
void inserirLog(sqlite3_context *ctx, sqlite3 *db, sqlite3_value **argv)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^-?\\d{1,15}$"));
    const QString key = textArg(argv[2]).trimmed();
    const bool numericKey = wholeNumber.match(key).hasMatch();
    const QString situacao = textArg(argv[3]);
    auto optionalText = [&](int i) { return sqlite3_value_type(argv[i]) == SQLITE_NULL ? Value() : Value(textArg(argv[i])); };
    const Value id = firstValue(db, QStringLiteral("select korva_mat.sq_integracao_log.nextval from dual"));
    const Value resource = Value(sqlite3_value_int64(argv[0]));
    const Value identifier = optionalText(1);
    const Value numberKey = numericKey ? Value(key.toLongLong()) : Value();
    const Value textKey = numericKey || key.isEmpty() ? Value() : Value(key);
    db::executeOnHandle(db, QStringLiteral(
        "insert into korva_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, "
        "chave, chave_caracter, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao, "
        "id_velquoraapi_contingencia) values (:id, :recurso, to_char(sysdate, 'DD/MM/YYYY HH24:MI:SS'), :identificador, "
        ":chave, :chave_caracter, :situacao, :json_envio, :json_retorno, :mensagem, 0, :contingencia)"),
        db::BindMap{{QStringLiteral("ID"), id},
                    {QStringLiteral("RECURSO"), resource},
                    {QStringLiteral("IDENTIFICADOR"), identifier},
                    {QStringLiteral("CHAVE"), numberKey},
                    {QStringLiteral("CHAVE_CARACTER"), textKey},
                    {QStringLiteral("SITUACAO"), Value(situacao)},
                    {QStringLiteral("JSON_ENVIO"), optionalText(4)},
                    {QStringLiteral("JSON_RETORNO"), optionalText(5)},
                    {QStringLiteral("MENSAGEM"), optionalText(6)},
                    {QStringLiteral("CONTINGENCIA"), sqlite3_value_type(argv[8]) == SQLITE_NULL ? Value() : Value(sqlite3_value_int64(argv[8]))}});
    if (situacao.compare(QStringLiteral("Resolvido"), Qt::CaseInsensitive) == 0) {
        db::executeOnHandle(db, QStringLiteral(
            "update korva_mat.integracao_log set situacao = 'Resolvido', resolve_integracao = 1, id_resolve_integracao = :id "
            "where id_integracao_recurso = :recurso and identificador = :identificador and id_integracao_log <> :id "
            "and (upper(situacao) like '%OFFLINE%' or upper(situacao) like '%FALHA%') and %1")
                .arg(numericKey ? QStringLiteral("chave = :chave") : QStringLiteral("chave_caracter = :chave_caracter")),
            db::BindMap{{QStringLiteral("ID"), id},
                        {QStringLiteral("RECURSO"), resource},
                        {QStringLiteral("IDENTIFICADOR"), identifier},
                        {numericKey ? QStringLiteral("CHAVE") : QStringLiteral("CHAVE_CARACTER"), numericKey ? numberKey : textKey}});
    }
    sqlite3_result_null(ctx);
}

struct PackageFunction {
    const char *name;  // as the translated SQL calls it
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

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
    {"KORVA__PERMISSAO_EMPRESA", 1, call<permissaoEmpresa>, false},
    {"KORVA_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS", 1, call<possuiFilhos>, false},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA", 0, call<gravaInconsistencia>, false},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, call<zeraInconsistencia>, false},
    {"KORVA_VEN__PKG_LAYOUT_EXP__SETAR_DATA_UTILIZACAO", 1, call<setarDataUtilizacao>, false},
    {"KORVA_PCP__PKG_PARAMETRO_BALANCA_ITEM__SETAR_PORTA_SERIAL_BALANCA", 2, call<setarPortaSerialBalanca>, false},
    {"KORVA_PCP__PKG_HISTORICO_HORAS_TABELA_PCP__SITUACAO_TABELA_PCP", 1, call<situacaoTabelaPcp>, false},
    {"KORVA_PCP__PKG_LINHA_PRODUCAO__VISUALIZAOPTURNO", 3, call<visualizaOpTurno>, false},
    {"KORVA_VEN__PESO_BRUTO_PRODUTO", 5, call<pesoBrutoProduto>, false},
    {"KORVA__SO_NUMERO", 1, call<soNumero>, true},
    {"KORVA_MAT__PKG_INTEGRACAO_LOG__INSERIR_LOG", 9, call<inserirLog>, false},
};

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
    for (const PackageFunction &f : packageFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (const int rc = sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            throw db::Error(QStringLiteral("Cannot register %1: %2").arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(handle))), rc);
        }
    }
    runScript(handle, bundledScript(QStringLiteral("session.sql")));
}

void setRolePassword(db::Connection &connection, const QString &role, const QString &password)
{
    if (password.isEmpty())
        throw db::Error(QStringLiteral("A senha do papel %1 não pode ser vazia.").arg(role.toUpper()));
    if (password.contains(u'"')) {
        // Sessions enable the role with IDENTIFIED BY "<password>", and Oracle's quoted
        // names cannot hold a double quote: such a password could never be used.
        throw db::Error(QStringLiteral("A senha do papel %1 não pode conter aspas duplas (\").").arg(role.toUpper()));
    }
    const RolePassword record = RolePassword::derive(password);
    const int changed = connection.execute(
        QStringLiteral("update korva.papel set sal = :sal, senha_hash = :hash where papel = :papel"),
        db::BindMap{{QStringLiteral("SAL"), Value(record.salt)},
                    {QStringLiteral("HASH"), Value(record.hash)},
                    {QStringLiteral("PAPEL"), Value(role.toUpper())}});
    if (changed == 0)
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role.toUpper()));
}

void installHostPackages()
{
    // sqlite3_auto_extension ignores an entry point that is already registered.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(autoExtensionEntry));
}

}  // namespace korva::hostdb
