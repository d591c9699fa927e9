/*
 * Builds the indicators page of a line in the constructor: a query of the line's indicator rows
 * with its update statements, three buttons, a read-only grid and the indicator editor. abre binds
 * a line and reopens the query, and every open refreshes the buttons through afterOpen. Each
 * button runs preparaLinha when it is set, hands the query to the editor for its insert, change or
 * delete, then reopens the query through child_rows::reabre with the row's key column.
 */
#include "lines/processes/indicators_page.h"

#include "host/child_rows.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadores.h"
#include "lines/processes/indicator_rules.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

IndicatorsPage::IndicatorsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IndicatorsPage"));

    // Dataset
    Q_Indicadores = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Indicadores->setObjectName(QStringLiteral("Q_Indicadores"));
    // The LEFT JOIN keeps an indicator row in the grid even when its indicator has no match in
    // V_INDICADOR, with its description and type then empty.
    child_rows::prepara(*Q_Indicadores, UPD_Indicadores,
                        {QStringLiteral("SELECT LPI.ID_LINHA_PRODUCAO_INDICADOR, LPI.ID_INDICADOR, LPI.ID_LINHA_PRODUCAO,"),
                         QStringLiteral("       VI.DESCRICAO_INDICADOR, VI.DESCRICAO_TIPO"),
                         QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR LPI"),
                         QStringLiteral("  LEFT JOIN KORVA_PCP.V_INDICADOR VI ON VI.ID_INDICADOR = LPI.ID_INDICADOR"),
                         QStringLiteral(" WHERE LPI.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
                         QStringLiteral(" ORDER BY LPI.ID_INDICADOR")});
    // Change and delete find their row through :OLD_ID_LINHA_PRODUCAO_INDICADOR, while the insert
    // writes the key given in :ID_LINHA_PRODUCAO_INDICADOR.
    UPD_Indicadores.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.LINHA_PRODUCAO_INDICADOR SET ID_INDICADOR = :ID_INDICADOR, ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO "
        "WHERE ID_LINHA_PRODUCAO_INDICADOR = :OLD_ID_LINHA_PRODUCAO_INDICADOR")};
    UPD_Indicadores.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PRODUCAO_INDICADOR (ID_LINHA_PRODUCAO_INDICADOR, ID_INDICADOR, ID_LINHA_PRODUCAO) "
        "VALUES (:ID_LINHA_PRODUCAO_INDICADOR, :ID_INDICADOR, :ID_LINHA_PRODUCAO)")};
    UPD_Indicadores.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR WHERE ID_LINHA_PRODUCAO_INDICADOR = :OLD_ID_LINHA_PRODUCAO_INDICADOR")};

    // Controls
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *buttons = new QHBoxLayout;
    B_IncluiIndicador = new ui::SpeedButton(QStringLiteral("B_IncluiIndicador"), QStringLiteral("Inclui Indicadores"),
                                            QStringLiteral("Inclui um indicador na linha"), this);
    B_ExcluiIndicador = new ui::SpeedButton(QStringLiteral("B_ExcluiIndicador"), QStringLiteral("Exclui Indicador"),
                                            QStringLiteral("Exclui o indicador selecionado"), this);
    B_AlteraIndicador = new ui::SpeedButton(QStringLiteral("B_AlteraIndicador"), QStringLiteral("Altera Indicadores"),
                                            QStringLiteral("Altera o indicador selecionado"), this);
    for (ui::SpeedButton *b : {B_IncluiIndicador, B_ExcluiIndicador, B_AlteraIndicador})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    DBGridIndicadores = new ui::DatasetGrid(this);
    DBGridIndicadores->setObjectName(QStringLiteral("DBGridIndicadores"));
    DBGridIndicadores->setReadOnly(true);
    DBGridIndicadores->setDataset(Q_Indicadores);
    DBGridIndicadores->addColumn(QStringLiteral("DESCRICAO_INDICADOR"), QStringLiteral("Indicador"), 300);
    DBGridIndicadores->addColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 140);
    layout->addWidget(DBGridIndicadores);
    F_Indicador = new TF_LinhaProducaoDetalheIndicadores(this);
    // The editor learns the line only through this callback, built at each call from idLinha_, so
    // it sees the line last passed to abre; company and warehouse stay empty here.
    F_Indicador->vinculaIndicadores(*Q_Indicadores, [this] { return LinhaContexto{idLinha_, {}, {}, {}}; });

    // Connects
    PopupMenuIndicadores = ligaGradeFilha(DBGridIndicadores, "PopupMenuIndicadores", B_IncluiIndicador, B_AlteraIndicador,
                                          B_ExcluiIndicador);
    const auto click = [this](ui::SpeedButton *button, void (IndicatorsPage::*handler)()) {
        // The handler is captured as a member pointer, so one lambda shape serves all three
        // buttons, and each call runs inside guarded.
        connect(button, &QAbstractButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    click(B_IncluiIndicador, &IndicatorsPage::B_IncluiIndicadorClick);
    click(B_AlteraIndicador, &IndicatorsPage::B_AlteraIndicadorClick);
    click(B_ExcluiIndicador, &IndicatorsPage::B_ExcluiIndicadorClick);
    // Set before any open, so every later open, from abre or from a reopen after an edit,
    // refreshes the buttons; the call right after covers the state before the first open, when the
    // inactive query disables all three.
    Q_Indicadores->afterOpen = [this](db::Query &) { atualizaBotoes(); };
    atualizaBotoes();
}

void IndicatorsPage::abre(const db::Value &idLinha)
{
    idLinha_ = idLinha;
    // The query is closed before the key parameter changes and opened again, so the rows always
    // belong to the line just given; idLinha_ is stored first for the editor's callback.
    Q_Indicadores->close();
    Q_Indicadores->param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
    Q_Indicadores->open();
}

// The seven-indicator limit is kept by the include button alone.
void IndicatorsPage::atualizaBotoes()
{
    const bool open = Q_Indicadores->isActive();
    // With 6 rows the include button is enabled and with 7 it is disabled; change and delete only
    // need a current row.
    B_IncluiIndicador->setEnabled(open && Q_Indicadores->recordCount() < IndicatorRules::kLimiteIndicadores);
    B_AlteraIndicador->setEnabled(open && !Q_Indicadores->isEmpty());
    B_ExcluiIndicador->setEnabled(open && !Q_Indicadores->isEmpty());
}

void IndicatorsPage::B_IncluiIndicadorClick()
{
    // The host's step runs before the editor opens, so the line can be stored before an indicator
    // row is written for it; when unset the editor opens directly.
    if (preparaLinha)
        preparaLinha();
    F_Indicador->NovoRegistro(*Q_Indicadores);
    // The reopen after the editor returns shows the rows as stored, and is given the key column of
    // the rows.
    child_rows::reabre(*Q_Indicadores, QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"));
}

void IndicatorsPage::B_AlteraIndicadorClick()
{
    if (preparaLinha)
        preparaLinha();
    F_Indicador->AlteraRegistro(*Q_Indicadores);
    child_rows::reabre(*Q_Indicadores, QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"));
}

void IndicatorsPage::B_ExcluiIndicadorClick()
{
    if (preparaLinha)
        preparaLinha();
    F_Indicador->ExcluiRegistro(*Q_Indicadores, true);
    child_rows::reabre(*Q_Indicadores, QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"));
}

}  // namespace korva
