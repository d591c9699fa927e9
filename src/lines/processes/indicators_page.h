#pragma once
// The page "Indicadores" of a production line: the line's indicators (at most seven) and
// the indicator editor that adds, changes and deletes them. The page works for one line
// at a time (abre); the window that hosts it may save the line before an editor opens
// (preparaLinha): indicators exist only for stored lines.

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

class TF_LinhaProducaoDetalheIndicadores;

class IndicatorsPage : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorsPage(QWidget *parent = nullptr);

    /// Opens the indicators of the line.
    void abre(const db::Value &idLinha);
    /// Runs before the indicator editor opens (the line window saves its record there).
    std::function<void()> preparaLinha;

    db::Query *Q_Indicadores;
    db::UpdateSql UPD_Indicadores;
    ui::DatasetGrid *DBGridIndicadores;
    ui::SpeedButton *B_IncluiIndicador;
    ui::SpeedButton *B_ExcluiIndicador;
    ui::SpeedButton *B_AlteraIndicador;
    ChildGridMenu PopupMenuIndicadores;
    TF_LinhaProducaoDetalheIndicadores *F_Indicador;

private:
    void B_IncluiIndicadorClick();
    void B_AlteraIndicadorClick();
    void B_ExcluiIndicadorClick();
    void atualizaBotoes();

    db::Value idLinha_;
};

}  // namespace korva
