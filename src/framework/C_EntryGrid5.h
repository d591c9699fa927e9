#pragma once
// C_EntryGrid5: the framework's base list window. A record query (MainTable) listed in a
// grid that the derived window supplies, the tool bar with new, change, delete, find,
// filter, print and exit, the user's insert/update/delete permissions, sorting by a
// clicked column title, a filter whose criteria are kept while the window is open, and a
// printed listing of the grid.
//
// A derived list window writes MainTable's SQL as an outer select around its real query
// ("select * from ( ... )", so that filter and sort clauses can follow), its update
// statements in UPD_MainTable, adds its grid to the layout (title click to CliqueTitulo),
// sets Grid, and overrides the button handlers to call its edit window.

#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <QPointer>

class QAction;
class QFrame;

namespace korva {

namespace ui {
class DataSource;
class DatasetGrid;
class PopupMenu;
class SpeedButton;
}  // namespace ui

class ToolBarStrip;
class TF_FiltroGlobal2;

class TF_EntryGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    /// Captions of the buttons and menu items, and the string IDS_0 (a derived window
    /// merges this table into its own).
    static const ui::TranslationTable &translations();

    db::Query *MainTable;
    ui::DataSource *DS_MainTable;
    db::UpdateSql UPD_MainTable;
    db::Query *Q_Criterio_Filtro2;
    db::UpdateSql Upd_Criterio;

    QWidget *Template_Panel1;
    ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Altera;
    ui::SpeedButton *B_Exclui;
    ui::SpeedButton *B_Localiza;
    ui::SpeedButton *B_Pesquisa_Principal;
    ui::SpeedButton *B_Filtro;
    ui::SpeedButton *B_Print;
    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *Sair1;

    /// The grid the listing prints (set by the derived window).
    ui::DatasetGrid *Grid = nullptr;

    /// Enables and disables the buttons and menu items from the permissions and the rows.
    void Ativa_Desativa_Botoes();
    /// Sorts the grid's dataset by the clicked column, ascending, replacing an earlier order.
    void CliqueTitulo(ui::DatasetGrid *grid, int column);
    /// Empties `destination` and appends every row of `source` to it, field by field.
    static void CopiaCriterios(db::Query &destination, db::Query &source);

protected:
    void FormShow() override;
    void FormClose(bool &canClose) override;
    bool FormKeyPress(QKeyEvent *event) override;

    virtual void B_NovoClick() {}
    /// Nothing in the base: the derived window adds its action after calling it.
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();

    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();
    /// Defaults of a new record (nothing in the base).
    virtual void MainTableAfterInsert() {}
    /// Checks of a record before it is posted (nothing in the base).
    virtual void MainTableBeforePost() {}

    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }

private:
    void buildToolBar();
    void buildMenu();

    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

}  // namespace korva
