#pragma once
// The inputs accounting of a production line, as the page "Contabilidade" shows it: for
// each material family and group the line consumes, the debit account; with the inputs
// editor that adds, changes and deletes the rows. It works for one line at a time (abre);
// the window that hosts it may save the line before the editor opens (preparaLinha) and
// tell the line's company (setFonteLinha).

#include "lines/processes/child_grid.h"
#include "lines/processes/line_context.h"
#include "platform/db/query.h"

#include <QWidget>
#include <functional>

namespace korva {

namespace ui {
class DatasetGrid;
class SpeedButton;
}  // namespace ui

class TF_LinhaProducaoDetalheInsumos;

class InputsAccountingGrid : public QWidget {
    Q_OBJECT
public:
    explicit InputsAccountingGrid(QWidget *parent = nullptr);

    /// Opens the inputs rows of the line.
    void abre(const db::Value &idLinha);
    /// Where the line's company comes from (the stored line unless set).
    void setFonteLinha(FonteLinha fonte) { fonte_ = std::move(fonte); }
    /// Runs before the inputs editor opens (the line window saves its record there).
    std::function<void()> preparaLinha;

    db::Query *Q_Insumos;
    db::UpdateSql UPD_Insumos;
    ui::DatasetGrid *DBGridInsumos;
    ui::SpeedButton *B_IncluiInsumo;
    ui::SpeedButton *B_AlteraInsumo;
    ui::SpeedButton *B_ExcluiInsumo;
    ChildGridMenu PopupMenuInsumos;
    TF_LinhaProducaoDetalheInsumos *F_Insumos;

private:
    void B_IncluiInsumoClick();
    void B_AlteraInsumoClick();
    void B_ExcluiInsumoClick();
    void atualizaBotoes();

    db::Value idLinha_;
    FonteLinha fonte_;
};

}  // namespace korva
