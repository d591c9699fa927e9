/*
 * Builds the inputs accounting list of a line in the constructor: a query of the line's family,
 * group and debit account rows with its update statements, three buttons, a read-only grid and the
 * inputs editor. abre binds a line and reopens the query, and every open refreshes the buttons
 * through afterOpen. Include and change run preparaLinha first; each button then hands the query
 * to the editor and reopens it through child_rows::reabre with the row's key column.
 */
#include "lines/processes/inputs_accounting_grid.h"

#include "host/child_rows.h"
#include "lines/processes/U_LinhaProducaoDetalheInsumos.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

InputsAccountingGrid::InputsAccountingGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InputsAccountingGrid"));

    // Dataset
    Q_Insumos = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Insumos->setObjectName(QStringLiteral("Q_Insumos"));
    // The inner joins to FAMILIA and GRUPO drop a row whose family or group has no match, while
    // the LEFT JOIN to CONTA_CONTABIL keeps a row whose debit account is missing, with CONTA and
    // DESC_CONTA empty; the group is matched within its family, so both codes are compared.
    child_rows::prepara(
        *Q_Insumos, UPD_Insumos,
        {QStringLiteral("SELECT LC.ID_LINHA_PRODUCAO_CONTABIL, LC.ID_LINHA_PRODUCAO, LC.CODIGO_FAMILIA, LC.CODIGO_GRUPO,"),
         QStringLiteral("       LC.CODIGO_CONTA_DEBITO, F.NOME DESC_FAMILIA, G.NOME DESC_GRUPO, C.CONTA, C.DESCRICAO DESC_CONTA"),
         QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO_CONTABIL LC"),
         QStringLiteral("  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = LC.CODIGO_FAMILIA"),
         QStringLiteral("  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = LC.CODIGO_FAMILIA AND G.CODIGO_GRUPO = LC.CODIGO_GRUPO"),
         QStringLiteral("  LEFT JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = LC.CODIGO_CONTA_DEBITO"),
         QStringLiteral(" WHERE LC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
         QStringLiteral(" ORDER BY LC.CODIGO_FAMILIA, LC.CODIGO_GRUPO, LC.CODIGO_CONTA_DEBITO")});
    // Change and delete find their row through :OLD_ID_LINHA_PRODUCAO_CONTABIL, while the insert
    // writes the key given in :ID_LINHA_PRODUCAO_CONTABIL.
    UPD_Insumos.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.LINHA_PRODUCAO_CONTABIL SET ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO, CODIGO_FAMILIA = :CODIGO_FAMILIA, "
        "CODIGO_GRUPO = :CODIGO_GRUPO, CODIGO_CONTA_DEBITO = :CODIGO_CONTA_DEBITO "
        "WHERE ID_LINHA_PRODUCAO_CONTABIL = :OLD_ID_LINHA_PRODUCAO_CONTABIL")};
    UPD_Insumos.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PRODUCAO_CONTABIL (ID_LINHA_PRODUCAO_CONTABIL, ID_LINHA_PRODUCAO, CODIGO_FAMILIA, "
        "CODIGO_GRUPO, CODIGO_CONTA_DEBITO) VALUES (:ID_LINHA_PRODUCAO_CONTABIL, :ID_LINHA_PRODUCAO, :CODIGO_FAMILIA, "
        ":CODIGO_GRUPO, :CODIGO_CONTA_DEBITO)")};
    UPD_Insumos.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PRODUCAO_CONTABIL WHERE ID_LINHA_PRODUCAO_CONTABIL = :OLD_ID_LINHA_PRODUCAO_CONTABIL")};

    // Controls
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    B_IncluiInsumo = new ui::SpeedButton(QStringLiteral("B_IncluiInsumo"), QStringLiteral("Inclui"),
                                         QStringLiteral("Inclui a conta de uma família e grupo"), this);
    B_AlteraInsumo = new ui::SpeedButton(QStringLiteral("B_AlteraInsumo"), QStringLiteral("Altera"),
                                         QStringLiteral("Altera a linha selecionada"), this);
    B_ExcluiInsumo = new ui::SpeedButton(QStringLiteral("B_ExcluiInsumo"), QStringLiteral("Exclui"),
                                         QStringLiteral("Exclui a linha selecionada"), this);
    for (ui::SpeedButton *b : {B_IncluiInsumo, B_AlteraInsumo, B_ExcluiInsumo})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    DBGridInsumos = new ui::DatasetGrid(this);
    DBGridInsumos->setObjectName(QStringLiteral("DBGridInsumos"));
    DBGridInsumos->setReadOnly(true);
    DBGridInsumos->setDataset(Q_Insumos);
    DBGridInsumos->addColumn(QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Família"), 60);
    DBGridInsumos->addColumn(QStringLiteral("DESC_FAMILIA"), QStringLiteral("Descrição"), 160);
    DBGridInsumos->addColumn(QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo"), 60);
    DBGridInsumos->addColumn(QStringLiteral("DESC_GRUPO"), QStringLiteral("Descrição"), 160);
    DBGridInsumos->addColumn(QStringLiteral("CONTA"), QStringLiteral("Conta Débito"), 100);
    DBGridInsumos->addColumn(QStringLiteral("DESC_CONTA"), QStringLiteral("Descrição"), 180);
    layout->addWidget(DBGridInsumos);
    F_Insumos = new TF_LinhaProducaoDetalheInsumos(this);
    // When the host set a source with setFonteLinha, its values are used, so the editor can see a
    // company not yet saved; otherwise LinhaContexto::daLinha reads the stored line of the key
    // last given to abre, with one query per call.
    F_Insumos->vinculaInsumos(*Q_Insumos, [this] { return fonte_ ? fonte_() : LinhaContexto::daLinha(idLinha_); });

    // Connects
    PopupMenuInsumos = ligaGradeFilha(DBGridInsumos, "PopupMenuInsumos", B_IncluiInsumo, B_AlteraInsumo, B_ExcluiInsumo);
    const auto click = [this](ui::SpeedButton *button, void (InputsAccountingGrid::*handler)()) {
        // The handler is captured as a member pointer, so one lambda shape serves all three
        // buttons, and each call runs inside guarded.
        connect(button, &QAbstractButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    click(B_IncluiInsumo, &InputsAccountingGrid::B_IncluiInsumoClick);
    click(B_AlteraInsumo, &InputsAccountingGrid::B_AlteraInsumoClick);
    click(B_ExcluiInsumo, &InputsAccountingGrid::B_ExcluiInsumoClick);
    // Set before any open, so every later open, from abre or a reopen after an edit, refreshes the
    // buttons; the call right after covers the state before the first open, when the inactive
    // query disables all three.
    Q_Insumos->afterOpen = [this](db::Query &) { atualizaBotoes(); };
    atualizaBotoes();
}

void InputsAccountingGrid::abre(const db::Value &idLinha)
{
    idLinha_ = idLinha;
    // The query is closed before the key parameter changes and opened again, so the rows always
    // belong to the line just given; idLinha_ is stored first for the editor's source.
    Q_Insumos->close();
    Q_Insumos->param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
    Q_Insumos->open();
}

void InputsAccountingGrid::atualizaBotoes()
{
    const bool open = Q_Insumos->isActive();
    // Inclusion has no row limit here: it only needs the query open, while change and delete also
    // need a current row.
    B_IncluiInsumo->setEnabled(open);
    B_AlteraInsumo->setEnabled(open && !Q_Insumos->isEmpty());
    B_ExcluiInsumo->setEnabled(open && !Q_Insumos->isEmpty());
}

void InputsAccountingGrid::B_IncluiInsumoClick()
{
    // The host's step runs before the editor opens, so the line can be stored before an accounting
    // row is written for it; when unset the editor opens directly.
    if (preparaLinha)
        preparaLinha();
    F_Insumos->NovoRegistro(*Q_Insumos);
    // The reopen after the editor returns shows the rows as stored, and is given the key column of
    // the rows.
    child_rows::reabre(*Q_Insumos, QStringLiteral("ID_LINHA_PRODUCAO_CONTABIL"));
}

void InputsAccountingGrid::B_AlteraInsumoClick()
{
    if (preparaLinha)
        preparaLinha();
    F_Insumos->AlteraRegistro(*Q_Insumos);
    child_rows::reabre(*Q_Insumos, QStringLiteral("ID_LINHA_PRODUCAO_CONTABIL"));
}

void InputsAccountingGrid::B_ExcluiInsumoClick()
{
    // Deletion runs without preparaLinha: the button is enabled only with a row present, and the
    // rows come from the line already given to abre.
    F_Insumos->ExcluiRegistro(*Q_Insumos, true);
    child_rows::reabre(*Q_Insumos, QStringLiteral("ID_LINHA_PRODUCAO_CONTABIL"));
}

}  // namespace korva
