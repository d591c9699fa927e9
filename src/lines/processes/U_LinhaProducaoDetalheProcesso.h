#pragma once
// U_LinhaProducaoDetalheProcesso: the editor of one process of a production line
// (KORVA_PCP.LINHA_PRODUCAO_PROCESSO) and of the work stations that feed it (entry) and
// take from it (exit). The list it edits belongs to its caller (the line's page of
// processes); vinculaProcessos gives that list the defaults of a new process and the
// checks of a save. Station rows are written at once, by the station editor.

#include "framework/C_DetailGrid5.h"
#include "lines/processes/line_context.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace korva {

namespace ui {
class DatasetGrid;
class SpeedButton;
}  // namespace ui

class FieldLookup;
class TF_LinhaProducaoDetalheProcessoTerminal;

class TF_LinhaProducaoDetalheProcesso : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheProcesso(QWidget *parent = nullptr);

    /// Makes `processos` (the line's process list) give a new process its defaults and
    /// check a process before it is posted; `linha` tells the line's values.
    void vinculaProcessos(db::Query &processos, FonteLinha linha);

    QLineEdit *DBEditLinha;         // ID_LINHA_PRODUCAO
    FieldLookup *Processo;          // ID_PROCESSO, DESCRICAO_PROCESSO
    QLineEdit *DBEditSequencia;     // SEQUENCIA
    QComboBox *DBComboEntrada;      // DESCRICAO_ENTRADA
    QLineEdit *DBEditAgrupar;       // AGRUPAR
    FieldLookup *Almoxarifado;      // CODIGO_ALMOXARIFADO, DESCRICAO_ALMOXARIFADO
    QComboBox *DBComboSaida;        // DESCRICAO_SAIDA
    QCheckBox *DBCheckImprimirEtiqueta;
    QCheckBox *DBCheckAnaliseResultado;
    QTabWidget *PageControlTerminais;
    QWidget *TabEntrada;
    QWidget *TabSaida;
    ui::DatasetGrid *DBGridEntrada;
    ui::DatasetGrid *DBGridSaida;
    ui::SpeedButton *B_IncluiTerminalEntrada;
    ui::SpeedButton *B_ExcluiTerminalEntrada;
    ui::SpeedButton *B_AlteraTerminalEntrada;
    ui::SpeedButton *B_IncluiTerminalSaida;
    ui::SpeedButton *B_ExcluiTerminalSaida;
    ui::SpeedButton *B_AlteraTerminalSaida;
    /// The stations of the process with the type of the active tab.
    db::Query *Q_Terminais;
    db::UpdateSql UPD_Terminais;
    TF_LinhaProducaoDetalheProcessoTerminal *F_Terminal;

protected:
    void FormShow() override;
    void ProcessoExit();
    void AlmoxarifadoExit();
    void PageControlTerminaisChange();
    void IncluiTerminal();
    void AlteraTerminal();
    void ExcluiTerminal();

private:
    void ProcessosAfterInsert(db::Query &q);
    void ProcessosBeforePost(db::Query &q);
    void TerminaisAfterInsert();
    void abreTerminais();
    QString tipoDaAba() const;
    /// A save refused: the warning, the focus on the field, a silent abort.
    [[noreturn]] void recusa(const QString &message, QWidget *field);

    FonteLinha linha_;
};

}  // namespace korva
