// The integration API client against a loopback server playing the API: what each
// operation sends and how, how answers are read, what is logged, contingency, resends.

#include "integration_fixture.h"

#include "../support/dead_port.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>

namespace korva::test {
namespace {

using integration::TResultado;
using integration::tOperacao;
using integration::tVelquoraApi;

// Exercises tVelquoraApi against a loopback server that records each request and answers from a
// script or a fallback. The database copy holds the API address, credentials, resources and the
// integration log. Each test starts with the line using the API in mode 0 and the slaughter data
// the operations read, so calls go out on-line unless a test sets mode 1. Tests call an operation
// and then compare the recorded request, the returned TResultado and the rows from logRows. For
// answer and network failures the log row is written before the raise, so it is checked even when
// a call throws.
class VelquoraApiTest : public IntegrationTest {
protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        addLine(kLine, true, 0);
        addSlaughterData();
    }
};

// The expected body uses CRLF line ends and two-space indents, and the comparison is exact. Lot 41
// carries fewer keys than lot 40, and the one curral row belongs to lot 40.
const QString kScheduleJson = QStringLiteral(
    "{\r\n"
    "  \"lote_abate\":[\r\n"
    "    {\r\n"
    "      \"id_ordem_compra_integracao\":900010,\r\n"
    "      \"id_lote_abate\":40,\r\n"
    "      \"data\":\"2026-03-10 00:00:00\",\r\n"
    "      \"sequencia\":1,\r\n"
    "      \"numero_lote\":7,\r\n"
    "      \"id_ordem_compra_gado\":10,\r\n"
    "      \"integral\":1,\r\n"
    "      \"situacao_lote\":\"A\",\r\n"
    "      \"habilitado_ue\":0,\r\n"
    "      \"qtde_graxa_boi\":12.5,\r\n"
    "      \"data_fechamento\":\"2026-03-10 18:00:00\",\r\n"
    "      \"usuario_fechamento\":\"JOANA\"\r\n"
    "    },\r\n"
    "    {\r\n"
    "      \"id_ordem_compra_integracao\":900010,\r\n"
    "      \"id_lote_abate\":41,\r\n"
    "      \"data\":\"2026-03-10 00:00:00\",\r\n"
    "      \"sequencia\":2,\r\n"
    "      \"numero_lote\":8,\r\n"
    "      \"id_ordem_compra_gado\":10\r\n"
    "    }\r\n"
    "  ],\r\n"
    "  \"lote_abate_curral\":[\r\n"
    "    {\r\n"
    "      \"id_lote_abate_curral\":60,\r\n"
    "      \"id_lote_abate\":40,\r\n"
    "      \"numero_curral\":3,\r\n"
    "      \"quantidade\":18,\r\n"
    "      \"situacao\":\"F\"\r\n"
    "    }\r\n"
    "  ]\r\n"
    "}");

TEST_F(VelquoraApiTest, SendsTheDaysScheduleAsReadableJsonWithBasicAuthenticationThroughTheApisAddress)
{
    tVelquoraApi api;
    // An insert of the day's schedule goes out as PUT, while the delete in the next test goes out
    // as POST.
    const TResultado r = api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere);

    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest &request = server.requests().front();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.target, "http://127.0.0.1/api/escala-abate") << "through host:port as a proxy";
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.user, QStringLiteral("frigodemo"));
    // User and password reach the server through basic authentication.
    EXPECT_EQ(request.password, kPassword);
    // Lots of the day whose order has an integration number only; nulls left out.
    EXPECT_EQ(QString::fromUtf8(request.body), kScheduleJson);

    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.jsonEnvio, kScheduleJson);
    EXPECT_EQ(r.mensagemRetorno, QStringLiteral("OK"));
    EXPECT_EQ(r.situacaoIntegracao, QStringLiteral("Executada"));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resource, kResourceEscala);
    EXPECT_EQ(rows[0].identificador, QStringLiteral("enviarEscalaAbate (Data Abate)"));
    // A date key is written as dd/MM/yyyy, here 10/03/2026.
    EXPECT_EQ(rows[0].chave, QStringLiteral("10/03/2026"));
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Executada"));
    EXPECT_EQ(rows[0].jsonEnvio, kScheduleJson);
    EXPECT_EQ(rows[0].jsonRetorno, QStringLiteral(R"({"result":1,"status":"OK"})"));
    EXPECT_EQ(rows[0].periodo.toInt64(), 0) << "on-line without a period: 0";
}

TEST_F(VelquoraApiTest, EachOperationSendsItsResourceMethodKeyAndBody)
{
    struct Case {
        const char *name;
        std::function<TResultado(tVelquoraApi &)> call;
        QByteArray method;
        QString path;
        QString identificador;
        QString chave;
        QStringList bodyParts;  // in this order
    };
    // Deletes send only a small key body by POST, and inserts send the full record by PUT. The log
    // key is a date, lot 41 or order 10, while the receipt's delete body carries 900010, the
    // order's integration number.
    const Case cases[] = {
        {"excluirEscalaAbate", [](tVelquoraApi &a) { return a.integrarEscalaAbate(slaughterDay(), tOperacao::tDelete); }, "POST",
         "/api/escala-abate", "excluirEscalaAbate (Data Abate)", "10/03/2026", {"{\r\n  \"data_abate\":\"2026-03-10 00:00:00\"\r\n}"}},
        {"enviarPesagensAbate", [](tVelquoraApi &a) { return a.integrarPesagensAbate(kLot, slaughterDay(), tOperacao::tInsere); },
         "PUT", "/api/pesagem-abate", "enviarPesagensAbate (id_lote_abate)", "41",
         {"{\r\n  \"cnpj\":[\r\n    {\r\n      \"cnpj\":\"12345678000190\"\r\n    }\r\n  ],\r\n  \"lote_abate\":[",
          "\"id_ordem_compra_integracao\":900010,\r\n      \"id_lote_abate\":41\r\n", "\"carcaca_pesagem\":[",
          "\"id_carcaca_pesagem\":70,", "\"peso1\":131.25,", "\"nome_terminal\":\"BAL01\"", "\"peso1\":128,"}},
        {"excluirPesagensAbate", [](tVelquoraApi &a) { return a.integrarPesagensAbate(kLot, slaughterDay(), tOperacao::tDelete); },
         "POST", "/api/pesagem-abate", "excluirPesagensAbate (id_lote_abate)", "41", {"{\r\n  \"id_lote_abate\":41\r\n}"}},
        {"enviarRecebimento", [](tVelquoraApi &a) { return a.integrarRecebimentoGado(kOrder, tOperacao::tInsere); }, "PUT",
         "/api/recebimento", "enviarRecebimento (Ordem Compra Gado)", "10",
         {"\"cnpj\":[", "\"recebimento\":[", "\"conferente\":\"Joana \\\"Prado\\\"\"", "\"observacao\":\"Chegada às 5h\"",
          "\"id_ordem_compra_integracao\":900010", "\"recebimento_item\":[", "\"recebimento_curral\":[]",
          "\"recebimento_pesagens\":[", "\"peso_entrada\":31250.5", "\"recebimento_npr\":[]", "\"recebimento_npr_item\":[]"}},
        {"excluirRecebimento", [](tVelquoraApi &a) { return a.integrarRecebimentoGado(kOrder, tOperacao::tDelete); }, "POST",
         "/api/recebimento", "excluirRecebimento (Ordem Compra Gado)", "10", {"{\r\n  \"id_ordem_compra_gado\":900010\r\n}"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete korva_mat.integracao_log"));
        const size_t before = server.requests().size();
        tVelquoraApi api;
        const TResultado r = c.call(api);
        ASSERT_EQ(server.requests().size(), before + 1);
        const RecordedRequest &request = server.requests().back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        const QString body = QString::fromUtf8(request.body);
        // Each part is searched for from the end of the previous match, so parts must appear in
        // the given order. A missing part leaves the position unchanged, so the remaining parts
        // are still checked.
        qsizetype at = 0;
        for (const QString &part : c.bodyParts) {
            const qsizetype found = body.indexOf(part, at);
            EXPECT_GE(found, 0) << "missing or out of order: " << part.toStdString() << "\nin:\n" << body.toStdString();
            at = found < 0 ? at : found + part.size();
        }
        // Besides the order of parts, the whole body must parse as JSON, which also covers the
        // escaped quotes in "conferente".
        EXPECT_FALSE(QJsonDocument::fromJson(request.body).isNull()) << "not JSON:\n" << body.toStdString();
        EXPECT_TRUE(r.result);
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].identificador, c.identificador);
        EXPECT_EQ(rows[0].chave, c.chave);
        // The log keeps exactly the body that was sent.
        EXPECT_EQ(rows[0].jsonEnvio, body);
    }
}

TEST_F(VelquoraApiTest, AnswersAreReadByTheirResultAndStatus)
{
    struct Case {
        const char *name;
        ScriptedAnswer answer;
        bool result;
        QString mensagem;  // also the raised text when not empty and result is false
        QString situacao;
    };
    // An HTTP error gives "Erro na requisição", then the path, then the server's body, all run
    // together.
    const QString httpFailure = QStringLiteral("Erro na requisição/api/escala-abateBanco da API fora do ar");
    // Only a JSON object with result 1 succeeds. Otherwise the status is the message if there is
    // one, else the raw answer, so "[1]" is both message and raised text, while an empty answer
    // leaves both empty.
    const Case cases[] = {
        {"accepted with status", ScriptedAnswer::reply(R"({"result":1,"status":"Escala recebida"})"), true,
         QStringLiteral("Escala recebida"), QStringLiteral("Executada")},
        {"accepted without status", ScriptedAnswer::reply(R"({"result":1})"), true, QString(), QStringLiteral("Executada")},
        {"rejected with status", ScriptedAnswer::reply(R"({"result":0,"status":"Lote 7 já encerrado"})"), false,
         QStringLiteral("Lote 7 já encerrado"), QStringLiteral("Falha na Execução")},
        {"empty answer", ScriptedAnswer::reply(""), false, QString(), QStringLiteral("Falha na Execução")},
        {"blank answer", ScriptedAnswer::reply("  \r\n"), false, QStringLiteral("  \r\n"), QStringLiteral("Falha na Execução")},
        {"plain text", ScriptedAnswer::reply("Serviço em manutenção"), false, QStringLiteral("Serviço em manutenção"),
         QStringLiteral("Falha na Execução")},
        {"malformed JSON", ScriptedAnswer::reply(R"({"result":1,"status":)"), false, QStringLiteral(R"({"result":1,"status":)"),
         QStringLiteral("Falha na Execução")},
        {"object without result", ScriptedAnswer::reply(R"({"status":"ok"})"), false, QStringLiteral(R"({"status":"ok"})"),
         QStringLiteral("Falha na Execução")},
        {"JSON that is no object", ScriptedAnswer::reply("[1]"), false, QStringLiteral("[1]"), QStringLiteral("Falha na Execução")},
        {"HTTP error status", ScriptedAnswer::reply("Banco da API fora do ar", 500), false, httpFailure,
         QStringLiteral("Falha na Execução")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete korva_mat.integracao_log"));
        server.script({c.answer});
        tVelquoraApi api;
        TResultado r;
        const QString raised = thrownBy([&] { r = api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere); });
        // A call raises when it is refused with a non-empty message. A refusal with an empty
        // message returns quietly with result false.
        const bool raises = !c.result && !c.mensagem.isEmpty();
        EXPECT_EQ(raised, raises ? c.mensagem : QString());
        // When the call raised, r keeps its default and is not checked.
        if (!raises) {
            EXPECT_EQ(r.result, c.result);
            EXPECT_EQ(r.mensagemRetorno, c.mensagem);
            EXPECT_EQ(r.situacaoIntegracao, c.situacao);
        }
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1u) << "logged before raising";
        EXPECT_EQ(rows[0].situacao, c.situacao);
        EXPECT_EQ(rows[0].mensagem, c.mensagem);
        // The log keeps the raw answer, except on an HTTP error, where the composed failure text
        // is stored instead.
        EXPECT_EQ(rows[0].jsonRetorno, c.name == std::string("HTTP error status") ? httpFailure : QString::fromUtf8(c.answer.body));
    }
}

TEST_F(VelquoraApiTest, NetworkFailuresAreLoggedAndRaisedWithTheResourcesPath)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        // The network stack tries a dropped request again: every attempt is dropped.
        {"connection dropped", [&] { server.setFallback(ScriptedAnswer::drop()); }},
        {"read time-out, the server never answers", [&] {
             // The fallback would accept any later request, so the raise can only come from the
             // held first request timing out.
             server.setFallback(ScriptedAnswer::reply(R"({"result":1})"));
             server.script({ScriptedAnswer::held(R"({"result":1})")});
             // The timeout is set on the class before the instance below is made.
             tVelquoraApi::setReadTimeout(50);
         }},
        {"nobody listening", [&] {
             // This is a port with nothing listening, written into the API's URL so the request
             // cannot be answered.
             const quint16 dead = test::deadPort();
             exec(QStringLiteral("update korva_mat.integracao_api set url = :url"),
                  {{QStringLiteral("URL"), db::Value(QStringLiteral("http://127.0.0.1:%1").arg(dead))}});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete korva_mat.integracao_log"));
        c.arrange();
        tVelquoraApi api;
        const QString raised = thrownBy([&] { api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere); });
        // The raised text starts with the same prefix and path as an HTTP error and continues with
        // the network error's own text.
        EXPECT_TRUE(raised.startsWith(QStringLiteral("Erro na requisição/api/escala-abate"))) << raised.toStdString();
        EXPECT_GT(raised.size(), QStringLiteral("Erro na requisição/api/escala-abate").size()) << "the error's own text follows";
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].situacao, QStringLiteral("Falha na Execução"));
        // The logged message is the raised text itself.
        EXPECT_EQ(rows[0].mensagem, raised);
    }
}

TEST_F(VelquoraApiTest, AnAnswerHeldBackArrivesLateAndIsStillRead)
{
    // A held answer is only sent when release() is called.
    server.script({ScriptedAnswer::held(R"({"result":1,"status":"Tarde, mas chegou"})")});
    // The server holds the answer until the request is complete on its side and the event
    // loop has turned once more; the client must wait for it.
    QObject::connect(&server, &ApiTestServer::requestReceived, &server, [&] { QTimer::singleShot(0, &server, [&] { server.release(); }); });
    tVelquoraApi api;
    // The call returns only after the late answer, so its status is the one read.
    const TResultado r = api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.mensagemRetorno, QStringLiteral("Tarde, mas chegou"));
}

TEST_F(VelquoraApiTest, ThePasswordIsNeverLoggedOrShown)
{
    QStringList seen;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture, and
    // this static pointer lets it reach the local list.
    static QStringList *output = nullptr;
    output = &seen;
    // Every Qt debug, warning and error message produced during the calls is collected.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        *output << text;
    });
    // The answers are success, 401, refusal and a dropped connection, each tried on two
    // operations, so the sending, logging and raising paths are all exercised.
    const std::vector<ScriptedAnswer> answers = {
        ScriptedAnswer::reply(R"({"result":1,"status":"ok"})"), ScriptedAnswer::reply("Não autorizado", 401),
        ScriptedAnswer::reply(R"({"result":0,"status":"recusado"})"), ScriptedAnswer::drop()};
    for (const ScriptedAnswer &answer : answers) {
        server.script({answer});
        tVelquoraApi api;
        // thrownBy returns the raised text, or an empty string when nothing was raised.
        seen << thrownBy([&] { api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere); });
        seen << thrownBy([&] { api.integrarRecebimentoGado(kOrder, tOperacao::tDelete); });
    }
    // The previous handler is restored before the checks, so later tests keep normal output.
    qInstallMessageHandler(previous);
    EXPECT_EQ(server.requests().back().password, kPassword) << "it is sent, to the API only";
    for (const LogRow &row : logRows())
        seen << row.jsonEnvio << row.jsonRetorno << row.mensagem << row.chave << row.identificador;
    for (const QString &text : seen)
        EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
    // Basic authentication sends the base64 of "user:password", so that form is searched for as
    // well.
    const QByteArray encoded = (QStringLiteral("frigodemo:") + kPassword).toUtf8().toBase64();
    for (const QString &text : seen)
        EXPECT_FALSE(text.contains(QString::fromLatin1(encoded))) << text.toStdString();
}

TEST_F(VelquoraApiTest, InContingencyNothingIsSentAndTheCallIsLoggedOfflineInTheOpenPeriod)
{
    // Mode 1 puts the line in contingency, so calls log instead of sending.
    exec(QStringLiteral("update korva_pcp.linha_producao set modo_operacao_integracao = 1 where id_linha_producao = :id"),
         {{QStringLiteral("ID"), db::Value::int32(kLine)}});
    // Of periods 5 and 8, only 8 is created without the day argument, and the offline row is filed
    // under 8.
    addPeriod(5, kLine, QStringLiteral("Queda do link"), slaughterDay());
    addPeriod(8, kLine, QStringLiteral("Link de novo fora"));

    tVelquoraApi api;
    const TResultado r = api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere);
    EXPECT_TRUE(server.requests().empty());
    // Being off-line counts as success for the caller.
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.situacaoIntegracao, QStringLiteral("Offline"));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Offline"));
    EXPECT_EQ(rows[0].periodo.toInt64(), 8);
    EXPECT_EQ(rows[0].jsonEnvio, kScheduleJson) << "what would have been sent";
    // Nothing came back, so no answer is stored.
    EXPECT_TRUE(rows[0].jsonRetorno.isEmpty());
}

TEST_F(VelquoraApiTest, NothingHappensWithoutTheApiOrALineThatUsesIt)
{
    struct Case {
        const char *name;
        QString change;
    };
    const Case cases[] = {
        {"no API row", QStringLiteral("delete korva_mat.integracao_api")},
        {"line does not use the API", QStringLiteral("update korva_pcp.linha_producao set utiliza_integ_api_velquora = 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a transaction rolled back at its end, so its change does not reach the
        // next case.
        db::Transaction tx(data.connection());
        // When the API row is deleted, its resource rows are deleted with it.
        if (c.change.contains(QStringLiteral("integracao_api")))
            exec(QStringLiteral("delete korva_mat.integracao_recurso"));
        exec(c.change);
        tVelquoraApi api;
        // All three calls, for both operations, must build no JSON and cause no request or log
        // row.
        for (const tOperacao op : {tOperacao::tInsere, tOperacao::tDelete}) {
            const TResultado r = api.integrarEscalaAbate(slaughterDay(), op);
            EXPECT_FALSE(r.result);
            EXPECT_TRUE(r.jsonEnvio.isEmpty());
            EXPECT_TRUE(api.integrarPesagensAbate(kLot, slaughterDay(), op).jsonEnvio.isEmpty());
            EXPECT_TRUE(api.integrarRecebimentoGado(kOrder, op).jsonEnvio.isEmpty());
        }
        EXPECT_TRUE(server.requests().empty());
        EXPECT_TRUE(logRows().empty());
        tx.rollback();
    }
}

TEST_F(VelquoraApiTest, ConfigurationAndOrderErrorsAreRaisedBeforeAnythingIsSentOrLogged)
{
    {
        SCOPED_TRACE("resource missing");
        // Removing the schedule's resource makes that operation raise with the resource name in
        // the text.
        exec(QStringLiteral("delete korva_mat.integracao_recurso where nome_recurso = 'EscalaAbate'"));
        tVelquoraApi api;
        EXPECT_EQ(thrownBy([&] { api.integrarEscalaAbate(slaughterDay(), tOperacao::tInsere); }),
                  QStringLiteral("Recurso EscalaAbate não parametrizado na VelquoraAPI! Por forvor verifique"));
    }
    {
        SCOPED_TRACE("order without integration number");
        tVelquoraApi api;
        for (const tOperacao op : {tOperacao::tInsere, tOperacao::tDelete}) {
            // Insert and delete both refuse an order without an integration number, unlike kOrder,
            // whose bodies carry 900010.
            EXPECT_EQ(thrownBy([&] { api.integrarRecebimentoGado(kOrderWithoutIntegration, op); }),
                      QStringLiteral("Ordem de Compra Integração não Informada!"));
        }
    }
    // Neither raise produced a request or a log row.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(logRows().empty());
}

TEST_F(VelquoraApiTest, TheUrlGivesHostAndPortAndAPortThatIsNoPortIsRefused)
{
    // The constructor raises this text for any URL whose port cannot be read.
    const QString portError = QStringLiteral("Porta de comunicação não detectada na url VelquoraAPI\" Por favor verifique");
    struct Case {
        QString url;
        QString error;
        QString host;
        quint16 port;
    };
    const Case cases[] = {
        {QStringLiteral("http://api.frigodemo.local:8085"), {}, QStringLiteral("http://api.frigodemo.local"), 8085},
        {QStringLiteral("http://10.0.0.5:50000"), {}, QStringLiteral("http://10.0.0.5"), 50000},
        {QStringLiteral("http://10.0.0.5"), portError, {}, 0},
        {QStringLiteral("http://10.0.0.5:80a"), portError, {}, 0},
        {QStringLiteral("http://10.0.0.5:70000"), portError, {}, 0},
        {QStringLiteral("http://10.0.0.5:0"), portError, {}, 0},
        {QStringLiteral("10.0.0.5:8085"), portError, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        exec(QStringLiteral("update korva_mat.integracao_api set url = :url"), {{QStringLiteral("URL"), db::Value(c.url)}});
        std::unique_ptr<tVelquoraApi> api;
        // The constructor reads the URL, so the error appears on construction and api stays empty.
        EXPECT_EQ(thrownBy([&] { api = std::make_unique<tVelquoraApi>(); }), c.error);
        if (api) {
            EXPECT_EQ(api->host(), c.host);
            EXPECT_EQ(api->porta(), c.port);
            // The user comes from the same configuration row and does not depend on the URL.
            EXPECT_EQ(api->usuario(), QStringLiteral("frigodemo"));
        }
    }
}

TEST_F(VelquoraApiTest, ResolvingResendsTheLoggedCallOnlineInItsPeriodAndResolvesTheEarlierRows)
{
    // The line stays off-line throughout these resends.
    exec(QStringLiteral("update korva_pcp.linha_producao set modo_operacao_integracao = 1"));
    addPeriod(8, kLine, QStringLiteral("Sem link"));
    struct Case {
        const char *name;
        int resource;
        QString identificador;
        QString chave;
        QByteArray method;
        QString path;
        QString bodyPart;
    };
    const Case cases[] = {
        {"date key", kResourceEscala, QStringLiteral("enviarEscalaAbate (Data Abate)"), QStringLiteral("10/03/2026"), "PUT",
         QStringLiteral("/api/escala-abate"), QStringLiteral("\"id_lote_abate\":40,")},
        {"date key, delete", kResourceEscala, QStringLiteral("excluirEscalaAbate (Data Abate)"), QStringLiteral("10/03/2026"),
         "POST", QStringLiteral("/api/escala-abate"), QStringLiteral("\"data_abate\":\"2026-03-10 00:00:00\"")},
        {"lot key", kResourcePesagem, QStringLiteral("enviarPesagensAbate (id_lote_abate)"), QStringLiteral("41"), "PUT",
         QStringLiteral("/api/pesagem-abate"), QStringLiteral("\"id_carcaca_pesagem\":71,")},
        {"order key", kResourceRecebimento, QStringLiteral("excluirRecebimento (Ordem Compra Gado)"), QStringLiteral("10"), "POST",
         QStringLiteral("/api/recebimento"), QStringLiteral("\"id_ordem_compra_gado\":900010")},
    };
    int id = 1000;  // above the ids the log procedure hands out
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds two rows with the same identifier and key: an Offline one and a later
        // failed one.
        const int first = ++id, second = ++id;
        addLog(first, c.resource, QStringLiteral("10/03/2026 08:00:00"), c.identificador, c.chave, QStringLiteral("Offline"), 8);
        addLog(second, c.resource, QStringLiteral("10/03/2026 08:05:00"), c.identificador, c.chave,
               QStringLiteral("Falha na Execução"), 8);
        const size_t before = server.requests().size();
        tVelquoraApi api;
        // Resolving the first row rebuilds the call from its identifier and key and sends it at
        // once.
        const TResultado r = api.resolverIntegracao(first);
        ASSERT_EQ(server.requests().size(), before + 1) << "sent although the line is still off-line";
        EXPECT_EQ(server.requests().back().method, c.method);
        EXPECT_EQ(server.requests().back().path, c.path);
        EXPECT_TRUE(QString::fromUtf8(server.requests().back().body).contains(c.bodyPart));
        EXPECT_EQ(r.situacaoIntegracao, QStringLiteral("Resolvido"));
        const auto rows = logRows();
        // Ids from 1000 up are this test's own and map to 0, so the largest remaining id is the
        // row the resend wrote.
        const LogRow &written = *std::max_element(rows.begin(), rows.end(), [](const LogRow &a, const LogRow &b) {
            return (a.id < 1000 ? a.id : 0) < (b.id < 1000 ? b.id : 0);
        });
        EXPECT_EQ(written.situacao, QStringLiteral("Resolvido"));
        EXPECT_EQ(written.periodo.toInt64(), 8);
        EXPECT_EQ(written.chave, c.chave);
        // Both earlier rows are marked resolved and point at the new row through idResolve.
        for (const LogRow &row : rows) {
            if (row.id == first || row.id == second) {
                EXPECT_EQ(row.situacao, QStringLiteral("Resolvido")) << row.id;
                EXPECT_EQ(row.resolve, 1);
                EXPECT_EQ(row.idResolve.toInt64(), written.id);
            }
        }
    }
}

TEST_F(VelquoraApiTest, ResolvingAFailedCallLogsAnotherFailureAndLeavesTheRowPending)
{
    // The line stays in mode 0, yet the resend's failure row still carries period 8, like the row
    // being resent.
    addPeriod(8, kLine, QStringLiteral("Sem link"));
    addLog(200, kResourceEscala, QStringLiteral("10/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
           QStringLiteral("10/03/2026"), QStringLiteral("Offline"), 8);
    // No operation knows this identifier.
    addLog(201, kResourceEscala, QStringLiteral("10/03/2026 08:00:00"), QStringLiteral("rotinaDesconhecida"),
           QStringLiteral("10/03/2026"), QStringLiteral("Offline"), 8);
    server.script({ScriptedAnswer::reply(R"({"result":0,"status":"Escala bloqueada"})")});
    tVelquoraApi api;
    // The refusal's status becomes the raised text.
    EXPECT_EQ(thrownBy([&] { api.resolverIntegracao(200); }), QStringLiteral("Escala bloqueada"));
    EXPECT_TRUE(api.resolverIntegracao(201).jsonEnvio.isEmpty()) << "an unknown identifier is left alone";
    // Only the resend of row 200 reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
    const auto rows = logRows();  // the procedure's row (id 1) first, then 200 and 201
    ASSERT_EQ(rows.size(), 3u);
    // The failed resend logged a row of its own, and rows 200 and 201 both stay Offline, so both
    // are still pending.
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Falha na Execução"));
    EXPECT_EQ(rows[0].periodo.toInt64(), 8);
    EXPECT_EQ(rows[0].identificador, QStringLiteral("enviarEscalaAbate (Data Abate)"));
    EXPECT_EQ(rows[1].situacao, QStringLiteral("Offline"));
    EXPECT_EQ(rows[2].situacao, QStringLiteral("Offline"));
}

}  // namespace
}  // namespace korva::test
