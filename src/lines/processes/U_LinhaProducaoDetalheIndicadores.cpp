/*
 * Edits one indicator row of a production line, which is the MainTable of a TF_DetailGrid5,
 * together with the items of that indicator. The combo picks the indicator from Q_Disponiveis,
 * which is filtered by the line and the row's current indicator, and the indicator's type decides
 * which limit columns the items grid shows. Items are listed from Q_Itens and created, changed or
 * deleted through the TF_LinhaProducaoDetalheIndicadoresItens window. Before any of these, the
 * indicator row is posted and put back into edit mode, so the item written carries the key of a
 * saved indicator. vinculaIndicadores must be called before the owner inserts an indicator row,
 * because that insert reads the line through linha_.
 */
#include "lines/processes/U_LinhaProducaoDetalheIndicadores.h"

#include "host/child_rows.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadoresItens.h"
#include "lines/processes/child_grid.h"
#include "lines/processes/color_cell_delegate.h"
#include "lines/processes/indicator_rules.h"
#include "lines/processes/number_cell_delegate.h"
#include "lines/processes/processes_texts.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/lookup_combo_binding.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

namespace {

// These positions follow the order in which the grid's columns are added below. setColumnVisible
// and the delegates address columns by these positions, so adding, removing or reordering a column
// means changing this enum in step.
enum ItemColumn { Segmento, LimiteInferior, FaixaInicial, FaixaFinal, Cor };

}  // namespace

TF_LinhaProducaoDetalheIndicadores::TF_LinhaProducaoDetalheIndicadores(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheIndicadores"));

    // Datasets
    Q_Disponiveis = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Disponiveis->setObjectName(QStringLiteral("Q_Disponiveis"));
    // Its parameters ID_LINHA_PRODUCAO and ID_INDICADOR are filled in FormShow before each open.
    Q_Disponiveis->sql() = IndicatorRules::sqlDisponiveis();
    Q_Itens = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Itens->setObjectName(QStringLiteral("Q_Itens"));
    // The items of one indicator, ordered by their limits, with UPD_Itens as the statements that
    // write them back.
    child_rows::prepara(*Q_Itens, UPD_Itens,
                        {QStringLiteral("SELECT LPII.* FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM LPII"),
                         QStringLiteral(" WHERE LPII.ID_LINHA_PRODUCAO_INDICADOR = :ID_LINHA_PRODUCAO_INDICADOR"),
                         QStringLiteral(" ORDER BY LPII.LIMITE_INICIAL, LPII.LIMITE_FINAL")});
    // The item's own key and its indicator key are never written by the update, so an item stays
    // under the indicator it was created for. Update and delete find the row by the key it had
    // when read, passed as :OLD_.
    UPD_Itens.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM SET DESCRICAO_SEGMENTO = :DESCRICAO_SEGMENTO, "
        "LIMITE_INICIAL = :LIMITE_INICIAL, LIMITE_FINAL = :LIMITE_FINAL, COR = :COR "
        "WHERE ID_LINHA_PRODUCAO_INDICADOR_IT = :OLD_ID_LINHA_PRODUCAO_INDICADOR_IT")};
    UPD_Itens.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM (ID_LINHA_PRODUCAO_INDICADOR_IT, ID_LINHA_PRODUCAO_INDICADOR, "
        "DESCRICAO_SEGMENTO, LIMITE_INICIAL, LIMITE_FINAL, COR) VALUES (:ID_LINHA_PRODUCAO_INDICADOR_IT, "
        ":ID_LINHA_PRODUCAO_INDICADOR, :DESCRICAO_SEGMENTO, :LIMITE_INICIAL, :LIMITE_FINAL, :COR)")};
    UPD_Itens.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM WHERE ID_LINHA_PRODUCAO_INDICADOR_IT = :OLD_ID_LINHA_PRODUCAO_INDICADOR_IT")};

    // Controls
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("Panel_Indicador"));
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(12, 10, 12, 6);
    DBLookupComboIndicador = new QComboBox(fields);
    DBLookupComboIndicador->setObjectName(QStringLiteral("DBLookupComboIndicador"));
    DBLookupComboIndicador->setMinimumWidth(280);
    form->addRow(processes_texts::caption(QStringLiteral("LabelIndicador"), DBLookupComboIndicador, fields), DBLookupComboIndicador);
    layout()->addWidget(fields);

    auto *items = new QGroupBox(this);
    items->setObjectName(QStringLiteral("GroupBoxItens"));
    auto *itemsLayout = new QVBoxLayout(items);
    auto *buttons = new QHBoxLayout;
    B_IncluiItem = new ui::SpeedButton(QStringLiteral("B_IncluiItem"), QString(), QString(), items);
    B_ExcluiItem = new ui::SpeedButton(QStringLiteral("B_ExcluiItem"), QString(), QString(), items);
    B_AlteraItem = new ui::SpeedButton(QStringLiteral("B_AlteraItem"), QString(), QString(), items);
    for (ui::SpeedButton *b : {B_IncluiItem, B_ExcluiItem, B_AlteraItem})
        buttons->addWidget(b);
    buttons->addStretch();
    itemsLayout->addLayout(buttons);
    DBGridItens = new ui::DatasetGrid(items);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setReadOnly(true);
    DBGridItens->setDataset(Q_Itens);
    DBGridItens->addColumn(QStringLiteral("DESCRICAO_SEGMENTO"), QString(), 180);
    DBGridItens->addColumn(QStringLiteral("LIMITE_INICIAL"), QString(), 110);
    DBGridItens->addColumn(QStringLiteral("LIMITE_INICIAL"), QString(), 110);
    DBGridItens->addColumn(QStringLiteral("LIMITE_FINAL"), QString(), 110);
    DBGridItens->addColumn(QStringLiteral("COR"), QString(), 70);
    // The three limit columns share one number delegate, and the colour column gets its own
    // delegate below.
    auto *limits = new NumberCellDelegate(3, DBGridItens);
    for (int column : {LimiteInferior, FaixaInicial, FaixaFinal})
        DBGridItens->setItemDelegateForColumn(column, limits);
    DBGridItens->setItemDelegateForColumn(Cor, new ColorCellDelegate(DBGridItens));
    itemsLayout->addWidget(DBGridItens);
    layout()->addWidget(items);
    resize(600, 400);
    registerTranslations(processes_texts::table(objectName()));
    F_Itens = new TF_LinhaProducaoDetalheIndicadoresItens(this);
    // The indicator type and the indicator key are passed as lambdas, so the items window reads
    // them when it needs them rather than when this window is built. The key is therefore the one
    // the row holds after gravaIndicadorEEdita has posted it.
    F_Itens->vinculaItens(*Q_Itens, [this] { return tipoIndicador(); },
                          [this] { return MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).value(); });

    // Bindings
    new ui::LookupComboBinding(DBLookupComboIndicador, DS_MainTable, QStringLiteral("ID_INDICADOR"), Q_Disponiveis,
                               QStringLiteral("ID_INDICADOR"), QStringLiteral("DESCRICAO_INDICADOR"));
    FirstTabField = DBLookupComboIndicador;

    // Connects
    connect(DBLookupComboIndicador, &QComboBox::activated, this, [this] { guarded([this] { aplicaTipo(); }); });
    ligaGradeFilha(DBGridItens, ChildGridMenu{PopupMenu2, Adiciona1, Modifica1, Exclui1}, B_IncluiItem, B_AlteraItem, B_ExcluiItem);
    onClicked(B_IncluiItem, &TF_LinhaProducaoDetalheIndicadores::B_IncluiItemClick);
    onClicked(B_AlteraItem, &TF_LinhaProducaoDetalheIndicadores::B_AlteraItemClick);
    onClicked(B_ExcluiItem, &TF_LinhaProducaoDetalheIndicadores::B_ExcluiItemClick);
}

void TF_LinhaProducaoDetalheIndicadores::vinculaIndicadores(db::Query &indicadores, FonteLinha linha)
{
    // linha_ is called only when a row is inserted, so the line it returns is the one current at
    // that moment.
    linha_ = std::move(linha);
    // Each new indicator row takes a fresh key from the sequence and the id of the current line.
    // This runs on the dataset passed in, which is the one the owner inserts into.
    indicadores.afterInsert = [this](db::Query &q) {
        q.field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"))
            .setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR")));
        q.field(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha_().idLinha);
    };
}

void TF_LinhaProducaoDetalheIndicadores::FormShow()
{
    TF_DetailGrid5::FormShow();
    const bool novo = MainTable->state() == db::DatasetState::Insert;
    Q_Disponiveis->close();
    // The parameters are set between close() and open() so that the query reopens with them. On an
    // insert the indicator parameter is sent as null, because the new row has no indicator of its
    // own yet.
    Q_Disponiveis->param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    Q_Disponiveis->param(QStringLiteral("ID_INDICADOR"))
        .setValue(novo ? db::Value() : MainTable->field(QStringLiteral("ID_INDICADOR")).value());
    Q_Disponiveis->open();
    // Items are reloaded before the default is chosen, and the combo's lock is decided from them.
    abreItens();
    // A new row takes the first indicator offered; a row being changed keeps its own.
    if (novo && !Q_Disponiveis->isEmpty())
        child_rows::grava(*MainTable, QStringLiteral("ID_INDICADOR"), Q_Disponiveis->field(QStringLiteral("ID_INDICADOR")).value());
    // Runs last, so the columns shown match the indicator chosen above, including the default
    // given to a new row.
    aplicaTipo();
}

int TF_LinhaProducaoDetalheIndicadores::tipoIndicador() const
{
    // Returns 0 when no indicator is chosen or the chosen one is not among those offered.
    // Otherwise it calls locate, which moves Q_Disponiveis onto the chosen indicator, and reads
    // that row's TIPO.
    const db::Value chosen = MainTable->field(QStringLiteral("ID_INDICADOR")).value();
    if (chosen.isNull() || !Q_Disponiveis->locate(QStringLiteral("ID_INDICADOR"), chosen))
        return 0;
    return Q_Disponiveis->field(QStringLiteral("TIPO")).asInteger();
}

void TF_LinhaProducaoDetalheIndicadores::aplicaTipo()
{
    // For the segment type, the segment description and the first limit column (position 1) are
    // shown and the range columns (positions 2 and 3) are hidden. Any other type, including 0 for
    // no indicator, does the opposite. The colour column is never hidden.
    const bool segments = tipoIndicador() == IndicatorRules::kTipoSegmento;
    DBGridItens->setColumnVisible(Segmento, segments);
    DBGridItens->setColumnVisible(LimiteInferior, segments);
    DBGridItens->setColumnVisible(FaixaInicial, !segments);
    DBGridItens->setColumnVisible(FaixaFinal, !segments);
}

void TF_LinhaProducaoDetalheIndicadores::abreItens()
{
    Q_Itens->close();
    // The items are always those of the row's current ID_LINHA_PRODUCAO_INDICADOR. Each reload
    // re-runs travaIndicador, so the lock follows the item list.
    Q_Itens->param(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"))
        .setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).value());
    Q_Itens->open();
    travaIndicador();
}

void TF_LinhaProducaoDetalheIndicadores::travaIndicador()
{
    // The combo locks only while an existing row is being edited and it already has items. A row
    // still in Insert state never locks, even though it may have items.
    const bool locked = MainTable->state() == db::DatasetState::Edit && !Q_Itens->isEmpty();
    DBLookupComboIndicador->setEnabled(!locked);
    QPalette palette = DBLookupComboIndicador->palette();
    // When locked, the field's background takes the Button colour, so the combo visibly reads as
    // unavailable; when unlocked it takes the Window colour.
    palette.setColor(QPalette::Base, palette.color(locked ? QPalette::Button : QPalette::Window));
    DBLookupComboIndicador->setPalette(palette);
}

bool TF_LinhaProducaoDetalheIndicadores::indicadorTravado() const
{
    // This reads the combo's enabled state, so it reflects the last call to travaIndicador.
    return !DBLookupComboIndicador->isEnabled();
}

void TF_LinhaProducaoDetalheIndicadores::gravaIndicadorEEdita()
{
    // The exit checks run first, then the row is posted if it is being edited, and finally it is
    // put back into edit mode. After this, the row is saved and the window remains editable for
    // the item operation that follows.
    ExecutaOnExit();
    if (child_rows::editando(*MainTable))
        Grava();
    Altera();
}

void TF_LinhaProducaoDetalheIndicadores::B_IncluiItemClick()
{
    // Q_Itens is reopened before the new item is added, so its parameter takes the key of the
    // indicator that was just posted. It is reopened again afterwards to list the new item and
    // lock the combo now that an item exists.
    gravaIndicadorEEdita();
    abreItens();
    F_Itens->NovoRegistro(*Q_Itens);
    abreItens();
}

void TF_LinhaProducaoDetalheIndicadores::B_AlteraItemClick()
{
    gravaIndicadorEEdita();
    // With no items there is nothing to change, though the indicator row has already been posted
    // by then.
    if (Q_Itens->isEmpty())
        return;
    F_Itens->AlteraRegistro(*Q_Itens);
    // The items are reopened with the item key column passed in, after the change has been made in
    // the items window.
    child_rows::reabre(*Q_Itens, QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT"));
}

void TF_LinhaProducaoDetalheIndicadores::B_ExcluiItemClick()
{
    gravaIndicadorEEdita();
    if (Q_Itens->isEmpty())
        return;
    // The flag sent to ExcluiRegistro is the items window's own; after the deletion the items are
    // reopened the same way as after a change.
    F_Itens->ExcluiRegistro(*Q_Itens, true);
    child_rows::reabre(*Q_Itens, QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT"));
}

}  // namespace korva
