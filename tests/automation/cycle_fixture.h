#pragma once
// The production cycle's tests: a copy of the demo plant (made once per program) with a
// line of our own, its user, the company's production parameters, a product with its
// packaging, an order of the day with the heads taken in for its item, and pre-labels;
// bound under "Data_Base" for each test, with the server's clock at 15/12/2026 10:00, a raw
// printer sink as the station's label printer, and label messages recorded instead of
// shown. The cycle runs on a reading thread
// of the test (a worker with its own connection), as on a station.

#include "automation/ciclo_caixa.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/label_messages.h"
#include "platform/db/database.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/query.h"
#include "printer_sink.h"
#include "../support/temp_database.h"
#include "../support/ui_waits.h"
#include "../support/sql_rows.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace korva::test {

/// Everything the cycle handed to the window, in order.
class SaidaGravada : public automation::SaidaCiclo {
public:
    void Log(const QString &texto) override { add(logs_, texto); }
    void responderControlador(const QString &texto) override { add(respostas_, texto); }
    void codigoSIF(const QString &sif) override { add(sifs_, sif); }
    void Aguardando() override { add(passos_, QStringLiteral("Aguardando")); }
    void ExecutaBotaoAtualizar() override { add(passos_, QStringLiteral("ExecutaBotaoAtualizar")); }
    void erroThread(bool reinicia) override { add(passos_, QStringLiteral("erroThread %1").arg(reinicia)); }

    QStringList logs() const { return get(logs_); }
    QStringList respostas() const { return get(respostas_); }
    QStringList passos() const { return get(passos_); }
    QStringList sifs() const { return get(sifs_); }
    void limpar()
    {
        std::lock_guard lock(mutex_);
        logs_.clear();
        respostas_.clear();
        passos_.clear();
        sifs_.clear();
    }

private:
    void add(QStringList &lista, const QString &texto)
    {
        std::lock_guard lock(mutex_);
        lista << texto;
    }
    QStringList get(const QStringList &lista) const
    {
        std::lock_guard lock(mutex_);
        return lista;
    }
    mutable std::mutex mutex_;
    QStringList logs_, respostas_, passos_, sifs_;
};

/// A reading thread for tests: one CicloCaixa living on a worker thread; each call runs
/// there while the test's event loop runs (label runs show their steps through it).
class LeituraDeTeste {
public:
    LeituraDeTeste(automation::EstacaoCiclo estacao, automation::SaidaCiclo &saida, std::uint32_t semente)
        : worker_([this, estacao, &saida, semente](std::stop_token parada) {
              automation::CicloCaixa ciclo(estacao, saida, semente);
              for (;;) {
                  std::function<void(automation::CicloCaixa &, std::stop_token)> tarefa;
                  {
                      std::unique_lock lock(mutex_);
                      if (!pronto_.wait(lock, parada, [this] { return !tarefas_.empty(); }))
                          return;
                      tarefa = std::move(tarefas_.front());
                      tarefas_.pop_front();
                  }
                  tarefa(ciclo, parada);
              }
          })
    {
    }
    ~LeituraDeTeste()
    {
        worker_.request_stop();
        worker_.join();
    }

    /// Runs `f` on the reading thread; fails the test when it does not end within the bound.
    void noCiclo(const std::function<void(automation::CicloCaixa &, std::stop_token)> &f)
    {
        auto feito = std::make_shared<std::atomic<bool>>(false);
        {
            std::lock_guard lock(mutex_);
            tarefas_.push_back([f, feito](automation::CicloCaixa &c, std::stop_token parada) {
                f(c, parada);
                *feito = true;
            });
        }
        pronto_.notify_all();
        EXPECT_TRUE(waitUntil([&] { return feito->load(); })) << "the cycle did not end";
    }
    /// One box; the cycle's answer (false: the thread must end).
    bool processar(const QString &registro, const QString &erroLeitura = {})
    {
        bool continua = false;
        noCiclo([&](automation::CicloCaixa &c, std::stop_token parada) { continua = c.processar(registro, erroLeitura, parada); });
        return continua;
    }

private:
    std::mutex mutex_;
    std::condition_variable_any pronto_;
    std::deque<std::function<void(automation::CicloCaixa &, std::stop_token)>> tarefas_;
    std::jthread worker_;
};

/// A record string: product (9), pre-label (10), marks "R1", "0", pieces (2), "%", grams, "g".
inline QString registro(qint64 produto, qint64 preEtiqueta, int pecas, const QString &gramas)
{
    return QStringLiteral("%1%2R10%3%%4g")
        .arg(produto, 9, 10, QLatin1Char('0'))
        .arg(preEtiqueta, 10, 10, QLatin1Char('0'))
        .arg(pecas, 2, 10, QLatin1Char('0'))
        .arg(gramas);
}

/// The fixture's ids.
constexpr int kLinha = 50;
constexpr int kProduto = 1001;     // sequencial_produto of product "54321"
constexpr int kCodigoProduto = 54321;
constexpr int kOrdem = 500;
constexpr int kItem = 5001;
constexpr int kTipoProducao = 10;  // movement type of production, species "PRD"

class CycleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pristine() = std::make_unique<TempDatabase>();
        hostdb::createDemoPlant(pristine()->path());
        std::unique_ptr<db::Connection> c = hostdb::openHostDatabase(pristine()->path());
        db::Transaction tx(*c);
        plantaDoCiclo(*c);
        tx.commit();
    }
    static void TearDownTestSuite() { pristine().reset(); }

    void SetUp() override
    {
        for (const QString &suffix : {QString(), QStringLiteral("-sequences")})
            ASSERT_TRUE(QFile::copy(pristine()->path() + suffix, file.path() + suffix));
        hostdb::HostSession::reset();
        data.bind(hostdb::openHostDatabase(file.path()));
        db::setServerClock([this] { return agora.load(); });
        previousWindow = labels::setMessageWindow([this](const QString &text, int, bool) {
            std::lock_guard lock(mutex);
            messages << text;
        });
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(0));
        ASSERT_TRUE(sink.start()) << sink.errorString().toStdString();
        estacao.vEsteira = QStringLiteral("Torfresma");
        estacao.idLinhaJanela = kLinha;
        estacao.empresaLinhaJanela = 1;
        estacao.nomeEstacao = QStringLiteral("ESTAC01");
        estacao.portaImpressora = QStringLiteral("127.0.0.1:%1").arg(sink.port());
    }
    void TearDown() override
    {
        leitura.reset();
        EXPECT_TRUE(labels::LabelJob::stopAll(std::chrono::milliseconds(kEventBoundMs)));
        sink.stop();
        labels::setMessageWindow(previousWindow);
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(800));
        db::setServerClock({});
        hostdb::HostSession::reset();
    }

    static std::unique_ptr<TempDatabase> &pristine()
    {
        static std::unique_ptr<TempDatabase> db;
        return db;
    }
    static DayCount quando(int dia, int hora, int minuto = 0)
    {
        return toDayCount(QDateTime(QDate(2026, 12, dia), QTime(hora, minuto)));
    }

public:
    /// Runs a statement (for the cases' set-ups).
    void executar(const QString &sql) { exec(sql); }

protected:
    int exec(const QString &sql, const Binds &binds = {}) { return runSql(sql, binds); }
    db::Value scalar(const QString &sql, const Binds &binds = {}) { return firstValue(sql, binds); }
    int contar(const QString &sql) { return int(scalar(QStringLiteral("select count(*) from ") + sql).toInt64()); }

    /// The line, its user, the parameters, a product of 10 kg net in a 0.5 kg box, an order
    /// programmed for today with one item of 1000 kg (1 to 20 pieces) for the home market
    /// and 100 heads taken into production for it, pre-labels 1 to 12.
    static void plantaDoCiclo(db::Connection &c)
    {
        const QStringList linhas = {
            // The demo plant's users, movement type 10 ("PRD") and inspection number 1234 are used.
            QStringLiteral("update korva_pcp.parametros set producao = 10, hora_inicio_dia = null where codigo_empresa = 1"),
            QStringLiteral("insert into korva_ven.linha (codigo_linha, descricao, origem) values (9, 'Bovinos', 'P')"),
            QStringLiteral("insert into korva_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) "
                           "values (109, 'Contrafilé', 7, 1)"),
            QStringLiteral("insert into korva_ven.embalagem (id_embalagem, descricao, peso_embalagem) values (9, 'Caixa', 0.5)"),
            QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_unidade_medida, "
                           "codigo_linha, codigo_material, id_embalagem, peso_liquido, peso_bruto, dias_validade) "
                           "values (1001, '54321', 'Contrafilé', 'P', 9, 109, 9, 10, 10, 90)"),
            QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, codigo_fabrica, "
                           "utiliza_esteira_automatizada, fornecedor_esteira_automat, imprime_etiqueta_erro, "
                           "id_layout_pre_etq_erro) values (50, 'Linha Torfresma', 1, '7', 1, 'Torfresma', 0, 3)"),
            QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario) "
                           "values (korva_pcp.sq_usuario_linha_producao.nextval, 50, 'KORVA')"),
            QStringLiteral("insert into korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao, "
                           "data_programacao, prioridade) values (500, 1, 50, 'OP do dia', to_date('15/12/2026', 'DD/MM/YYYY'), 1)"),
            QStringLiteral("insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, operacao, "
                           "quantidade_produzir, qtd_minima_pecas, qtd_maxima_pecas, sexo) values (5001, 500, 1001, 'P', 1000, 1, 20, 'M')"),
            // The item goes to the home market, which checks pieces against heads: 100 heads
            // taken in, two pieces a head.
            QStringLiteral("update korva_ven.produto set qtde_pecas_cabeca = 2 where sequencial_produto = 1001"),
            QStringLiteral("insert into korva_pcp.entrada_materia_prima (id_entrada_materia_prima, id_item_tabela_pcp, "
                           "quantidade_cabecas) values (korva_pcp.sq_entrada_materia_prima.nextval, 5001, 100)"),
        };
        for (const QString &sql : linhas)
            c.execute(sql);
        // The test line's pre-labels are numbered 1 to 12; the demo plant's own lines got
        // theirs from the same sequence, so those numbers are taken from them first.
        c.execute(QStringLiteral("delete from korva_pcp.pre_etiqueta where id_pre_etiqueta between 1 and 12"));
        for (int id = 1; id <= 12; ++id)
            c.execute(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, sequencial_produto) "
                                     "values (:id, 50, 1001)"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int32(id)}});
    }
    /// Starts the reading thread with the station as the test set it.
    LeituraDeTeste &iniciar(std::uint32_t semente = 7)
    {
        leitura = std::make_unique<LeituraDeTeste>(estacao, saida, semente);
        return *leitura;
    }
    /// The message of the automated production row of a pre-label, newest first.
    QStringList mensagensDaPreEtiqueta(int id)
    {
        db::Query q;
        q.sql().setText(QStringLiteral("select mensagem_erro from korva_pcp.producao_automatica where id_pre_etiqueta = :id "
                                       "order by id_producao_automatica"));
        q.param(QStringLiteral("id")).setAsInteger(id);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    std::atomic<DayCount> agora{quando(15, 10)};
    sim::PrinterSink sink;
    std::mutex mutex;
    QStringList messages;
    labels::MessageWindow previousWindow;
    automation::EstacaoCiclo estacao;
    SaidaGravada saida;
    std::unique_ptr<LeituraDeTeste> leitura;
};

}  // namespace korva::test
