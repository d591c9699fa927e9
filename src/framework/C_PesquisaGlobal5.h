#pragma once
// C_PesquisaGlobal5: the lookup dialog. Runs a query written by the caller, shows its rows,
// lets the user narrow them with a word search on any column and sort them by a column
// title, and returns one column of the chosen row. One instance serves the whole library
// (shared()); every caller uses it through Open.
//
//   const db::Value code = TF_PesquisaGlobal5::shared().Open(sql, 1, 2, 3, pgWordSearch, {});
//   if (!code.isNull()) ...

#include "platform/db/query.h"
#include "platform/ui/form.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace korva {

namespace ui {
class DatasetGrid;
class PopupMenu;
class SpeedButton;
}  // namespace ui

class ToolBarStrip;

enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    /// The library's one instance, created on first use.
    static TF_PesquisaGlobal5 &shared();
    /// Frees the shared instance (the library's exit).
    static void releaseShared();

    /// Shows the rows of `SQL` and returns column `ResultField` (1-based) of the chosen
    /// row, or Null when the user cancels. `DefaultField` and `DefaultOperator` (1-based)
    /// preselect the search column and operator; `OrderField` orders the rows at the start.
    /// A query the database refuses throws db::Error without showing the dialog.
    db::Value Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString &OrderField);

    /// The SQL predicate of an operator of the list and a value: the value trimmed, as a
    /// string literal. Throws korva::Failure for an operator that is not in the list.
    static QString Predicado(const QString &operador, const QString &valor);

    ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar2;
    QFrame *Bevel_Panel;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    ui::SpeedButton *B_Localiza;
    ui::SpeedButton *B_Tabela;
    QWidget *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    ui::DatasetGrid *DBGrid1;
    db::Query *Query;
    ui::PopupMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    ui::PopupMenu *PopupMenu2;
    QAction *Localizar1;

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent *event) override;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    /// Sorts by the clicked column, keeping the search condition.
    void DBGrid1TitleClick(int column);
    void Word_SearchEnter();

private:
    enum class SearchEnd { NoRow, OneRow, SeveralRows };
    void buildControls();
    SearchEnd search();
    void hideRowIdColumns();
    QString searchedColumn() const;
    QString searchedValue() const;

    pgStyle style_ = pgSingle;
};

}  // namespace korva
