/*
 * Sends slaughter schedules, carcass weighings and cattle receipts as JSON to the configured
 * integration API, and logs each call through the host's log procedure. Each integrar method finds
 * the production line, returns an empty result if the line does not use the API, and otherwise
 * sets the mode and open contingency period from the line. executar then looks up the resource,
 * builds the JSON, sends it only when on-line, reads the reply, logs it and throws on a failure
 * that carries a message. resolverIntegracao replays one logged call from its identificador and
 * key, always on-line, marking success as Resolvido. The mode, the resolve flag and the period id
 * stay on the instance between calls, and the HTTP client exists only from a resource lookup until
 * the next send.
 */
#include "integration/U_VelquoraAPI.h"

#include "host/database_helpers.h"
#include "integration/api_http_client.h"
#include "platform/core/failure_handler.h"
#include "platform/core/format_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <functional>

namespace korva::integration {

namespace {

// Read timeout in milliseconds (120000 is two minutes), shared by every instance; it is read when
// a client is created, so a change applies from the next resource lookup.
std::atomic<int> readTimeoutMs{120000};

// Each identificador is written to the log and later compared by resolverIntegracao to pick the
// call to replay, so changing a text stops rows logged under the old text from being resent.
const QString kEnviarEscala = QStringLiteral("enviarEscalaAbate (Data Abate)");
const QString kExcluirEscala = QStringLiteral("excluirEscalaAbate (Data Abate)");
const QString kEnviarPesagens = QStringLiteral("enviarPesagensAbate (id_lote_abate)");
const QString kExcluirPesagens = QStringLiteral("excluirPesagensAbate (id_lote_abate)");
const QString kEnviarRecebimento = QStringLiteral("enviarRecebimento (Ordem Compra Gado)");
const QString kExcluirRecebimento = QStringLiteral("excluirRecebimento (Ordem Compra Gado)");

// Key texts as the host's settings render and read them back.
QString dateKey(DayCount date)
{
    return formatDateTime(QStringLiteral("dd/mm/yyyy"), date);
}

QString numberKey(double id)
{
    return formatFloat(id);
}

// Date-times inside the JSON body; a slaughter date at midnight gives a text ending in 00:00:00.
QString jsonDateTime(DayCount value)
{
    return fromDayCount(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Closing first makes the open run again with the new parameter value.
void openWith(db::Query &query, const QString &param, const db::Value &value)
{
    query.close();
    query.param(param).setValue(value);
    query.open();
}

}  // namespace

// One API operation: the resource name looked up in the integration tables, the HTTP method, the
// log identificador and key, and a JSON builder run only once the resource is found.
struct tVelquoraApi::Call {
    QString recurso;
    QByteArray method;
    QString identificador;
    QString chave;
    std::function<JsonValue()> json;
};

int tVelquoraApi::readTimeout()
{
    return readTimeoutMs;
}

void tVelquoraApi::setReadTimeout(int milliseconds)
{
    readTimeoutMs = milliseconds;
}

// Loads host, port and credentials at construction; FResolve starts false so ordinary calls log
// success as Executada.
tVelquoraApi::tVelquoraApi(const QString &dataBase)
    : FDataBase(dataBase), QBuscaRecurso(dataBase), dm(std::make_unique<TDMVelquoraAPI>(dataBase))
{
    carregarConfiguracao();
    SQLBuscaRecurso = QStringLiteral(
        "SELECT R.ID_INTEGRACAO_RECURSO , A.ID_INTEGRACAO_API , R.NOME_RECURSO , R.STORED_PROCEDURE "
        "FROM KORVA_MAT.INTEGRACAO_RECURSO R INNER JOIN KORVA_MAT.INTEGRACAO_API A "
        "ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API WHERE Upper(A.NOME) = 'VELQUORAAPI' "
        "AND R.NOME_RECURSO = :NOME_RECURSO");
    FResolve = false;
}

tVelquoraApi::~tVelquoraApi() = default;

void tVelquoraApi::carregarConfiguracao()
{
    db::Query q(FDataBase);
    q.sql().setText(QStringLiteral(
        " SELECT SUBSTR(i.url,1,INSTR(i.url,':',1,2)-1) host ,SUBSTR(i.url,INSTR(i.url,':',1,2)+1,LENGTH(i.url)) porta "
        ",i.usuario ,i.senha FROM korva_mat.integracao_api i WHERE nome = 'VELQUORAAPI' "));
    q.open();
    if (q.isEmpty())
        return;
    FHost = q.field(QStringLiteral("host")).asString();
    // A port is 1 to 65535; anything else (no port, text, a port that does not exist) is
    // the configuration error, rather than a number cut to fit.
    bool isNumber = false;
    const int port = q.field(QStringLiteral("porta")).asString().trimmed().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535)
        throw Failure(QStringLiteral("Porta de comunicação não detectada na url VelquoraAPI\" Por favor verifique"));
    FPorta = quint16(port);
    FUsuario = q.field(QStringLiteral("usuario")).asString();
    FSenha = q.field(QStringLiteral("senha")).asString();
}

// Returns true with the endpoint id, path and a new HTTP client set. If the resource is missing,
// it throws when the API itself is configured and returns false only when no API row exists, and
// executar then skips the call without sending or logging.
bool tVelquoraApi::buscarRecurso(const QString &nome)
{
    QBuscaRecurso.close();
    QBuscaRecurso.sql().setText(SQLBuscaRecurso);
    QBuscaRecurso.param(QStringLiteral("NOME_RECURSO")).setAsString(nome);
    QBuscaRecurso.open();
    if (!QBuscaRecurso.isEmpty()) {
        FServicoIdRecurso = QBuscaRecurso.field(QStringLiteral("ID_INTEGRACAO_RECURSO")).asInteger();
        FServico = QBuscaRecurso.field(QStringLiteral("STORED_PROCEDURE")).asString();
        // Full address: the configured host followed by the resource's path.
        FServicoHost = FHost + FServico;
        criarHttpClient();
        return true;
    }
    FServico.clear();
    db::Query api(FDataBase);
    api.sql().setText(QStringLiteral(" SELECT a.id_integracao_api FROM KORVA_MAT.INTEGRACAO_API A WHERE Upper(A.NOME) = 'VELQUORAAPI'"));
    api.open();
    if (!api.isEmpty())
        throw Failure(QStringLiteral("Recurso ") + nome + QStringLiteral(" não parametrizado na VelquoraAPI! Por forvor verifique"));
    return false;
}

void tVelquoraApi::criarHttpClient()
{
    FHttpClient = std::make_unique<ApiHttpClient>(FHost, FPorta, readTimeoutMs);
    FHttpClient->setCredentials(FUsuario, FSenha);
}

// Any nonzero line mode counts as off-line.
void tVelquoraApi::definirModoOperacao(int modo)
{
    FModoOperacao = modo != 0 ? tModoOperacao::toffline : tModoOperacao::tonline;
}

// Keeps the first column of the line's open-period query as the period id; gravarLog sends 0 when
// it is null.
void tVelquoraApi::carregarContingencia(db::Query &linha)
{
    openWith(dm->Q_VelquoraApi_Contingencia, QStringLiteral("id_linha_producao"),
             db::Value::int32(linha.field(QStringLiteral("id_linha_producao")).asInteger()));
    FidVelquoraAPIContingencia = dm->Q_VelquoraApi_Contingencia.field(0).value();
}

// GET goes without a body. A transport or HTTP error comes back as text, not as an exception,
// starting with "Erro na requisição" and the path; tratarRetorno then treats it as a failed call
// whose message is that text.
QString tVelquoraApi::enviarRequisicao(const JsonValue &json, const QByteArray &method)
{
    const QByteArray body = gerarJson(json).toUtf8();
    const HttpAnswer answer = FHttpClient->send(method, FServicoHost, method == "GET" ? QByteArray() : body);
    FHttpClient.reset();  // each operation uses a fresh client
    if (answer.ok)
        return QString::fromUtf8(answer.body);
    if (answer.httpError)
        return QStringLiteral("Erro na requisição") + FServico + QString::fromUtf8(answer.body);
    return QStringLiteral("Erro na requisição") + FServico + answer.errorText;
}

// Only a JSON object with a "result" member is understood: 1 or "1" succeeds and anything else
// fails. status becomes the message: text as is, numbers and booleans as text, objects and arrays
// as compact JSON. Example: {"result":"0","status":{"erro":"x"}} fails with message {"erro":"x"};
// any other reply fails with the whole reply as its message.
void tVelquoraApi::tratarRetorno(const QString &jsonEnvio, const QString &retorno, TResultado &resultado) const
{
    resultado.jsonEnvio = jsonEnvio;
    resultado.jsonRetorno = retorno;
    bool understood = false;
    if (!retorno.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(retorno.toUtf8());
        if (document.isObject() && document.object().contains(QStringLiteral("result"))) {
            understood = true;
            const QJsonObject object = document.object();
            const QJsonValue result = object.value(QStringLiteral("result"));
            if (!result.isNull()) {
                resultado.result = result.isDouble() ? result.toDouble() == 1 : result.toVariant().toString() == QStringLiteral("1");
                const QJsonValue status = object.value(QStringLiteral("status"));
                if (!status.isNull() && !status.isUndefined()) {
                    if (status.isString())
                        resultado.mensagemRetorno = status.toString();
                    else if (status.isDouble() || status.isBool())
                        resultado.mensagemRetorno = status.toVariant().toString();
                    else {
                        const QJsonDocument nested = status.isObject() ? QJsonDocument(status.toObject())
                                                                       : QJsonDocument(status.toArray());
                        resultado.mensagemRetorno = QString::fromUtf8(nested.toJson(QJsonDocument::Compact));
                    }
                }
            }
        }
    }
    if (!understood) {
        resultado.result = false;
        resultado.mensagemRetorno = retorno;
    }
    // Success is logged as Resolvido during a replay and as Executada otherwise.
    if (resultado.result)
        resultado.situacaoIntegracao = FResolve ? QStringLiteral("Resolvido") : QStringLiteral("Executada");
    else
        resultado.situacaoIntegracao = QStringLiteral("Falha na Execução");
    // Off-line nothing was sent, so the reply is empty and would read as a failure; this overrides
    // it to success with situation Offline, which the contingency window lists for resending.
    if (FModoOperacao == tModoOperacao::toffline) {
        resultado.result = true;
        resultado.situacaoIntegracao = QStringLiteral("Offline");
    }
}

// Every call, sent or not, goes through the log procedure with resolve-pendency 0; without an open
// period the contingency id is sent as 0.
void tVelquoraApi::gravarLog(const QString &chave, const QString &identificador, const TResultado &resultado, int idRecurso)
{
    if (FidVelquoraAPIContingencia.isNull())
        FidVelquoraAPIContingencia = db::Value::int32(0);
    db::Query &q = dm->Q_InsereLog;
    q.param(QStringLiteral("p_id_integracao_recurso")).setAsInteger(idRecurso);
    q.param(QStringLiteral("p_identificador")).setAsString(identificador);
    q.param(QStringLiteral("p_chave")).setAsString(chave);
    q.param(QStringLiteral("p_situacao")).setAsString(resultado.situacaoIntegracao);
    q.param(QStringLiteral("p_jsonenvio")).setAsString(resultado.jsonEnvio);
    q.param(QStringLiteral("p_jsonretorno")).setAsString(resultado.jsonRetorno);
    q.param(QStringLiteral("p_mensagemretorno")).setAsString(resultado.mensagemRetorno);
    q.param(QStringLiteral("p_resolve_pendencia")).setAsInteger(0);
    q.param(QStringLiteral("p_id_velquoraapi_contingencia")).setAsFloat(FidVelquoraAPIContingencia.toDouble());
    q.execSql();
}

// The body sent and the JSON logged are both rendered here, so they are the same text.
QString tVelquoraApi::gerarJson(const JsonValue &json)
{
    return json.readableText();
}

// Turns each row into an object keyed by the lower-case field name, leaving out null fields and
// unsupported types. Example: ID_LOTE 5 with OBS null gives [{"id_lote":5}], and an empty dataset
// gives [].
JsonValue tVelquoraApi::dataSetParaJson(db::Query &query)
{
    JsonValue rows = JsonValue::array();
    for (query.first(); !query.eof(); query.next()) {
        JsonValue row = JsonValue::object();
        for (int c = 0; c < query.fieldCount(); ++c) {
            const db::Field field = query.field(c);
            if (field.isNull())
                continue;
            const QString name = field.fieldName().toLower();
            switch (field.dataType()) {
            case db::FieldType::String:
            case db::FieldType::Memo: row.add(name, JsonValue::string(field.asString())); break;
            case db::FieldType::Float: row.add(name, JsonValue::number(field.asFloat())); break;
            case db::FieldType::Integer: row.add(name, JsonValue::integer(field.asLargeInt())); break;
            case db::FieldType::DateTime: row.add(name, JsonValue::string(jsonDateTime(field.asDateTime()))); break;
            default: break;  // other kinds are not sent
            }
        }
        rows.append(std::move(row));
    }
    return rows;
}

// Order: resource lookup, JSON build, send only when on-line, reply check, log, then throw. A
// failure is logged before it is thrown, and a failure with an empty message is logged but not
// thrown.
void tVelquoraApi::executar(const Call &call, TResultado &resultado)
{
    if (!buscarRecurso(call.recurso))
        return;
    const JsonValue json = call.json();
    QString retorno;
    if (FModoOperacao == tModoOperacao::tonline)
        retorno = enviarRequisicao(json, call.method);
    else
        FHttpClient.reset();  // nothing is sent off-line
    tratarRetorno(gerarJson(json), retorno, resultado);
    gravarLog(call.chave, call.identificador, resultado, FServicoIdRecurso);
    if (!resultado.result && !resultado.mensagemRetorno.isEmpty())
        throw Failure(resultado.mensagemRetorno);
}

// One day's schedule, sent with PUT: the lots and their pens for that slaughter date, keyed in the
// log by the date text. The builder runs inside executar, while data is still in scope.
void tVelquoraApi::enviarEscalaAbate(DayCount data, TResultado &resultado)
{
    executar({QStringLiteral("EscalaAbate"), "PUT", kEnviarEscala, dateKey(data),
              [&] {
                  openWith(dm->q_lote_abate, QStringLiteral("data_abate"), db::Value::dateTime(data));
                  openWith(dm->q_lote_abate_curral, QStringLiteral("data_abate"), db::Value::dateTime(data));
                  return JsonValue::object()
                      .add(QStringLiteral("lote_abate"), dataSetParaJson(dm->q_lote_abate))
                      .add(QStringLiteral("lote_abate_curral"), dataSetParaJson(dm->q_lote_abate_curral));
              }},
             resultado);
}

// Deletion sends only the date, with POST, to the same resource.
void tVelquoraApi::excluirEscalaAbate(DayCount data, TResultado &resultado)
{
    executar({QStringLiteral("EscalaAbate"), "POST", kExcluirEscala, dateKey(data),
              [&] { return JsonValue::object().add(QStringLiteral("data_abate"), JsonValue::string(jsonDateTime(data))); }},
             resultado);
}

// One lot's weighings, under the members cnpj, lote_abate and carcaca_pesagem; all three queries
// take the same lot id.
void tVelquoraApi::enviarPesagensAbate(double idLoteAbate, TResultado &resultado)
{
    executar({QStringLiteral("PesagemAbate"), "PUT", kEnviarPesagens, numberKey(idLoteAbate),
              [&] {
                  const db::Value lote = db::Value::real(idLoteAbate);
                  openWith(dm->q_lote_abate_cnpj, QStringLiteral("id_lote_abate"), lote);
                  openWith(dm->q_carcaca_pesagem_lote, QStringLiteral("id_lote_abate"), lote);
                  openWith(dm->q_carcaca_pesagem, QStringLiteral("id_lote_abate"), lote);
                  return JsonValue::object()
                      .add(QStringLiteral("cnpj"), dataSetParaJson(dm->q_lote_abate_cnpj))
                      .add(QStringLiteral("lote_abate"), dataSetParaJson(dm->q_carcaca_pesagem_lote))
                      .add(QStringLiteral("carcaca_pesagem"), dataSetParaJson(dm->q_carcaca_pesagem));
              }},
             resultado);
}

void tVelquoraApi::excluirPesagensAbate(double idLoteAbate, TResultado &resultado)
{
    executar({QStringLiteral("PesagemAbate"), "POST", kExcluirPesagens, numberKey(idLoteAbate),
              [&] { return JsonValue::object().add(QStringLiteral("id_lote_abate"), JsonValue::number(idLoteAbate)); }},
             resultado);
}

// All seven receipt queries take the same order parameter, and each becomes one JSON member in the
// order listed.
void tVelquoraApi::enviarRecebimento(double idOrdemCompraGado, TResultado &resultado)
{
    executar({QStringLiteral("Recebimento"), "PUT", kEnviarRecebimento, numberKey(idOrdemCompraGado),
              [&] {
                  const db::Value ordem = db::Value::real(idOrdemCompraGado);
                  const QString param = QStringLiteral("ID_ORDEM_COMPRA_GADO");
                  JsonValue json = JsonValue::object();
                  const std::pair<const char *, db::Query *> members[] = {
                      {"cnpj", &dm->Q_recebimento_cnpj},
                      {"recebimento", &dm->q_recebimento_gado},
                      {"recebimento_item", &dm->q_recebimento_gado_item},
                      {"recebimento_curral", &dm->q_recebimento_curral},
                      {"recebimento_pesagens", &dm->q_recebimento_balancao},
                      {"recebimento_npr", &dm->q_recebimento_nota_produtor},
                      {"recebimento_npr_item", &dm->q_recebimento_nota_produtor_item},
                  };
                  for (const auto &[name, query] : members) {
                      openWith(*query, param, ordem);
                      json.add(QString::fromLatin1(name), dataSetParaJson(*query));
                  }
                  return json;
              }},
             resultado);
}

// Sends the order's integration id, not the local id; if it is missing, the builder throws before
// anything is sent or logged.
void tVelquoraApi::excluirRecebimento(double idOrdemCompraGado, TResultado &resultado)
{
    executar({QStringLiteral("Recebimento"), "POST", kExcluirRecebimento, numberKey(idOrdemCompraGado),
              [&] {
                  openWith(dm->Q_OrdemCompraGado, QStringLiteral("ID_ORDEM_COMPRA_GADO"), db::Value::real(idOrdemCompraGado));
                  const db::Value integracao = dm->Q_OrdemCompraGado.isEmpty()
                                                   ? db::Value()
                                                   : dm->Q_OrdemCompraGado.field(QStringLiteral("id_ordem_compra_integracao")).value();
                  // Deleting "order 0" at the API would hit someone else's order.
                  if (integracao.isNull())
                      throw Failure(QStringLiteral("Ordem de Compra Integração não Informada!"));
                  return JsonValue::object().add(QStringLiteral("id_ordem_compra_gado"), JsonValue::number(integracao.toDouble()));
              }},
             resultado);
}

// False when the line does not use the API; otherwise sets the mode from the line and loads its
// open period.
bool tVelquoraApi::prepararLinha(db::Query &linha)
{
    if (!UtilizaIntegracaoApi(linha))
        return false;
    definirModoOperacao(ModoOperacaoIntegracao(linha));
    carregarContingencia(linha);
    return true;
}

// The line is found by the slaughter date; the result stays empty when that line does not use the
// API.
TResultado tVelquoraApi::integrarEscalaAbate(DayCount data_abate, tOperacao operacao)
{
    TResultado resultado;
    openWith(dm->Q_LinhaProducao, QStringLiteral("data_abate"), db::Value::dateTime(data_abate));
    if (!prepararLinha(dm->Q_LinhaProducao))
        return resultado;
    if (operacao == tOperacao::tInsere)
        enviarEscalaAbate(data_abate, resultado);
    else
        excluirEscalaAbate(data_abate, resultado);
    return resultado;
}

TResultado tVelquoraApi::integrarPesagensAbate(double id_lote_abate, DayCount data_abate, tOperacao operacao)
{
    TResultado resultado;
    openWith(dm->Q_LinhaProducao, QStringLiteral("data_abate"), db::Value::dateTime(data_abate));
    if (!prepararLinha(dm->Q_LinhaProducao))
        return resultado;
    if (operacao == tOperacao::tInsere)
        enviarPesagensAbate(id_lote_abate, resultado);
    else
        excluirPesagensAbate(id_lote_abate, resultado);
    return resultado;
}

// The order's line is checked first, so an order without an integration id fails before the mode
// is set or anything is logged. The return of prepararLinha can be ignored because that check has
// already passed.
TResultado tVelquoraApi::integrarRecebimentoGado(double id_ordem_compra_gado, tOperacao operacao)
{
    TResultado resultado;
    db::Query &linha = dm->Q_LinhaProducaoOrdemCompra;
    openWith(linha, QStringLiteral("id_ordem_compra_gado"), db::Value::real(id_ordem_compra_gado));
    if (linha.isEmpty() || !UtilizaIntegracaoApi(linha))
        return resultado;
    if (linha.field(QStringLiteral("id_ordem_compra_integracao")).isNull())
        throw Failure(QStringLiteral("Ordem de Compra Integração não Informada!"));
    prepararLinha(linha);
    if (operacao == tOperacao::tInsere)
        enviarRecebimento(id_ordem_compra_gado, resultado);
    else
        excluirRecebimento(id_ordem_compra_gado, resultado);
    return resultado;
}

// Replays one logged call. It is attached to the log row's period, always sent on-line and logged
// as Resolvido on success; the mode stays on-line after return until the next prepararLinha.
TResultado tVelquoraApi::resolverIntegracao(double id_log)
{
    TResultado resultado;
    db::Query &log = dm->q_log_integracao;
    openWith(log, QStringLiteral("id_integracao_log"), db::Value::real(id_log));
    if (log.isEmpty())
        return resultado;
    FidVelquoraAPIContingencia = log.field(QStringLiteral("id_velquoraapi_contingencia")).value();
    FModoOperacao = tModoOperacao::tonline;
    FResolve = true;
    // Clears FResolve on every way out, including an exception thrown by the replayed call.
    struct ResolveReset {
        bool &flag;
        ~ResolveReset() { flag = false; }
    } reset{FResolve};

    // Rows of another API, or with an identificador that matches none of the six texts, return an
    // empty result without sending anything.
    if (log.field(QStringLiteral("nomeAPI")).asString().toUpper() != QStringLiteral("VELQUORAAPI"))
        return resultado;
    const QString identificador = log.field(QStringLiteral("identificador")).asString();
    const QString chave = log.field(QStringLiteral("chave")).asString();
    // The key is parsed back the way it was logged, as a number for ids and as a date for the
    // schedule; a key that does not parse throws before anything is sent.
    auto numero = [&] {
        double value = 0;
        if (!parseFloat(chave, value))
            throw Failure(QStringLiteral("'%1' não é um número válido").arg(chave));
        return value;
    };
    auto data = [&] {
        const std::optional<DayCount> value = parseDateTime(chave);
        if (!value)
            throw Failure(QStringLiteral("'%1' não é uma data válida").arg(chave));
        return *value;
    };
    if (identificador == kEnviarRecebimento)
        enviarRecebimento(numero(), resultado);
    else if (identificador == kExcluirRecebimento)
        excluirRecebimento(numero(), resultado);
    else if (identificador == kEnviarEscala)
        enviarEscalaAbate(data(), resultado);
    else if (identificador == kExcluirEscala)
        excluirEscalaAbate(data(), resultado);
    else if (identificador == kEnviarPesagens)
        enviarPesagensAbate(numero(), resultado);
    else if (identificador == kExcluirPesagens)
        excluirPesagensAbate(numero(), resultado);
    return resultado;
}

}  // namespace korva::integration
