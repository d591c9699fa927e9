// One accepted box through the production cycle (checks, order and product, registration
// in one transaction, its label rendered and sent to a raw printer sink, no confirmation
// wait), against the sum of the raw statements such a box runs, executed directly on the
// connection with their values bound (no datasets, no label). The demo plant's contrafilé
// on a line of its own, a new pre-label each box.
//
// End to end: the station window started on that line, korva-sim's Torfresma controller
// (a child process) sending boxes back to back (each after the reply to the previous one),
// labels to the raw printer sink, the fixed waits at 0 (the label confirmation; a
// Torfresma line has no weighing window): boxes per minute, and the time of one box against
// the raw statements.
#include "automation/U_ProducaoAutomatizada.h"
#include "automation/ciclo_caixa.h"
#include "automation/cycle_queries.h"
#include "host/database_helpers.h"
#include "hostdb/demo_plant.h"
#include "hostdb/demo_production.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "platform/db/database.h"
#include "platform/core/user_notice.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "printer_sink.h"
#include "ratio_reporter.h"
#include "simulator_process.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace korva;
using namespace std::chrono_literals;

namespace {

// Times one accepted box three ways on the demo plant: through the production cycle, as the
// cycle's statements run by hand on the same connection, and through the real station window fed
// by a simulator child process. One Fixture, built in main and reached through the global pointer,
// holds the database, the printer sink and the next pre-label id. The first two benchmarks share
// that id counter, so each box takes a pre-label the other has not used. The end-to-end run takes
// its pre-labels from a separate range handed to the simulator. main runs all three, then prints
// each one's ratio to the raw statements.
constexpr int kLinha = 50;
// First pre-label id of the line: ids are the line times 100000 plus a count, so 50 * 100000 + 1 =
// 5000001.
constexpr qint64 kPrimeira = qint64(kLinha) * 100000 + 1;

// Output of the cycle that drops every log line, controller reply, SIF code and screen call, so
// the accepted_box timing holds only the cycle's own work.
class SemSaida : public automation::SaidaCiclo {
public:
    void Log(const QString &) override {}
    void responderControlador(const QString &) override {}
    void codigoSIF(const QString &) override {}
    void Aguardando() override {}
    void ExecutaBotaoAtualizar() override {}
    void erroThread(bool) override {}
};

struct Fixture {
    QTemporaryDir dir;
    db::Database data{QStringLiteral("Data_Base")};
    sim::PrinterSink sink;
    // Next pre-label id, shared by accepted_box and raw_statements: the second starts where the
    // first stopped, and neither reuses an id.
    qint64 proxima = kPrimeira;

    Fixture()
    {
        // Names the station ESTAC01, the same name the cycle's nomeEstacao and the
        // parametro_balanca update use.
        qputenv("ClientName", "ESTAC01");
        data.bind(hostdb::createDemoPlant(dir.filePath(QStringLiteral("bench.db"))));
        db::Connection &c = data.connection();
        // The setup writes all go in one transaction, committed only after the last pre-label is
        // inserted.
        db::Transaction tx(c);
        c.execute(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, codigo_fabrica, "
                                 "utiliza_esteira_automatizada, fornecedor_esteira_automat, imprime_etiqueta_erro) "
                                 "values (50, 'Linha Torfresma', 1, '7', 1, 'Torfresma', 0)"));
        c.execute(QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario) "
                                 "values (korva_pcp.sq_usuario_linha_producao.nextval, 50, 'KORVA')"));
        // The day's programming is made for the current local time; raising the quantities to a
        // million keeps hundreds of boxes from exhausting the item or the raw material.
        hostdb::programDemoDay(c, localNow());
        c.execute(QStringLiteral("update korva_pcp.item_tabela_pcp set quantidade_produzir = 1000000"));
        c.execute(QStringLiteral("update korva_pcp.entrada_materia_prima set quantidade_cabecas = 1000000"));
        // Fills pre-labels up to count 20000 (ids up to 5020000). The first two benchmarks use 300
        // boxes each at steps of 3, ending near 5001800, and the end-to-end range 5010001 to
        // 5019001 also fits.
        for (int n = hostdb::kDemoPreEtiquetasDoDia + 1; n <= 20000; ++n)
            c.execute(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, sequencial_produto) "
                                     "values (:id, 50, 101)"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int64(qint64(kLinha) * 100000 + n)}});
        tx.commit();
        // Every accepted box sends its label to this sink, so a sink that fails to start ends the
        // run here.
        if (!sink.start())
            qFatal("printer sink: %s", qPrintable(sink.errorString()));
    }
    // Builds the controller's record: the contrafilé code zero-padded to 9 digits, then the
    // pre-label id zero-padded to 10.
    QString registro()
    {
        // Contrafilé pre-labels are every third one.
        const qint64 id = proxima;
        // Skips the two ids between contrafilé pre-labels: from 5000001 the boxes take 5000001,
        // 5000004, 5000007 and so on.
        proxima += 3;
        return QStringLiteral("%1%2R1012%20500g").arg(hostdb::kDemoProdutoContrafile, 9, 10, QLatin1Char('0')).arg(id, 10, 10, QLatin1Char('0'));
    }
};

Fixture *fixture = nullptr;

// The binds of a statement: the values given, null for every other parameter it names.
db::BindMap binds(const QString &sql, std::initializer_list<std::pair<QString, db::Value>> valores)
{
    // Starts from the given values; each parameter the statement names that is not among them is
    // then bound as null.
    db::BindMap mapa(valores);
    static const QRegularExpression parametro(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = parametro.globalMatch(sql); it.hasNext();) {
        // Names are upper-cased to match the keys callers pass. For ":id and :x" with only ID
        // given, X becomes null; a name that repeats is found on its second match and set only
        // once.
        const QString nome = it.next().captured(1).toUpper();
        if (!mapa.find(nome))
            mapa.set(nome, db::Value());
    }
    return mapa;
}

void caixaAceita(benchmark::State &state)
{
    // No wait for the label confirmation, so the timing holds only the cycle's work.
    labels::TGeraEtiquetaTesteira::setConfirmationTime(0ms);
    SemSaida saida;
    automation::EstacaoCiclo estacao;
    estacao.vEsteira = QStringLiteral("Torfresma");
    estacao.idLinhaJanela = kLinha;
    estacao.empresaLinhaJanela = 1;
    estacao.nomeEstacao = QStringLiteral("ESTAC01");
    estacao.portaImpressora = fixture->sink.portName();
    automation::CicloCaixa ciclo(estacao, saida, 1);
    for (auto _ : state) {
        // A rejected box or an error the cycle records aborts the whole run, so no timing ever
        // includes a rejected box.
        if (!ciclo.processar(fixture->registro()) || !ciclo.estado().vERRO.isEmpty())
            qFatal("box not accepted: %s", qPrintable(ciclo.estado().vERRO));
    }
}

void instrucoesDiretas(benchmark::State &state)
{
    // The same connection the database layer uses, so both benchmarks run on one file with equal
    // settings.
    db::Connection &c = fixture->data.connection();
    const auto texto = [](const QStringList &linhas) { return linhas.join(QLatin1Char('\n')); };
    const auto consulta = [&c](const QString &sql, std::initializer_list<std::pair<QString, db::Value>> valores = {}) {
        return c.select(sql, binds(sql, valores));
    };
    const auto executa = [&c](const QString &sql, std::initializer_list<std::pair<QString, db::Value>> valores = {}) {
        return c.execute(sql, binds(sql, valores));
    };
    const db::Value ordem = db::Value::int32(kLinha * 1000 + 1);
    const db::Value item = db::Value::int32((kLinha * 1000 + 1) * 10 + 1);
    for (auto _ : state) {
        const db::Value pre = db::Value::int64(fixture->proxima);
        fixture->proxima += 3;
        // One transaction per box, matching the cycle's registration of a box in one transaction.
        db::Transaction tx(c);
        consulta(texto(automation::ciclo_sql::CaixaJaProduzida()), {{QStringLiteral("ID_PRE_ETIQUETA"), pre}});
        consulta(texto(automation::ciclo_sql::PreEtiquetaELinha()), {{QStringLiteral("ID_PRE_ETIQUETA"), pre}});
        consulta(texto(automation::ciclo_sql::Q_LinhaProducao()), {{QStringLiteral("ID_LINHA_PRODUCAO"), kLinha}});
        consulta(texto(automation::ciclo_sql::SifEmpresa()), {{QStringLiteral("CODIGO_EMPRESA"), 1}});
        consulta(texto(automation::ciclo_sql::Q_Parametros()), {{QStringLiteral("CODIGO_EMPRESA"), 1}});
        consulta(texto(automation::ciclo_sql::Q_OrdemProducaoDefault()),
                 {{QStringLiteral("CODIGO_EMPRESA"), 1},
                             {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("12345")},
                             {QStringLiteral("DATA"), db::Value::dateTime(std::floor(DataHoraServidor()))},
                             {QStringLiteral("ID_LINHA_PRODUCAO"), kLinha},
                             {QStringLiteral("ID_PROCESSO"), 0}});
        // Key 9 is cleared before the order is inserted, so each box leaves exactly one row under
        // it rather than adding another.
        executa(QStringLiteral("delete from korva.clausula_in where chave = 9"));
        executa(QStringLiteral("insert into korva.clausula_in (chave, numero) values (9, :n)"), {{QStringLiteral("N"), ordem}});
        consulta(texto(automation::ciclo_sql::Q_OrdemProducao()),
                 {{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("12345")}, {QStringLiteral("PERMITE_SELECIONAR_OP"), 0}});
        consulta(texto(automation::ciclo_sql::Q_DetalhesProduto()),
                 {{QStringLiteral("ORDEM_PRODUCAO"), ordem},
                             {QStringLiteral("ID_ITEM_TABELA_PCP"), item},
                             {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("12345")},
                             {QStringLiteral("ORIGEM"), QStringLiteral("P")}});
        consulta(texto(automation::ciclo_sql::SituacaoItem()), {{QStringLiteral("ID_ITEM_TABELA_PCP"), item}});
        consulta(texto(automation::ciclo_sql::Q_Tara()),
                 {{QStringLiteral("P_QTD_PC"), 12}, {QStringLiteral("ID_ITEM_TABELA_PCP"), item},
                             {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("12345")}});
        consulta(texto(automation::ciclo_sql::ControlePecaDestino()), {{QStringLiteral("ID_ORDEM_VENDA"), db::Value()}});
        consulta(texto(automation::ciclo_sql::Q_ValidarEtiqueta()),
                 {{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("12345")}, {QStringLiteral("ID_ITEM_TABELA_PCP"), item}});
        consulta(texto(automation::ciclo_sql::Q_DestinoOP()),
                 {{QStringLiteral("ID_TABELA_PCP"), ordem}, {QStringLiteral("SEQUENCIAL_PRODUTO"), 101}});
        // The new lot's id, read from the first row and column, is bound into both inserts below.
        const db::Value idCaixa = consulta(texto(automation::ciclo_sql::ProximoIdLoteEntrada())).rows.at(0).at(0);
        consulta(QStringLiteral("select codigo_especie from korva_mat.tipo_movimentacao where codigo_tipo_movimentacao = :1"),
                 {{QStringLiteral("1"), QStringLiteral("10")}});
        consulta(QStringLiteral("select codigo_fabrica from korva_pcp.linha_producao where id_linha_producao = :1"),
                 {{QStringLiteral("1"), kLinha}});
        consulta(QStringLiteral("select codigo_empresa from korva_pcp.linha_producao where id_linha_producao = :1"),
                 {{QStringLiteral("1"), kLinha}});
        consulta(QStringLiteral("select p.*, e.sif from korva_pcp.parametro_numero_etiqueta p, korva_fis.empresa e "
                                "where p.codigo_empresa = e.codigo_empresa and e.codigo_empresa = :1"),
                 {{QStringLiteral("1"), 1}});
        // The box number comes from the sequence and is bound as text for NUMERO_CAIXA.
        const db::Value numero = consulta(QStringLiteral("select korva_pcp.sq_numero_caixa.nextval from dual")).rows.at(0).at(0);
        executa(texto(automation::ciclo_sql::Q_InsereLoteEntrada()),
                  {{QStringLiteral("ID_LOTE_ENTRADA"), idCaixa},
                              {QStringLiteral("NUMERO_CAIXA"), numero.toText()},
                              {QStringLiteral("SEQUENCIAL_PRODUTO"), 101},
                              {QStringLiteral("PESO"), 20.0},
                              {QStringLiteral("ID_ITEM_TABELA_PCP"), item},
                              {QStringLiteral("ID_TABELA_PCP"), ordem},
                              {QStringLiteral("PESO_PADRAO_REAL"), 0},
                              {QStringLiteral("ID_PROCESSO"), 0}});
        consulta(texto(automation::ciclo_sql::QuantidadeProduzidaItem()), {{QStringLiteral("ID_ITEM_TABELA_PCP"), item}});
        const db::Value idLinha = consulta(texto(automation::ciclo_sql::ProximoIdProducaoAutomatica())).rows.at(0).at(0);
        executa(texto(automation::ciclo_sql::Q_InsereProducao_Automatica()),
                  {{QStringLiteral("ID_PRODUCAO_AUTOMATICA"), idLinha},
                              {QStringLiteral("ID_LINHA_PRODUCAO"), kLinha},
                              {QStringLiteral("ID_PRE_ETIQUETA"), pre},
                              {QStringLiteral("ID_LOTE_ENTRADA"), idCaixa},
                              {QStringLiteral("MENSAGEM_ERRO"), QStringLiteral("Gerado Lote Entrada")}});
        tx.commit();
    }
}

// Pre-labels of the end-to-end run: past those the other two take.
constexpr qint64 kPrimeiraPontaAPonta = qint64(kLinha) * 100000 + 10001;
// 200 timed boxes after 5 warm-up boxes; the simulator is told to send all 205.
constexpr int kCaixasPontaAPonta = 200;
constexpr int kCaixasAquecimento = 5;

void estacaoPontaAPonta(benchmark::State &state)
{
    labels::TGeraEtiquetaTesteira::setConfirmationTime(0ms);
    ui::TranslationDispatcher dispatcher;
    ui::TranslationDispatcher::setMain(&dispatcher);
    setNoticeHandler([](const UserNotice &n, std::stop_token) { std::printf("aviso: %s\n", qPrintable(n.text)); });
    // The server listens on port 0 to get a free port; it closes at the end of the scope, leaving
    // the port free for the station.
    quint16 porta = 0;
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    db::Connection &c = fixture->data.connection();
    c.execute(QStringLiteral("update korva_pcp.linha_producao set port_automatizacao = :p, ativa = 1 where id_linha_producao = 50"),
              db::BindMap{{QStringLiteral("P"), db::Value::int32(porta)}});
    c.execute(QStringLiteral("update korva_pcp.parametro_balanca set porta_impressora_1 = :p where estacao = 'ESTAC01'"),
              db::BindMap{{QStringLiteral("P"), db::Value(fixture->sink.portName())}});

    TF_ProducaoAutomatizada janela;
    janela.show();
    janela.escolherLinha(janela.DBLookupComboBox1->findText(QStringLiteral("Linha Torfresma")));
    janela.btnInicio->click();
    // Without a reading thread the station did not start, and there is nothing to time.
    if (!janela.ThreadLeitura()) {
        state.SkipWithError("a estação não iniciou");
        return;
    }
    sim::SimulatorProcess controlador(
        QStringLiteral(KORVA_SIM_EXE),
        {QStringLiteral("torfresma"), QStringLiteral("--porta"), QString::number(porta), QStringLiteral("--reconexao"),
         QStringLiteral("10"), QStringLiteral("--aleatorio"), QString::number(kCaixasAquecimento + kCaixasPontaAPonta),
         QStringLiteral("--produtos"), QStringLiteral("12345"), QStringLiteral("--peso"), QStringLiteral("20-21"),
         QStringLiteral("--etiquetas"), QStringLiteral("%1-%2").arg(kPrimeiraPontaAPonta).arg(kPrimeiraPontaAPonta + 9000)});
    sim::EventJournal &diario = controlador.journal();
    // Timing starts only after the replies to the 5 warm-up boxes, so connecting and the first
    // boxes stay out of it.
    if (controlador.waitReady(30s).isEmpty() || !diario.waitFor(sim::SimEvent::Kind::Received, kCaixasAquecimento, 60s)) {
        state.SkipWithError("o controlador não recebeu as respostas das primeiras caixas");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The count is cumulative over the journal, so 205 means the 200 timed boxes have all been
        // answered.
        if (!diario.waitFor(sim::SimEvent::Kind::Received, kCaixasAquecimento + kCaixasPontaAPonta, 600s)) {
            state.SkipWithError("a estação não respondeu a todas as caixas");
            break;
        }
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Time per box: 200 boxes in 40 s give 0.2 s a box and 300 boxes per minute.
        state.SetIterationTime(segundos / kCaixasPontaAPonta);
        state.counters["caixas_por_minuto"] = kCaixasPontaAPonta / segundos * 60;
    }
    const QStringList respostas = diario.texts(sim::SimEvent::Kind::Received);
    // Counts only replies that match this exact text; the printout sets them against all replies
    // and the sink's label count.
    const auto aceitas = std::count(respostas.begin(), respostas.end(), QStringLiteral("200: Transação OK"));
    std::printf("ponta a ponta: %lld de %lld caixas aceitas, %d etiquetas na impressora\n", static_cast<long long>(aceitas),
                static_cast<long long>(respostas.size()), fixture->sink.jobCount());
    // The second click stops the station. The handlers are then cleared, since the dispatcher is a
    // local about to be destroyed.
    janela.btnInicio->click();
    controlador.stop();
    setNoticeHandler({});
    ui::TranslationDispatcher::setMain(nullptr);
}

}  // namespace

// The Fixture lives in main's frame for the whole run, and the global pointer is set before any
// benchmark is registered.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    // 300 boxes each, three pre-label ids apart, well inside the 20000 the fixture made.
    benchmark::RegisterBenchmark("accepted_box", caixaAceita)->Unit(benchmark::kMillisecond)->Iterations(300);
    benchmark::RegisterBenchmark("raw_statements", instrucoesDiretas)->Unit(benchmark::kMillisecond)->Iterations(300);
    benchmark::RegisterBenchmark("station_end_to_end", estacaoPontaAPonta)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The cycle also renders and sends the box's label, which the raw statements do not.
    reporter.printRatio("accepted_box", "raw_statements", 5.0);
    // Also the controller's socket, the reading thread's hand-off and the window's list read
    // again after each box.
    reporter.printRatio("station_end_to_end", "raw_statements", 10.0);
    // Despite its name, the map holds the benchmark's unit here, milliseconds per box: 250 ms
    // gives 60000 / 250 = 240 boxes per minute.
    const double msPorCaixa = reporter.nsPerIteration["station_end_to_end"];  // in the benchmark's unit, ms
    // Zero or less means the end-to-end run was skipped or not run, and no rate is printed.
    if (msPorCaixa > 0)
        std::printf("station_end_to_end     %.0f caixas por minuto\n", 60000.0 / msPorCaixa);
    return 0;
}
