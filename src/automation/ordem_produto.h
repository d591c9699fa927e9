#pragma once
// OrdemProduto: the order and product of a box. For the product read from the record string
// it finds the production order and item the box belongs to (the company's default order,
// the orders programmed for the production day, or the line's orders by priority), reads
// the product and item (limits, dates, language, lot parameter), works out the box's tare,
// chooses the label layout, and closes the item once its planned quantity is produced.
// Runs on the reading thread, on its own connection; rejections are left in vERRO.

#include "automation/estado_ciclo.h"

namespace korva::automation {

class OrdemProduto {
public:
    OrdemProduto(EstadoCiclo &estado, const EstacaoCiclo &estacao) : e(estado), estacao(estacao) {}

    /// Reopens the company's production parameters (Q_Parametros) for `empresa`.
    void lerParametros(double empresa);
    /// The production day of a box read now: today, or yesterday before hora_inicio_dia.
    DayCount diaProducao() const;

    void BuscaOrdemProducao(const QString &codigoProduto);
    void BuscaOrdemPrioridade(const QString &codigoProduto);
    void CarregaProduto(const QString &codigoProduto);
    void DefineDatas();
    void CalculaTara();
    /// The layout of the box label (0: none active).
    double BuscaLayout();
    /// Closes the box's item when its planned quantity has been produced.
    void VerificaQuantidadeProduzida();

private:
    void abrirDetalhesProduto(const db::Value &ordem, const db::Value &item, const QString &codigo);
    void tomarOrdem(db::Query &q);
    void preencherClausula(db::Query &q);
    void lerControlePeca();

    EstadoCiclo &e;
    const EstacaoCiclo &estacao;
};

}  // namespace korva::automation
