#pragma once
// U_LinhaProducaoDetalheIndicadores: the editor of one indicator of a production line
// (KORVA_PCP.LINHA_PRODUCAO_INDICADOR) and of its coloured items. The drop-down offers the
// active indicators the line does not have yet, and the row's own; it locks once a saved
// row has items, so that items never change type under their feet. A new row takes the
// first indicator offered; a row being changed keeps the indicator it has.

#include "framework/C_DetailGrid5.h"
#include "lines/processes/line_context.h"

class QComboBox;

namespace korva {

namespace ui {
class DatasetGrid;
class SpeedButton;
}  // namespace ui

class TF_LinhaProducaoDetalheIndicadoresItens;

class TF_LinhaProducaoDetalheIndicadores : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheIndicadores(QWidget *parent = nullptr);

    /// Makes `indicadores` (the line's indicator list) give a new row its defaults.
    void vinculaIndicadores(db::Query &indicadores, FonteLinha linha);
    /// The type of the indicator chosen in the drop-down (0 when none is).
    int tipoIndicador() const;
    /// Whether the drop-down is locked.
    bool indicadorTravado() const;

    QComboBox *DBLookupComboIndicador;  // ID_INDICADOR
    ui::DatasetGrid *DBGridItens;
    ui::SpeedButton *B_IncluiItem;
    ui::SpeedButton *B_ExcluiItem;
    ui::SpeedButton *B_AlteraItem;
    db::Query *Q_Disponiveis;
    db::Query *Q_Itens;
    db::UpdateSql UPD_Itens;
    TF_LinhaProducaoDetalheIndicadoresItens *F_Itens;

protected:
    void FormShow() override;
    void B_IncluiItemClick();
    void B_AlteraItemClick();
    void B_ExcluiItemClick();

private:
    void abreItens();
    void aplicaTipo();
    void travaIndicador();
    /// Saves a row being edited and puts it back into edit state (items need it stored).
    void gravaIndicadorEEdita();

    FonteLinha linha_;
};

}  // namespace korva
