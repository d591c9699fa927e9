#pragma once
// U_LinhaProducaoDetalheProcessoTerminal: the editor of one work station of a process
// (KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL). The station is typed by its code or looked up
// among the stations not yet used with the row's type in the process; the products the
// station is restricted to are added and removed here and written at once.

#include "framework/C_DetailGrid5.h"

class QLabel;

namespace korva {

namespace ui {
class DatasetGrid;
class SpeedButton;
}  // namespace ui

class FieldLookup;

class TF_LinhaProducaoDetalheProcessoTerminal : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheProcessoTerminal(QWidget *parent = nullptr);

    FieldLookup *Estacao;           // ID_PARAMETRO_BALANCA ("Código")
    QLabel *DBTextNomeAlias;        // NOME_ALIAS ("Estação Trabalho")
    QLabel *DBTextEstacao;          // ESTACAO ("Nome Computador")
    ui::DatasetGrid *DBGridProdutos;
    ui::SpeedButton *B_IncluiProdutos;
    ui::SpeedButton *B_ExcluiProdutos;
    db::Query *Q_Produtos;
    db::UpdateSql UPD_Produtos;

    /// The station last accepted on the row (0: none).
    double vIdParametroBalancaOld = 0;

    /// The lookup query of the stations the row may take.
    QString sqlEstacoes() const;

protected:
    void FormShow() override;
    void EstacaoExit();
    void B_IncluiProdutosClick();
    void B_ExcluiProdutosClick();

private:
    void abreProdutos();
    /// Writes a station row being edited and puts it back into edit state.
    void gravaEstacaoEEdita();
    void escolheEstacao(const db::Value &code);
};

}  // namespace korva
