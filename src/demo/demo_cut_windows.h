#pragma once
// The demo registry's windows, built on the framework the way every registry window is:
// TF_Corte lists the plant's cuts (KORVA_PCP.CORTE) and hands the chosen one to its edit
// window TF_CorteDetalhe. Tests drive them; the screenshots show them.

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace korva {

namespace ui {
class DatasetGrid;
class DateEdit;
class LineEditBinding;
class RadioGroup;
class SpeedButton;
}  // namespace ui

class TNumEdit;

class TF_CorteDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CorteDetalhe(QWidget *parent = nullptr);

    QLineEdit *DBEdit1;   // ID_CORTE
    QLineEdit *DBEdit2;   // CODIGO_EMPRESA
    ui::SpeedButton *B_PesquisaEmpresa;
    QLabel *DBText1;      // RAZAO_SOCIAL
    QLineEdit *DBEdit3;   // DESCRICAO
    ui::RadioGroup *DBRadioGroup1;  // ESPECIE
    TNumEdit *DBEdit4;    // PESO_MEDIO
    ui::DateEdit *DBDateEdit1;      // DATA_CADASTRO
    QCheckBox *DBCheckBox1;         // ATIVO
    QPlainTextEdit *DBMemo1;        // OBSERVACAO
    ui::LineEditBinding *empresaBinding;

    /// How often the company's exit check ran (tests count it).
    int empresaChecks = 0;

protected:
    void FormShow() override;
    void DBEdit2Exit();
    void B_PesquisaEmpresaClick();
    bool FormKeyPress(QKeyEvent *event) override;
};

class TF_Corte : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Corte(QWidget *parent = nullptr);

    ui::DatasetGrid *DBGrid1;
    TF_CorteDetalhe *F_CorteDetalhe;

protected:
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void MainTableAfterInsert() override;
    void MainTableBeforePost() override;
};

}  // namespace korva
