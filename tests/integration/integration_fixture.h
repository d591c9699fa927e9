/*
 * Gives each integration test its own copy of the demo plant database and a loopback server that
 * plays the API. SetUpTestSuite makes the pristine copy once per suite. SetUp then copies it for
 * the test, resets session and format state, binds the copy as "Data_Base", collects failures
 * instead of showing them, and points the API configuration at the server. The helpers insert rows
 * through exec, logRows reads the log back in id order, and thrownBy turns an exception into its
 * message. TearDown puts back the previous failure handler and the read timeout.
 */
#pragma once
// The integration tests' fixture: a copy of the demo plant (made once per program) bound
// under "Data_Base" for each test, its API pointed at a loopback server that plays the
// API, and helpers that add lines, slaughter data, contingency periods and log rows.
// Failures that reach the failure handler are recorded instead of shown.

#include "api_test_server.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "integration/U_VelquoraAPI.h"
#include "platform/core/failure_handler.h"
#include "platform/core/format_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "../support/modal_script.h"
#include "../support/demo_plant_copy.h"
#include "../support/temp_database.h"
#include "../support/sql_rows.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

namespace korva::test {

/// The slaughter day of the fixture's data: 10/03/2026.
inline DayCount slaughterDay()
{
    // Converts the calendar date to the DayCount that the date-time bind values take.
    return toDayCount(QDate(2026, 3, 10));
}

// The fixture's livestock data (addSlaughterData): order 10 (integration number 900010) on
// line kLine, its receipt 20, lot 40 of the slaughter day with pen 60, lot 41 with two
// carcasses, order 11 without integration number and its lot 42 on the same day.
constexpr int kLine = 900;  // beyond the demo plant's lines
// The order that addSlaughterData gives an integration number.
constexpr int kOrder = 10;
// The order that addSlaughterData inserts without an integration number.
constexpr int kOrderWithoutIntegration = 11;
// The lot that addSlaughterData gives its two weighed carcasses.
constexpr int kLot = 41;
// Resource ids passed to addLog and read back as LogRow::resource.
constexpr int kResourceEscala = 1;
constexpr int kResourcePesagem = 2;
constexpr int kResourceRecebimento = 3;
// Written into the API configuration by SetUp, so a test can compare it with
// RecordedRequest::password.
const QString kPassword = QStringLiteral("s3nh@-Secreta!");

class IntegrationTest : public ::testing::Test {
protected:
    // The pristine copy is made once; every test works on a copy of it, so data changed in one
    // test never reaches the next.
    static void SetUpTestSuite() { DemoPlantCopy::createPristine(); }
    static void TearDownTestSuite() { DemoPlantCopy::removePristine(); }

    void SetUp() override
    {
        // An ASSERT failing in SetUp stops this test before it touches a database.
        ASSERT_TRUE(DemoPlantCopy::copyTo(file));
        // Reset before binding, so no session or format state carries over from an earlier test.
        hostdb::HostSession::reset();
        FormatSettings::reset();
        data.bind(hostdb::openHostDatabase(file.path()));
        // Keeps the previous handler so TearDown can restore it; messages land in failures for the
        // test to check.
        previousHandler = setFailureHandler([this](std::exception_ptr e) { failures << failureMessage(e); });
        // Set here and again in TearDown, so a test that changes the timeout never affects the
        // next.
        integration::tVelquoraApi::setReadTimeout(120000);
        exec(QStringLiteral("update korva_mat.integracao_api set url = :url, usuario = 'frigodemo', senha = :senha"),
             {{QStringLiteral("URL"), db::Value(QStringLiteral("http://127.0.0.1:%1").arg(server.port()))},
              {QStringLiteral("SENHA"), db::Value(kPassword)}});
    }
    void TearDown() override
    {
        setFailureHandler(previousHandler);
        integration::tVelquoraApi::setReadTimeout(120000);
        hostdb::HostSession::reset();
    }


    // Thin wrappers over the support helpers, so tests can write SQL with optional named binds.
    int exec(const QString &sql, const Binds &binds = {}) { return runSql(sql, binds); }
    db::Value scalar(const QString &sql, const Binds &binds = {}) { return firstValue(sql, binds); }

    /// A line of company 1; `usesApi` and `mode` are its integration settings.
    void addLine(int id, bool usesApi, int mode = 0)
    {
        // Company 1 and factory '001' are fixed; usesApi is stored as 1 or 0, and mode as given.
        exec(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, codigo_empresa, codigo_fabrica, descricao, "
                            "utiliza_integ_api_velquora, modo_operacao_integracao) values (:id, 1, '001', :descricao, :usa, :modo)"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("DESCRICAO"), db::Value(QStringLiteral("Abate %1").arg(id))},
              {QStringLiteral("USA"), db::Value::int32(usesApi ? 1 : 0)},
              {QStringLiteral("MODO"), db::Value::int32(mode)}});
    }

    // Rows go in before the rows that reference them: orders before lots, and weighing 30 before
    // receipt 20.
    void addSlaughterData()
    {
        const db::Value day = db::Value::dateTime(slaughterDay());
        exec(QStringLiteral("insert into korva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
                            "data_abate, id_ordem_compra_integracao) values (10, 1, :linha, :dia, 900010)"),
             {{QStringLiteral("LINHA"), db::Value::int32(kLine)}, {QStringLiteral("DIA"), day}});
        exec(QStringLiteral("insert into korva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, "
                            "data_abate) values (11, 1, :linha, :dia)"),
             {{QStringLiteral("LINHA"), db::Value::int32(kLine)}, {QStringLiteral("DIA"), day}});
        exec(QStringLiteral("insert into korva_pec.pesagem_gado (id_pesagem_gado, peso_entrada, peso_saida, peso_liquido, "
                            "placa_caminhao) values (30, 31250.5, 14210, 17040.5, 'ABC1D23')"));
        exec(QStringLiteral("insert into korva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_emissao, "
                            "conferente, id_pesagem_gado, observacao, cabecas_negociada) "
                            "values (20, 10, :dia, 'Joana \"Prado\"', 30, 'Chegada às 5h', 36)"),
             {{QStringLiteral("DIA"), day}});
        exec(QStringLiteral("insert into korva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                            "id_especie_gado, quantidade) values (21, 20, 1, 36)"));
        // Only lot 40 is closed; its closing time is three quarters of a day after the start of
        // the slaughter day.
        exec(QStringLiteral("insert into korva_pec.lote_abate (id_lote_abate, codigo_empresa, id_ordem_compra_gado, data, "
                            "sequencia, numero_lote, integral, situacao_lote, habilitado_ue, qtde_graxa_boi, data_fechamento, "
                            "usuario_fechamento) values (40, 1, 10, :dia, 1, 7, 1, 'A', 0, 12.5, :fechamento, 'JOANA')"),
             {{QStringLiteral("DIA"), day}, {QStringLiteral("FECHAMENTO"), db::Value::dateTime(slaughterDay() + 0.75)}});
        exec(QStringLiteral("insert into korva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, numero_curral, "
                            "quantidade, situacao) values (60, 40, 3, 18, 'F')"));
        // Lots 41 and 42 get only their key, order, date, sequence and lot number.
        exec(QStringLiteral("insert into korva_pec.lote_abate (id_lote_abate, codigo_empresa, id_ordem_compra_gado, data, "
                            "sequencia, numero_lote) values (41, 1, 10, :dia, 2, 8)"),
             {{QStringLiteral("DIA"), day}});
        exec(QStringLiteral("insert into korva_pec.lote_abate (id_lote_abate, codigo_empresa, id_ordem_compra_gado, data, "
                            "sequencia, numero_lote) values (42, 1, 11, :dia, 3, 9)"),
             {{QStringLiteral("DIA"), day}});
        // Two carcasses on lot 41, each with a carcass number equal to its id.
        for (const auto &[id, weight] : {std::pair{70, 131.25}, std::pair{71, 128.0}}) {
            exec(QStringLiteral("insert into korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, peso1, "
                                "nome_terminal) values (:id, 41, :id, :peso, 'BAL01')"),
                 {{QStringLiteral("ID"), db::Value::int32(id)}, {QStringLiteral("PESO"), db::Value::real(weight)}});
        }
    }

    /// A contingency period of a line; open unless `closedAt` is given.
    void addPeriod(int id, int line, const QString &motivo, std::optional<DayCount> closedAt = {})
    {
        // An open period leaves data_fim and usuario_online null; a closed one sets both.
        exec(QStringLiteral("insert into korva_pcp.velquoraapi_contingencia (id_velquoraapi_contingencia, id_linha_producao, "
                            "data_inicio, motivo, usuario_contingencia, data_fim, usuario_online) "
                            "values (:id, :linha, :inicio, :motivo, 'KORVA', :fim, :usuario_online)"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("LINHA"), db::Value::int32(line)},
              {QStringLiteral("INICIO"), db::Value::dateTime(slaughterDay())},
              {QStringLiteral("MOTIVO"), db::Value(motivo)},
              {QStringLiteral("FIM"), closedAt ? db::Value::dateTime(*closedAt) : db::Value()},
              {QStringLiteral("USUARIO_ONLINE"), closedAt ? db::Value(QStringLiteral("KORVA")) : db::Value()}});
    }

    /// A log row as the log procedure writes it, with the logging time given.
    void addLog(int id, int resource, const QString &timestamp, const QString &identificador, const QString &chave,
                const QString &situacao, int period)
    {
        // A key that parses as an integer goes into chave, any other into chave_caracter, e.g.
        // "900010" into chave and "L-7" into chave_caracter.
        bool numeric = false;
        chave.toLongLong(&numeric);
        exec(QStringLiteral("insert into korva_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, "
                            "identificador, chave, chave_caracter, situacao, json_envio, id_velquoraapi_contingencia) "
                            "values (:id, :recurso, :ts, :identificador, :chave, :chave_caracter, :situacao, '{}', :periodo)"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("RECURSO"), db::Value::int32(resource)},
              {QStringLiteral("TS"), db::Value(timestamp)},
              {QStringLiteral("IDENTIFICADOR"), db::Value(identificador)},
              {QStringLiteral("CHAVE"), numeric ? db::Value(chave.toLongLong()) : db::Value()},
              {QStringLiteral("CHAVE_CARACTER"), numeric ? db::Value() : db::Value(chave)},
              {QStringLiteral("SITUACAO"), db::Value(situacao)},
              {QStringLiteral("PERIODO"), db::Value::int32(period)}});
    }

    // One log row in the column order of logRows' select; periodo and idResolve stay db::Value, so
    // a null stays apart from zero.
    struct LogRow {
        int id = 0;
        int resource = 0;
        QString identificador, chave, situacao, jsonEnvio, jsonRetorno, mensagem;
        db::Value periodo;
        int resolve = 0;
        db::Value idResolve;
    };
    std::vector<LogRow> logRows()
    {
        db::Query q;
        // nvl gives the text key when present, else the numeric one, so both kinds come back in
        // one string.
        q.sql().setText(QStringLiteral(
            "select id_integracao_log, id_integracao_recurso, identificador, nvl(chave_caracter, chave) chave, situacao, "
            "json_envio, json_retorno, mensagem_retorno, id_velquoraapi_contingencia, resolve_integracao, id_resolve_integracao "
            "from korva_mat.integracao_log order by id_integracao_log"));
        q.open();
        std::vector<LogRow> rows;
        for (q.first(); !q.eof(); q.next()) {
            rows.push_back({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString(), q.field(3).asString(),
                            q.field(4).asString(), q.field(5).asString(), q.field(6).asString(), q.field(7).asString(),
                            q.field(8).value(), q.field(9).asInteger(), q.field(10).value()});
        }
        return rows;
    }

    /// The message of what `body` throws, empty when it throws nothing.
    static QString thrownBy(const std::function<void()> &body)
    {
        // catch (...) takes any exception type, and the message comes from the same failureMessage
        // the failure handler uses.
        try {
            body();
        } catch (...) {
            return failureMessage(std::current_exception());
        }
        return {};
    }

    // The server is constructed before SetUp runs, so its port is known when SetUp writes the URL.
    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ApiTestServer server;
    QStringList failures;
    FailureHandler previousHandler;
};

}  // namespace korva::test
