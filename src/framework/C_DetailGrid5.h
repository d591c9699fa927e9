#pragma once
// C_DetailGrid5: the framework's base edit window. A list window hands it its record
// query and asks it to create, change or delete a record; the window shows the record's
// fields (bound to DS_MainTable), saves through the query's cached updates inside a
// transaction, asks before discarding changes, and turns into a read-only view for users
// who may not update.
//
// A derived edit window binds its controls to DS_MainTable, sets FirstTabField, may set
// OnCommit, and attaches PopupMenu2 to its child grids.

#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QFrame;

namespace korva {

namespace ui {
class DataSource;
class PopupMenu;
class SpeedButton;
}  // namespace ui

class ToolBarStrip;

/// One control saved by the read-only view, with the state it had before.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void()> OnShow;  // entry 0 only: the window's show handler
};

/// Entry 0 keeps the window's show handler; controls follow from entry 1. The list grows
/// with the window: every control the view changes is kept to be given back.
using TSavedObjects = std::vector<TSavedObject>;

class TF_DetailGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    static const ui::TranslationTable &translations();

    ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Grava;
    ui::SpeedButton *B_Sair;
    ui::PopupMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Grava1;
    QAction *Sair1;
    /// The menu of the child grids of derived windows (no action in the base).
    ui::PopupMenu *PopupMenu2;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;

    /// The record query handed over by the caller (it uses cached updates).
    db::Query *MainTable = nullptr;
    /// The data source the derived window's controls are bound to: always MainTable.
    ui::DataSource *DS_MainTable;
    /// The control focused when the window is shown.
    QWidget *FirstTabField = nullptr;
    /// Called inside the transaction of a save (false) or a delete (true), between
    /// applying the changes and committing.
    std::function<void(bool deleting)> OnCommit;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    /// Shows the window on a new record of `query`; returns when it has closed.
    void NovoRegistro(db::Query &query);
    /// Shows the window on the current record of `query`; returns when it has closed.
    void AlteraRegistro(db::Query &query);
    /// Deletes the current record of `query` in a transaction, asking first when
    /// `Pergunta`; without asking, `Retorno` is the answer (6 = yes).
    void ExcluiRegistro(db::Query &query, bool Pergunta, int Retorno = 6);

    void Novo();
    void Altera();
    /// Posts, applies and commits MainTable's changes in a transaction; on failure rolls
    /// back, keeps the record in edit mode and passes the failure on.
    void Grava();
    /// Discards every cached change of MainTable.
    void Cancela();
    /// Makes the value being typed reach the record and runs its exit check once.
    void ExecutaOnExit();

    const TSavedObjects &savedObjects() const { return SavedObjects; }
    int savedObjectsCount() const { return SavedObjectsCount; }

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(bool &canClose) override;
    bool FormKeyPress(QKeyEvent *event) override;

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();

private:
    void buildToolBar();
    void buildMenus();
    void readPermissions(db::Query &query);
    void undoReadOnlyView();
    void applyReadOnlyView();
    void cancelPendingRecord();
    void allowInsert();
    db::Connection &connection();
    /// Makes the change, applies MainTable's cached updates and runs OnCommit in one
    /// transaction, then forgets the change log; on failure rolls back, runs `undo` and
    /// passes the failure on.
    void inTransaction(const std::function<void()> &change, bool deleting, const std::function<void()> &undo);

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};

}  // namespace korva
