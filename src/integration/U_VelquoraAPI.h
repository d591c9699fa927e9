#pragma once
// U_VelquoraAPI: the integration API client. It sends a day's slaughter schedule, a
// slaughter lot's carcass weighings and a purchase order's cattle receipt to the company's
// integration API as JSON (or asks the API to delete them), logs every attempt through the
// host's log procedure, and, while the line is in contingency, only logs what it would
// have sent ("Offline") so that the contingency window can resend it later
// (resolverIntegracao). It runs synchronously on the calling (window) thread.
//
// The API's password is read from KORVA_MAT.INTEGRACAO_API and used only for the basic
// authentication of each request: it is never logged, shown or put into a message.

#include "integration/U_DataModuleVelquoraAPI.h"
#include "integration/json_value.h"
#include "platform/core/date_time.h"
#include "platform/db/value.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace korva::integration {

class ApiHttpClient;

enum class tOperacao { tInsere, tDelete };
enum class tModoOperacao { tonline, toffline };

/// The outcome of one operation.
struct TResultado {
    bool result = false;          // accepted by the API, or only logged off-line
    QString jsonEnvio;            // the JSON built
    QString jsonRetorno;          // the answer's text
    QString mensagemRetorno;      // the API's status, the raw answer or the error text
    QString situacaoIntegracao;   // "Executada", "Resolvido", "Falha na Execução" or "Offline"
};

class tVelquoraApi {
public:
    /// Reads the API's configuration on the database of that alias. Throws Failure "Porta de
    /// comunicação não detectada na url VelquoraAPI\" Por favor verifique" when the URL's
    /// port is not a port number, and db::Error for the database.
    explicit tVelquoraApi(const QString &dataBase = QStringLiteral("Data_Base"));
    ~tVelquoraApi();
    tVelquoraApi(const tVelquoraApi &) = delete;
    tVelquoraApi &operator=(const tVelquoraApi &) = delete;

    /// Sends (tInsere) or deletes (tDelete) the slaughter schedule of a day, when the day's
    /// line uses the API. Throws Failure with the API's message when the call failed
    /// (after logging it).
    TResultado integrarEscalaAbate(DayCount data_abate, tOperacao operacao);
    /// The same for the carcass weighings of a slaughter lot; the line is the one of the day.
    TResultado integrarPesagensAbate(double id_lote_abate, DayCount data_abate, tOperacao operacao);
    /// The same for the cattle receipt of a purchase order, on the order's line. Throws
    /// Failure "Ordem de Compra Integração não Informada!" for an order without its
    /// integration number.
    TResultado integrarRecebimentoGado(double id_ordem_compra_gado, tOperacao operacao);
    /// Resends the call of one log row on-line, in the row's contingency period; a log whose
    /// identifier is none of the six operations is left alone. Throws like the operations.
    TResultado resolverIntegracao(double id_log);

    /// The read time-out of each request (120000 ms unless changed; tests shorten it).
    static int readTimeout();
    static void setReadTimeout(int milliseconds);

    // What the configuration gave (tests read it back; the password is not offered).
    QString host() const { return FHost; }
    quint16 porta() const { return FPorta; }
    QString usuario() const { return FUsuario; }
    tModoOperacao modoOperacao() const { return FModoOperacao; }

private:
    void carregarConfiguracao();
    bool buscarRecurso(const QString &nome);
    void criarHttpClient();
    void definirModoOperacao(int modo);
    void carregarContingencia(db::Query &linha);
    QString enviarRequisicao(const JsonValue &json, const QByteArray &method);
    void tratarRetorno(const QString &jsonEnvio, const QString &retorno, TResultado &resultado) const;
    void gravarLog(const QString &chave, const QString &identificador, const TResultado &resultado, int idRecurso);
    static QString gerarJson(const JsonValue &json);
    static JsonValue dataSetParaJson(db::Query &query);

    void enviarEscalaAbate(DayCount data, TResultado &resultado);
    void excluirEscalaAbate(DayCount data, TResultado &resultado);
    void enviarPesagensAbate(double idLoteAbate, TResultado &resultado);
    void excluirPesagensAbate(double idLoteAbate, TResultado &resultado);
    void enviarRecebimento(double idOrdemCompraGado, TResultado &resultado);
    void excluirRecebimento(double idOrdemCompraGado, TResultado &resultado);

    struct Call;
    /// The course the six operations share: resource, JSON, request, answer, log, raise.
    void executar(const Call &call, TResultado &resultado);
    /// Steps 1 to 3 of the integrar... entry points; false when the line does not use the API.
    bool prepararLinha(db::Query &linha);

    tModoOperacao FModoOperacao = tModoOperacao::tonline;
    std::unique_ptr<ApiHttpClient> FHttpClient;
    QString FDataBase;
    QString FHost;
    quint16 FPorta = 0;
    QString FUsuario;
    QString FSenha;
    QString FServico;
    QString FServicoHost;
    int FServicoIdRecurso = 0;
    QString SQLBuscaRecurso;
    bool FResolve = false;
    db::Query QBuscaRecurso;
    db::Value FidVelquoraAPIContingencia;
    std::unique_ptr<TDMVelquoraAPI> dm;
};

}  // namespace korva::integration
