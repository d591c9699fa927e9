#pragma once
// The page "Processos de Produção" of a production line: the line's processes in sequence,
// with the stations of the current process below (entry and exit), the process editor
// that adds, changes and deletes them, and the check that decides whether the line's
// window may close. The page works for one line at a time (abre); the window that hosts
// it may tell the line's unsaved values (setFonteLinha) and make the line ready before an
// editor opens (preparaLinha).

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

class TF_LinhaProducaoDetalheProcesso;

class ProcessesPage : public QWidget {
    Q_OBJECT
public:
    explicit ProcessesPage(QWidget *parent = nullptr);

    /// Opens the processes of the line.
    void abre(const db::Value &idLinha);
    const db::Value &idLinha() const { return idLinha_; }
    /// Where the line's company and production warehouse come from (the stored line
    /// unless set).
    void setFonteLinha(FonteLinha fonte) { fonte_ = std::move(fonte); }
    /// Runs before the process editor opens (the line window posts its record there).
    std::function<void()> preparaLinha;
    /// Whether the line's processes let its window close (a process being edited is posted
    /// first); shows the warning when not.
    bool permiteFechar();
    /// The same for a line whose page was never built: nothing of it is being edited.
    static bool permiteFechar(const db::Value &idLinha, QWidget *parent);

    db::Query *Q_Processos;
    db::UpdateSql UPD_Processos;
    db::Query *Q_TerminaisEntrada;
    db::Query *Q_TerminaisSaida;
    ui::DatasetGrid *DBGridProcessos;
    ui::DatasetGrid *DBGridEntrada;
    ui::DatasetGrid *DBGridSaida;
    ui::SpeedButton *B_IncluiProcesso;
    ui::SpeedButton *B_AlteraProcesso;
    ui::SpeedButton *B_ExcluiProcesso;
    ChildGridMenu PopupMenuProcessos;
    TF_LinhaProducaoDetalheProcesso *F_Processo;

private:
    void B_IncluiProcessoClick();
    void B_AlteraProcessoClick();
    void B_ExcluiProcessoClick();
    void abreTerminais();
    void atualizaBotoes();
    LinhaContexto linha() const;

    db::Value idLinha_;
    FonteLinha fonte_;
};

}  // namespace korva
