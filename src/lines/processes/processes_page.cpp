/*
 * Builds the production line's processes page and keeps its parts in step. Q_Processos lists the
 * line's processes by sequence, and UPD_Processos holds the SQL that writes its rows back. The two
 * station queries are keyed by the current process. Whenever the process list is opened or its
 * current row moves, the station queries are reopened, and opening the list also re-enables the
 * buttons. The buttons hand the current row to the process editor and then reopen the list. The
 * close check first posts any edit still pending, then asks ProcessRules, which reads the
 * database.
 */
#include "lines/processes/processes_page.h"

#include "host/child_rows.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/flag_cell_delegate.h"
#include "lines/processes/process_rules.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace korva {

namespace {

// Builds, without opening, the station query of one side of a process. Its
// :ID_LINHA_PRODUCAO_PROCESSO parameter is filled and the query opened only by abreTerminais. The
// constructor calls it with "E" for entry and "S" for exit.
db::Query *stationsOfType(const QString &type, QObject *parent)
{
    auto *q = new db::Query(QStringLiteral("Data_Base"), parent);
    // "E" names the query Q_TerminaisEntrada; any other type gives Q_TerminaisSaida.
    q->setObjectName(QStringLiteral("Q_Terminais") + (type == QLatin1String("E") ? QStringLiteral("Entrada") : QStringLiteral("Saida")));
    // The type is written into the SQL text by arg rather than bound. The LEFT JOIN keeps a
    // station row whose scale parameter has no match, with an empty alias and computer name. Rows
    // come in the order of the station row's id.
    q->sql() = QStringList{
        QStringLiteral("SELECT T.ID_PARAMETRO_BALANCA, PB.NOME_ALIAS, PB.ESTACAO"),
        QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL T"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = T.ID_PARAMETRO_BALANCA"),
        QStringLiteral(" WHERE T.ID_LINHA_PRODUCAO_PROCESSO = :ID_LINHA_PRODUCAO_PROCESSO AND T.TIPO = '%1'").arg(type),
        QStringLiteral(" ORDER BY T.ID_LINHA_PRODUCAO_PROC_TERM"),
    };
    return q;
}

// Gives both station lists the same read-only, three-column layout, with widths of 50, 170 and
// 130.
ui::DatasetGrid *stationsGrid(const QString &name, db::Query *stations, QWidget *parent)
{
    auto *grid = new ui::DatasetGrid(parent);
    grid->setObjectName(name);
    grid->setReadOnly(true);
    grid->setDataset(stations);
    grid->addColumn(QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("Cód."), 50);
    grid->addColumn(QStringLiteral("NOME_ALIAS"), QStringLiteral("Estação Trabalho"), 170);
    grid->addColumn(QStringLiteral("ESTACAO"), QStringLiteral("Nome Computador"), 130);
    return grid;
}

}  // namespace

// The order matters: the queries exist before the grids bound to them, Q_Processos exists before
// the editor is linked to it, and the hooks are set last. The closing atualizaBotoes sets the
// buttons from the query's state before abre opens it.
ProcessesPage::ProcessesPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProcessesPage"));

    // Datasets
    Q_Processos = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Processos->setObjectName(QStringLiteral("Q_Processos"));
    // The :ID_LINHA_PRODUCAO parameter is set by abre. DECODE shows 'A' as Automática and every
    // other code as Manual, which matches the two codes of ProcessRules::codigoPesagem. The LEFT
    // JOINs keep a row whose process or warehouse is not found, with an empty description.
    child_rows::prepara(
        *Q_Processos, UPD_Processos,
        {QStringLiteral("SELECT L.ID_LINHA_PRODUCAO_PROCESSO, L.ID_LINHA_PRODUCAO, L.ID_PROCESSO, L.SEQUENCIA, L.PESAGEM_ENTRADA,"),
         QStringLiteral("       L.PESAGEM_SAIDA, L.AGRUPAR, L.IMPRIMIR_ETIQUETA, L.CODIGO_ALMOXARIFADO, L.GERAR_RESULTADO_CUSTO,"),
         QStringLiteral("       P.DESCRICAO DESCRICAO_PROCESSO,"),
         QStringLiteral("       DECODE(L.PESAGEM_ENTRADA, 'A', 'Automática', 'Manual') DESCRICAO_ENTRADA,"),
         QStringLiteral("       DECODE(L.PESAGEM_SAIDA, 'A', 'Automática', 'Manual') DESCRICAO_SAIDA,"),
         QStringLiteral("       A.NOME DESCRICAO_ALMOXARIFADO"),
         QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO_PROCESSO L"),
         QStringLiteral("  LEFT JOIN KORVA_PCP.PROCESSO P ON P.ID_PROCESSO = L.ID_PROCESSO"),
         QStringLiteral("  LEFT JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO"),
         QStringLiteral(" WHERE L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
         QStringLiteral(" ORDER BY L.SEQUENCIA")});
    // Writes every stored column and finds the row through the OLD_ parameter rather than the
    // current key field.
    UPD_Processos.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.LINHA_PRODUCAO_PROCESSO SET ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO, ID_PROCESSO = :ID_PROCESSO, "
        "SEQUENCIA = :SEQUENCIA, PESAGEM_ENTRADA = :PESAGEM_ENTRADA, PESAGEM_SAIDA = :PESAGEM_SAIDA, AGRUPAR = :AGRUPAR, "
        "IMPRIMIR_ETIQUETA = :IMPRIMIR_ETIQUETA, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, "
        "GERAR_RESULTADO_CUSTO = :GERAR_RESULTADO_CUSTO WHERE ID_LINHA_PRODUCAO_PROCESSO = :OLD_ID_LINHA_PRODUCAO_PROCESSO")};
    // The key column is among the inserted values, so a new row must already carry its
    // ID_LINHA_PRODUCAO_PROCESSO when it is posted.
    UPD_Processos.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PRODUCAO_PROCESSO (ID_LINHA_PRODUCAO_PROCESSO, ID_LINHA_PRODUCAO, ID_PROCESSO, SEQUENCIA, "
        "PESAGEM_ENTRADA, PESAGEM_SAIDA, AGRUPAR, IMPRIMIR_ETIQUETA, CODIGO_ALMOXARIFADO, GERAR_RESULTADO_CUSTO) VALUES "
        "(:ID_LINHA_PRODUCAO_PROCESSO, :ID_LINHA_PRODUCAO, :ID_PROCESSO, :SEQUENCIA, :PESAGEM_ENTRADA, :PESAGEM_SAIDA, :AGRUPAR, "
        ":IMPRIMIR_ETIQUETA, :CODIGO_ALMOXARIFADO, :GERAR_RESULTADO_CUSTO)")};
    // Deletes by the OLD_ key, like the update.
    UPD_Processos.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PRODUCAO_PROCESSO WHERE ID_LINHA_PRODUCAO_PROCESSO = :OLD_ID_LINHA_PRODUCAO_PROCESSO")};
    Q_TerminaisEntrada = stationsOfType(QStringLiteral("E"), this);
    Q_TerminaisSaida = stationsOfType(QStringLiteral("S"), this);

    // Controls
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *buttons = new QHBoxLayout;
    B_IncluiProcesso = new ui::SpeedButton(QStringLiteral("B_IncluiProcesso"), QStringLiteral("Inclui Processo Produção"),
                                           QStringLiteral("Inclui um processo na linha"), this);
    B_AlteraProcesso = new ui::SpeedButton(QStringLiteral("B_AlteraProcesso"), QStringLiteral("Altera Processo Produção"),
                                           QStringLiteral("Altera o processo selecionado"), this);
    B_ExcluiProcesso = new ui::SpeedButton(QStringLiteral("B_ExcluiProcesso"), QStringLiteral("Exclui Processo Produção"),
                                           QStringLiteral("Exclui o processo selecionado"), this);
    for (ui::SpeedButton *b : {B_IncluiProcesso, B_AlteraProcesso, B_ExcluiProcesso})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The grid's bands: weighing over entry and exit, production order over grouping and
    // label, costing over the result analysis.
    auto *bands = new QLabel(QStringLiteral("Pesagem: Entrada, Saída  ·  Ordem Produção: Agrupar, Imprimir Etiqueta  ·  "
                                            "Custeio: Análise Resultado"),
                             this);
    bands->setObjectName(QStringLiteral("LabelBandas"));
    bands->setEnabled(false);
    DBGridProcessos = new ui::DatasetGrid(this);
    DBGridProcessos->setObjectName(QStringLiteral("DBGridProcessos"));
    DBGridProcessos->setReadOnly(true);
    DBGridProcessos->setDataset(Q_Processos);
    DBGridProcessos->addColumn(QStringLiteral("SEQUENCIA"), QStringLiteral("Sequência"), 70);
    DBGridProcessos->addColumn(QStringLiteral("DESCRICAO_PROCESSO"), QStringLiteral("Processo"), 150);
    DBGridProcessos->addColumn(QStringLiteral("DESCRICAO_ALMOXARIFADO"), QStringLiteral("Almoxarifado"), 140);
    DBGridProcessos->addColumn(QStringLiteral("DESCRICAO_ENTRADA"), QStringLiteral("Entrada"), 85);
    DBGridProcessos->addColumn(QStringLiteral("DESCRICAO_SAIDA"), QStringLiteral("Saída"), 85);
    DBGridProcessos->addColumn(QStringLiteral("AGRUPAR"), QStringLiteral("Agrupar"), 65);
    DBGridProcessos->addColumn(QStringLiteral("IMPRIMIR_ETIQUETA"), QStringLiteral("Imprimir Etiqueta"), 110);
    DBGridProcessos->addColumn(QStringLiteral("GERAR_RESULTADO_CUSTO"), QStringLiteral("Análise Resultado"), 115);
    // Columns count from 0, so 6 and 7 are Imprimir Etiqueta and Análise Resultado; Agrupar (5)
    // keeps the default painting. The delegate is parented to the grid because setting it for a
    // column does not hand over ownership.
    auto *flags = new FlagCellDelegate(DBGridProcessos);
    DBGridProcessos->setItemDelegateForColumn(6, flags);
    DBGridProcessos->setItemDelegateForColumn(7, flags);
    layout->addWidget(bands);
    // The stretch factors 3 and 2 (see 167) give the process list three fifths of the spare height
    // and the stations two fifths.
    layout->addWidget(DBGridProcessos, 3);

    auto *stations = new QGroupBox(QStringLiteral("Estações de Trabalho Utilizadas no Processo"), this);
    stations->setObjectName(QStringLiteral("GroupBoxEstacoes"));
    auto *stationsLayout = new QHBoxLayout(stations);
    // Puts a title above a station grid and adds the pair as a column of the group box. The calls
    // below place entry on the left and exit on the right.
    const auto side = [stations, stationsLayout](const QString &title, ui::DatasetGrid *grid) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(title, stations));
        box->addWidget(grid);
        stationsLayout->addLayout(box);
    };
    DBGridEntrada = stationsGrid(QStringLiteral("DBGridEstacoesEntrada"), Q_TerminaisEntrada, stations);
    DBGridSaida = stationsGrid(QStringLiteral("DBGridEstacoesSaida"), Q_TerminaisSaida, stations);
    side(QStringLiteral("Entrada"), DBGridEntrada);
    side(QStringLiteral("Saída"), DBGridSaida);
    layout->addWidget(stations, 2);

    F_Processo = new TF_LinhaProducaoDetalheProcesso(this);
    // The context is passed as a callback so that it is read each time the editor needs it. That
    // way, unsaved line values from fonte_ are current, not those at construction.
    F_Processo->vinculaProcessos(*Q_Processos, [this] { return linha(); });

    // Connects
    PopupMenuProcessos = ligaGradeFilha(DBGridProcessos, "PopupMenuProcessos", B_IncluiProcesso, B_AlteraProcesso, B_ExcluiProcesso);
    // Each button runs its handler through guarded. The inner lambda captures the handler by
    // value, because it outlives this call.
    const auto click = [this](ui::SpeedButton *button, void (ProcessesPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    click(B_IncluiProcesso, &ProcessesPage::B_IncluiProcessoClick);
    click(B_AlteraProcesso, &ProcessesPage::B_AlteraProcessoClick);
    click(B_ExcluiProcesso, &ProcessesPage::B_ExcluiProcessoClick);
    // A move to another process reloads both station lists. The buttons are not touched here,
    // since moving does not change whether rows exist.
    Q_Processos->afterScroll = [this](db::Query &) { abreTerminais(); };
    // Opening, from abre or from a reopen after an edit, refreshes the stations and also the
    // buttons, because the row count may have changed.
    Q_Processos->afterOpen = [this](db::Query &) {
        abreTerminais();
        atualizaBotoes();
    };
    atualizaBotoes();
}

// With no source set, the context is built from the stored line id alone, so unsaved changes in
// the host window are not seen.
LinhaContexto ProcessesPage::linha() const
{
    if (fonte_)
        return fonte_();
    return LinhaContexto::daLinha(idLinha_);
}

// The id is kept for linha and permiteFechar. The query is closed before its parameter changes.
// open then fires afterOpen, which loads the stations and sets the buttons.
void ProcessesPage::abre(const db::Value &idLinha)
{
    idLinha_ = idLinha;
    Q_Processos->close();
    Q_Processos->param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
    Q_Processos->open();
}

void ProcessesPage::abreTerminais()
{
    // With no open query or no rows, the stations get an empty value, so a line without processes
    // shows no stale stations from an earlier line.
    const db::Value process = Q_Processos->isActive() && !Q_Processos->isEmpty()
                                  ? Q_Processos->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).value()
                                  : db::Value();
    for (db::Query *stations : {Q_TerminaisEntrada, Q_TerminaisSaida}) {
        stations->close();
        stations->param(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).setValue(process);
        stations->open();
    }
}

// Including only needs an open list, while changing and deleting need a current row. For example,
// a line just opened with no processes enables Inclui only.
void ProcessesPage::atualizaBotoes()
{
    const bool rows = Q_Processos->isActive() && !Q_Processos->isEmpty();
    B_IncluiProcesso->setEnabled(Q_Processos->isActive());
    B_AlteraProcesso->setEnabled(rows);
    B_ExcluiProcesso->setEnabled(rows);
}

void ProcessesPage::B_IncluiProcessoClick()
{
    // Lets the host post the line's record before the editor adds a process to it.
    if (preparaLinha)
        preparaLinha();
    F_Processo->NovoRegistro(*Q_Processos);
    // Reopens the list after the editor, by the process key, so the grid and stations show what
    // the editor stored.
    child_rows::reabre(*Q_Processos, QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"));
}

void ProcessesPage::B_AlteraProcessoClick()
{
    // Returns without effect when there is no current process to change.
    if (Q_Processos->isEmpty())
        return;
    if (preparaLinha)
        preparaLinha();
    F_Processo->AlteraRegistro(*Q_Processos);
    child_rows::reabre(*Q_Processos, QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"));
}

// Needs no preparaLinha: it only removes an existing row and adds nothing to the line.
void ProcessesPage::B_ExcluiProcessoClick()
{
    if (Q_Processos->isEmpty())
        return;
    F_Processo->ExcluiRegistro(*Q_Processos, true);
    child_rows::reabre(*Q_Processos, QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"));
}

bool ProcessesPage::permiteFechar()
{
    // A pending edit is posted first because ProcessRules asks the database, and an unposted row
    // would not be counted.
    if (child_rows::editando(*Q_Processos))
        Q_Processos->post();
    return permiteFechar(idLinha_, this);
}

// Also serves lines whose page was never built. It shows the closing message as a warning with a
// single OK and reports false; the caller must then keep the window open.
bool ProcessesPage::permiteFechar(const db::Value &idLinha, QWidget *parent)
{
    if (ProcessRules::permiteFechar(idLinha))
        return true;
    ui::MessageDlg(ProcessRules::mensagemFechamento(), ui::MessageType::Warning, ui::mbOK, parent);
    return false;
}

}  // namespace korva
