#pragma once
// U_LinhaProducaoDetalheIndicadoresItens: the editor of one coloured item of a line's
// indicator (KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM): a named segment with its lower
// limit for a segment indicator, a range for a range indicator, and its colour. The item
// list belongs to the indicator editor; vinculaItens gives it the defaults of a new item
// and the checks of a save.

#include "framework/C_DetailGrid5.h"

#include <functional>

class QLineEdit;

namespace korva {

class ColorComboBox;
class TNumEdit;

class TF_LinhaProducaoDetalheIndicadoresItens : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheIndicadoresItens(QWidget *parent = nullptr);

    /// `tipo` tells the type of the indicator the items belong to, `idIndicadorLinha` the
    /// key of its row.
    void vinculaItens(db::Query &itens, std::function<int()> tipo, std::function<db::Value()> idIndicadorLinha);

    QWidget *Panel_Segmento;
    QLineEdit *DBEditSegmento;        // DESCRICAO_SEGMENTO
    TNumEdit *DBEditLimiteInferior;   // LIMITE_INICIAL
    QWidget *Panel_Faixa;
    TNumEdit *DBEditFaixaInicial;     // LIMITE_INICIAL
    TNumEdit *DBEditFaixaFinal;       // LIMITE_FINAL
    ColorComboBox *DBComboCor;        // COR

protected:
    void FormShow() override;

private:
    void ItensAfterInsert(db::Query &q);
    void ItensBeforePost(db::Query &q);

    std::function<int()> tipo_;
    std::function<db::Value()> idIndicadorLinha_;
};

}  // namespace korva
