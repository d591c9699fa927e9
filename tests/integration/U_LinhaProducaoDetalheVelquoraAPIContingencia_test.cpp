// The contingency window driven as a user drives it, on a copy of the demo plant, with a
// loopback server playing the API for the resends.

#include "integration/U_LinhaProducaoDetalheVelquoraAPIContingencia.h"
#include "integration_fixture.h"
#include "platform/db/oracle_functions.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"
#include "../support/ui_waits.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

namespace korva::test {
namespace {

using integration::TF_LinhaProducaoDetalheVelquoraAPIContingencia;

// Drives the contingency window through its buttons against a database copy, with the server clock
// pinned to kServerNow and a loopback server answering the resends. Each test builds its state
// with fixture helpers, opens a fresh window through open(), clicks as a user would, then checks
// the widgets and the rows in linha_producao, velquoraapi_contingencia and integracao_log. A line
// counts as on-line when its modo_operacao_integracao is 0, and as in contingency when it is 1
// with an open period. kOpenPeriod is the id of that open period, which pendingInDatabase also
// hard-codes as 8. Loops over cases reset the window at each pass, so every case gets a new one.
constexpr int kOpenPeriod = 8;
// The window shows this time as "10/03/2026 14:25:30" and stores it as a period's start, so tests
// compare both against it.
const DayCount kServerNow = toDayCount(QDateTime(QDate(2026, 3, 10), QTime(14, 25, 30)));

class ContingencyWindowTest : public IntegrationTest {
protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        // Pinning the clock makes opening times and period ends exact, so they can be compared
        // with EXPECT_DOUBLE_EQ.
        db::setServerClock([] { return kServerNow; });
        // Every test starts with the line using the API and in mode 0, that is on-line.
        addLine(kLine, true, 0);
    }
    void TearDown() override
    {
        // The window goes first, while the pinned clock and the fixture's database are still in
        // place.
        window.reset();
        // An empty function hands the clock back to the server.
        db::setServerClock({});
        IntegrationTest::TearDown();
    }

    /// The line in contingency: period 8 open, mode 1.
    void lineInContingency()
    {
        // Period 8 is stored without the day argument other tests pass. The update has no where
        // clause, so mode 1 is set on every line.
        addPeriod(kOpenPeriod, kLine, QStringLiteral("Queda do link da operadora"));
        exec(QStringLiteral("update korva_pcp.linha_producao set modo_operacao_integracao = 1"));
    }

    TF_LinhaProducaoDetalheVelquoraAPIContingencia &open()
    {
        // Assigning a new window destroys the previous one, so state from an earlier open never
        // carries over.
        window = std::make_unique<TF_LinhaProducaoDetalheVelquoraAPIContingencia>();
        // The id and description are set before the window is shown. The description reappears in
        // DBTextIDLinhaProducao.
        window->fIdLinhaProducao = kLine;
        window->fdescricaoLinhaProducao = QStringLiteral("7-Abate 7");
        // This is EXPECT rather than ASSERT, because a function that returns a reference cannot
        // use gtest's fatal early return.
        EXPECT_TRUE(showActive(*window));
        return *window;
    }

    int lineMode()
    {
        return int(scalar(QStringLiteral("select modo_operacao_integracao from korva_pcp.linha_producao where id_linha_producao = :id"),
                          {{QStringLiteral("ID"), db::Value::int32(kLine)}})
                       .toInt64());
    }
    int periods() { return int(scalar(QStringLiteral("select count(*) from korva_pcp.velquoraapi_contingencia")).toInt64()); }
    db::Value periodEnd(int id)
    {
        return scalar(QStringLiteral("select data_fim from korva_pcp.velquoraapi_contingencia where id_velquoraapi_contingencia = :id"),
                      {{QStringLiteral("ID"), db::Value::int32(id)}});
    }
    int pendingInDatabase()
    {
        // A log counts as pending when it is in period 8 and its status contains OFFLINE or FALHA
        // in any case. So "Offline" and "Falha na Execução" count, while "Executada" and
        // "Resolvido" do not.
        return int(scalar(QStringLiteral("select count(*) from korva_mat.integracao_log where id_velquoraapi_contingencia = 8 "
                                         "and (upper(situacao) like '%OFFLINE%' or upper(situacao) like '%FALHA%')"))
                       .toInt64());
    }
    static QList<int> gridIds(TF_LinhaProducaoDetalheVelquoraAPIContingencia &w)
    {
        // Rows are read straight from the window's own query, so the list is what the grid holds.
        // An inactive query gives an empty list.
        QList<int> ids;
        db::Query &logs = *w.QLogsContingencia;
        for (int row = 0; logs.isActive() && row < logs.recordCount(); ++row)
            ids << int(logs.valueAt(row, logs.fieldIndex(QStringLiteral("ID_INTEGRACAO_LOG"))).toInt64());
        return ids;
    }

    // These are scripted answers for message boxes. A test states the button and the text it
    // expects before it clicks.
    ModalScript modals;
    std::unique_ptr<TF_LinhaProducaoDetalheVelquoraAPIContingencia> window;
};

TEST_F(ContingencyWindowTest, ALineWithoutAnOpenPeriodOpensOnlineWithANewPeriodToFill)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no period", [] {}},
        {"latest period closed", [&] {
             // Unlike lineInContingency's call, these pass a day. The window must still open
             // on-line, because stored periods alone do not put the line in contingency.
             addPeriod(2, kLine, QStringLiteral("Antiga"), slaughterDay() - 3);
             addPeriod(5, kLine, QStringLiteral("Recente"), slaughterDay() - 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The count is taken before opening, to show that opening alone stores no period.
        const int before = periods();
        auto &w = open();
        EXPECT_TRUE(w.pnlGridLogs->isHidden());
        // On-line, the log grid is hidden and the window is shorter by the grid's height than the
        // 419 it has with the grid shown.
        EXPECT_EQ(w.height(), 419 - w.pnlGridLogs->height());
        EXPECT_EQ(w.pnlOnLine->text(), QStringLiteral("API Online"));
        EXPECT_EQ(w.bModo->text(), QStringLiteral("Ativar Modo Offline"));
        EXPECT_FALSE(w.DBMMotivoContingencia->isReadOnly());
        EXPECT_TRUE(w.DBMMotivoContingencia->toPlainText().isEmpty());
        EXPECT_EQ(w.DBTextIDLinhaProducao->text(), QStringLiteral("7-Abate 7"));
        // The opening time comes from the pinned server clock.
        EXPECT_EQ(w.DBTexDataContingencia->text(), QStringLiteral("10/03/2026 14:25:30"));
        EXPECT_FALSE(w.femContingencia);
        EXPECT_EQ(periods(), before) << "nothing stored until the switch";
        window.reset();
    }
}

TEST_F(ContingencyWindowTest, ABlankReasonIsRefusedAndNothingIsWritten)
{
    auto &w = open();
    // Spaces alone are refused the same way as an empty reason.
    QTest::keyClicks(w.DBMMotivoContingencia, QStringLiteral("   "));
    // This is set before the click because the box is modal and is answered while the click runs.
    modals.answerMessage(QMessageBox::Ok, QStringLiteral("Informe o motivo de contingência!"));
    w.bModo->click();
    EXPECT_EQ(modals.messages(), QStringList{QStringLiteral("Informe o motivo de contingência!")});
    EXPECT_TRUE(w.isVisible());
    // Focus comes back to the reason field after the box closes, which may take an event loop
    // turn, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return w.DBMMotivoContingencia->hasFocus(); }));
    EXPECT_EQ(periods(), 0);
    EXPECT_EQ(lineMode(), 0);
    EXPECT_FALSE(w.femContingencia);
}

TEST_F(ContingencyWindowTest, SwitchingOfflineStoresThePeriodSetsTheLinesModeAndCloses)
{
    auto &w = open();
    // The period's id exists as soon as the window opens, before anything is stored, and the
    // stored row must keep it.
    const int id = w.QVelquoraAPIContingencia->field(QStringLiteral("ID_VELQUORAAPI_CONTINGENCIA")).asInteger();
    // Moving the clock shows which time is stored: DATA_INICIO stays at kServerNow, the opening
    // time, and not the click time.
    db::setServerClock([] { return kServerNow + 0.25; });  // the switch happens later than the opening
    QTest::keyClicks(w.DBMMotivoContingencia, QStringLiteral("Queda do link da operadora"));
    w.bModo->click();

    EXPECT_TRUE(modals.asked().empty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.femContingencia);
    EXPECT_EQ(lineMode(), 1);
    db::Query q;
    q.sql().setText(QStringLiteral("select * from korva_pcp.velquoraapi_contingencia"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("ID_VELQUORAAPI_CONTINGENCIA")).asInteger(), id);
    EXPECT_EQ(q.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), kLine);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("DATA_INICIO")).asDateTime(), kServerNow) << "the time the window was opened";
    EXPECT_EQ(q.field(QStringLiteral("MOTIVO")).asString(), QStringLiteral("Queda do link da operadora"));
    EXPECT_EQ(q.field(QStringLiteral("USUARIO_CONTINGENCIA")).asString(), QStringLiteral("KORVA"));
    EXPECT_TRUE(q.field(QStringLiteral("DATA_FIM")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("USUARIO_ONLINE")).isNull());
    // Everything written by the switch was committed, so no transaction is left open.
    EXPECT_FALSE(data.connection().inTransaction());
}

TEST_F(ContingencyWindowTest, ALineInContingencyOpensOfflineWithItsPendingLogsOldestFirst)
{
    lineInContingency();
    // Logs 301 to 303 are pending in period 8. Log 304 is already "Executada" and 305 belongs to
    // period 7, so neither may appear in the grid.
    addLog(301, kResourcePesagem, QStringLiteral("20/03/2026 07:00:00"), QStringLiteral("enviarPesagensAbate (id_lote_abate)"),
           QStringLiteral("41"), QStringLiteral("Offline"), kOpenPeriod);
    addLog(302, kResourceRecebimento, QStringLiteral("01/04/2026 08:00:00"),
           QStringLiteral("excluirRecebimento (Ordem Compra Gado)"), QStringLiteral("10"), QStringLiteral("Falha na Execução"),
           kOpenPeriod);
    addLog(303, kResourceEscala, QStringLiteral("15/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
           QStringLiteral("10/03/2026"), QStringLiteral("Offline"), kOpenPeriod);
    addLog(304, kResourceEscala, QStringLiteral("14/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
           QStringLiteral("09/03/2026"), QStringLiteral("Executada"), kOpenPeriod);
    addLog(305, kResourceEscala, QStringLiteral("14/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
           QStringLiteral("09/03/2026"), QStringLiteral("Offline"), kOpenPeriod - 1);

    auto &w = open();
    EXPECT_FALSE(w.pnlGridLogs->isHidden());
    EXPECT_EQ(w.height(), 419);
    EXPECT_EQ(w.pnlOnLine->text(), QStringLiteral("API Offline"));
    EXPECT_EQ(w.bModo->text(), QStringLiteral("Ativar Modo Online"));
    EXPECT_TRUE(w.DBMMotivoContingencia->isReadOnly());
    EXPECT_EQ(w.DBMMotivoContingencia->toPlainText(), QStringLiteral("Queda do link da operadora"));
    EXPECT_TRUE(w.femContingencia);
    // By logging time read as a date, not by id and not as text.
    EXPECT_EQ(gridIds(w), (QList<int>{303, 301, 302}));
    // Only visible columns are compared.
    const QList<ui::DatasetGrid::Column> columns = w.cxGridLogs->columns();
    QStringList titles;
    for (const auto &column : columns)
        if (column.visible)
            titles << column.title;
    EXPECT_EQ(titles, (QStringList{"Id", "Situação", "Data/Hora do envio", "Identificador", "Chave", "Mensagem Retorno",
                                   "JSON (Enviado)", "JSON (Retorno)"}));
}

TEST_F(ContingencyWindowTest, SwitchingOnlineResendsThePendingLogsOldestFirstThenClosesThePeriod)
{
    struct Case {
        const char *name;
        bool withLogs;
    };
    // This adds the data the resends read to rebuild their JSON.
    addSlaughterData();
    for (const Case &c : {Case{"no pending log", false}, Case{"three pending logs", true}}) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared at each pass, so the second case starts from the same state as
        // the first.
        exec(QStringLiteral("delete korva_mat.integracao_log"));
        exec(QStringLiteral("delete korva_pcp.velquoraapi_contingencia"));
        lineInContingency();
        if (c.withLogs) {
            addLog(301, kResourcePesagem, QStringLiteral("20/03/2026 07:00:00"),
                   QStringLiteral("enviarPesagensAbate (id_lote_abate)"), QStringLiteral("41"), QStringLiteral("Offline"),
                   kOpenPeriod);
            addLog(302, kResourceRecebimento, QStringLiteral("01/04/2026 08:00:00"),
                   QStringLiteral("excluirRecebimento (Ordem Compra Gado)"), QStringLiteral("10"),
                   QStringLiteral("Falha na Execução"), kOpenPeriod);
            addLog(303, kResourceEscala, QStringLiteral("15/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
                   QStringLiteral("10/03/2026"), QStringLiteral("Offline"), kOpenPeriod);
        }
        const size_t before = server.requests().size();
        auto &w = open();
        // The success box is expected in both cases, even when there is nothing to resend.
        modals.answerMessage(QMessageBox::Ok, QStringLiteral("Operação Relizada com Sucesso!"));
        w.bModo->click();

        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.femContingencia);
        EXPECT_EQ(lineMode(), 0);
        // The period ends at the pinned clock time, and USUARIO_ONLINE gets the session user.
        EXPECT_DOUBLE_EQ(periodEnd(kOpenPeriod).toDouble(), kServerNow);
        EXPECT_EQ(scalar(QStringLiteral("select usuario_online from korva_pcp.velquoraapi_contingencia")).toText(),
                  QStringLiteral("KORVA"));
        EXPECT_EQ(pendingInDatabase(), 0);
        QStringList paths;
        for (size_t i = before; i < server.requests().size(); ++i)
            paths << server.requests()[i].path;
        const QStringList expectedPaths =
            c.withLogs ? QStringList{"/api/escala-abate", "/api/pesagem-abate", "/api/recebimento"} : QStringList{};
        EXPECT_EQ(paths, expectedPaths);
        // The progress bar moves one step per resent log. With no logs, both value and maximum
        // stay 0.
        EXPECT_EQ(w.prsb_processamentol_logs->value(), c.withLogs ? 3 : 0);
        EXPECT_EQ(w.prsb_processamentol_logs->maximum(), c.withLogs ? 3 : 0);
        EXPECT_FALSE(data.connection().inTransaction());
        window.reset();
    }
}

TEST_F(ContingencyWindowTest, LogsLeftPendingKeepTheLineInContingencyWithTheirCount)
{
    addSlaughterData();
    struct Case {
        const char *name;
        std::vector<std::pair<int, QString>> logs;  // resource, identifier
        QString message;
        int pendingAfter;
    };
    // No resend knows this identifier, so such a log is left alone and stays pending.
    const QString unknown = QStringLiteral("importarRomaneio (Romaneio)");
    const QString escala = QStringLiteral("enviarEscalaAbate (Data Abate)");
    const Case cases[] = {
        {"one log no operation resends", {{kResourceEscala, unknown}},
         QStringLiteral("Não foi possível ativar o modo Online, existe 1 log pendente"), 1},
        {"two logs no operation resends", {{kResourceEscala, unknown}, {kResourcePesagem, unknown}},
         QStringLiteral("Não foi possível ativar o modo Online, existem 2 logs pendentes"), 2},
        // The rejected resend logs a failure of its own, which the re-query counts too.
        {"one resend rejected", {{kResourceEscala, escala}},
         QStringLiteral("Não foi possível ativar o modo Online, existem 2 logs pendentes"), 1},
    };
    // The fallback answers every request with this refusal, so in the "one resend rejected" case
    // the only resend fails.
    server.setFallback(ScriptedAnswer::reply(R"({"result":0,"status":"Escala bloqueada"})"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete korva_mat.integracao_log"));
        exec(QStringLiteral("delete korva_pcp.velquoraapi_contingencia"));
        lineInContingency();
        // Log ids start at 401, because ++id runs before each addLog.
        int id = 400;
        for (const auto &[resource, identifier] : c.logs)
            addLog(++id, resource, QStringLiteral("10/03/2026 08:00:00"), identifier, QStringLiteral("10/03/2026"),
                   QStringLiteral("Offline"), kOpenPeriod);
        // Failures are cleared per case, so each case expects exactly its own message.
        failures.clear();
        auto &w = open();
        w.bModo->click();

        // The message is singular for one log ("existe 1 log pendente") and plural from two on
        // ("existem 2 logs pendentes").
        EXPECT_EQ(failures, QStringList{c.message});
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.femContingencia);
        EXPECT_EQ(w.bModo->text(), QStringLiteral("Ativar Modo Online"));
        EXPECT_EQ(lineMode(), 1);
        EXPECT_TRUE(periodEnd(kOpenPeriod).isNull()) << "the period's end went with the rollback";
        // After the rollback only the original logs remain: 1 for a single log or a rejected
        // resend, and 2 for two logs.
        EXPECT_EQ(pendingInDatabase(), c.pendingAfter);
        EXPECT_EQ(gridIds(w).size(), c.pendingAfter) << "the list shows what is pending after the rollback";
        EXPECT_FALSE(data.connection().inTransaction());
        window.reset();
    }

}

TEST_F(ContingencyWindowTest, AFailedSwitchIsRepeatedWholeByTheNextClick)
{
    addSlaughterData();
    lineInContingency();
    addLog(401, kResourceEscala, QStringLiteral("10/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
           QStringLiteral("10/03/2026"), QStringLiteral("Offline"), kOpenPeriod);
    // Only the first request is scripted with the refusal. The second click's resend is not, and
    // the test expects it to be accepted.
    server.script({ScriptedAnswer::reply(R"({"result":0,"status":"Escala bloqueada"})")});
    auto &w = open();
    w.bModo->click();
    // The count is two: the original log plus the failure its rejected resend logged.
    EXPECT_EQ(failures, QStringList{QStringLiteral("Não foi possível ativar o modo Online, existem 2 logs pendentes")});

    modals.answerMessage(QMessageBox::Ok, QStringLiteral("Operação Relizada com Sucesso!"));
    w.bModo->click();
    // This is still the single failure from the first click, because the second click raised
    // nothing.
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.femContingencia);
    EXPECT_EQ(lineMode(), 0);
    EXPECT_FALSE(periodEnd(kOpenPeriod).isNull());
    EXPECT_EQ(pendingInDatabase(), 0);
    // There is one request per click, since the failed switch is repeated whole, resend included.
    EXPECT_EQ(server.requests().size(), 2u);
}

// The line's mode cannot be written: the period is not stored either, and the next click
// stores both.
TEST_F(ContingencyWindowTest, AFailedOfflineSwitchStoresThePeriodWithTheNextClick)
{
    auto &w = open();
    QTest::keyClicks(w.DBMMotivoContingencia, QStringLiteral("Queda do link da operadora"));
    // The original SQL lines are kept so the query can be restored for the second click.
    const QStringList update = w.qAtualizaLinhaProducao->sql().lines();
    // A table that does not exist makes the mode update fail inside the switch.
    w.qAtualizaLinhaProducao->sql().setText(QStringLiteral(
        "update korva_pcp.tabela_inexistente set modo = :modo_operacao_integracao where id = :id_linha_producao"));
    w.bModo->click();
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(w.femContingencia);
    EXPECT_EQ(lineMode(), 0);
    // The period row was dropped along with the failed update, so both are written together or not
    // at all.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_pcp.velquoraapi_contingencia")).toInt64(), 0);

    failures.clear();
    // With the real SQL back, the same click now stores the period and mode 1.
    w.qAtualizaLinhaProducao->sql() = update;
    w.bModo->click();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(w.femContingencia);
    EXPECT_EQ(lineMode(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_pcp.velquoraapi_contingencia")).toInt64(), 1);
}

TEST_F(ContingencyWindowTest, LeavingWithSairChangesNothing)
{
    // Both states are tried: on-line with a typed reason, and in contingency with period 8 open.
    for (const bool inContingency : {false, true}) {
        SCOPED_TRACE(inContingency ? "off-line state" : "on-line state");
        // Each pass resets to on-line with no periods, because the previous pass may have left
        // period 8 behind.
        exec(QStringLiteral("delete korva_pcp.velquoraapi_contingencia"));
        exec(QStringLiteral("update korva_pcp.linha_producao set modo_operacao_integracao = 0"));
        if (inContingency)
            lineInContingency();
        auto &w = open();
        if (!inContingency)
            QTest::keyClicks(w.DBMMotivoContingencia, QStringLiteral("Teste"));
        w.B_Sair->click();
        EXPECT_FALSE(w.isVisible());
        // Sair leaves femContingencia as the window found the line.
        EXPECT_EQ(w.femContingencia, inContingency);
        EXPECT_EQ(periods(), inContingency ? 1 : 0);
        EXPECT_EQ(lineMode(), inContingency ? 1 : 0);
        if (inContingency) {
            EXPECT_TRUE(periodEnd(kOpenPeriod).isNull());
        }
        EXPECT_TRUE(modals.asked().empty());
        window.reset();
    }
}

TEST_F(ContingencyWindowTest, PicturesOfBothStates)
{
    // The macro names the output folder, which is created if it is missing.
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    for (const bool inContingency : {false, true}) {
        if (inContingency) {
            lineInContingency();
            addLog(301, kResourceEscala, QStringLiteral("10/03/2026 08:00:00"), QStringLiteral("enviarEscalaAbate (Data Abate)"),
                   QStringLiteral("10/03/2026"), QStringLiteral("Offline"), kOpenPeriod);
            addLog(302, kResourcePesagem, QStringLiteral("10/03/2026 09:12:40"),
                   QStringLiteral("enviarPesagensAbate (id_lote_abate)"), QStringLiteral("41"),
                   QStringLiteral("Falha na Execução"), kOpenPeriod);
        }
        auto &w = open();
        // grab renders the window as shown, so the picture's height follows the grid's visibility.
        const QImage picture = w.grab().toImage();
        EXPECT_EQ(picture.height(), inContingency ? 419 : 419 - w.pnlGridLogs->height());
        // The files end in _online.png and _offline.png.
        EXPECT_TRUE(picture.save(QStringLiteral(KORVA_SCREENSHOT_DIR "/F_LinhaProducaoDetalheVelquoraAPIContingencia_%1.png")
                                     .arg(inContingency ? QStringLiteral("offline") : QStringLiteral("online"))));
        window.reset();
    }
}

}  // namespace
}  // namespace korva::test
