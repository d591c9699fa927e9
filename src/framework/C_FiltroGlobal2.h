#pragma once
// C_FiltroGlobal2: the filter dialog of the list windows. The user fills a small table of
// criteria (connector, column, operator, one or two values); on OK the dialog turns them
// into a WHERE clause between the list query's markers, tests the new statement without
// fetching rows, and only then applies it to the list, keeping its order and parameters.
// Values reach the SQL only as quoted literals, checked numbers or TO_DATE of a checked date.

#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace korva {

namespace ui {
class ComboBoxBinding;
class ControlGrid;
class DataSource;
class SpeedButton;
}  // namespace ui

class ToolBarStrip;

class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);

    /// Shows the dialog; on OK filters `query` (its SQL changes and it is reopened).
    /// Afterwards OK tells whether a filter was applied.
    void Filtro(db::Query &query);
    /// The dialog applied a filter.
    bool OK = false;

    ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    QWidget *Panel2;
    QWidget *DBNavigator1;
    ui::SpeedButton *nbInsert;
    ui::SpeedButton *nbDelete;
    ui::ControlGrid *DBCtrlGrid1;
    QComboBox *DBComboBox3;
    QComboBox *DBComboBox1;
    QComboBox *DBComboBox2;
    QLineEdit *DBEdit1;
    QLineEdit *DBEdit2;
    db::Query *Q_Criterio;
    db::UpdateSql Upd_Criterio;
    ui::DataSource *DS_Criterio;
    db::Query *QryTeste;

protected:
    void FormShow() override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    /// Enables the value edits that the operator of the current criterion uses.
    void AjustaValores();

private:
    void buildControls();
    void Q_CriterioAfterInsert();
    void DBComboBox2Change();
    /// The WHERE lines of the criteria; throws when a criterion is not valid.
    QStringList criteriaLines(db::Query &list);
    QString criterionLine(db::Query &list, bool first);
    bool TestaCriterio(const QStringList &lines, bool hasCriteria);
    void giveParameters(db::Query &query) const;

    /// The list query's parameters (values and types), by position.
    std::vector<db::Param> ParametersValues;
    QString CampoDefault;
    ui::ComboBoxBinding *campoBinding_ = nullptr;
};

}  // namespace korva
