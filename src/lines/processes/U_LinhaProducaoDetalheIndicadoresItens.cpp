/*
 * Builds the editor for one coloured item of an indicator. A segment panel holds the description
 * and lower limit, a range panel holds the start and end limits, and a colour panel sits under
 * both, all bound to the main table. vinculaItens must run before the form is shown, because
 * FormShow and both dataset hooks call the stored tipo_ and idIndicadorLinha_ functions. It
 * attaches an after-insert hook that fills a new item's keys and, for a range indicator, its
 * starting limit. It also attaches a before-post hook that demands a colour and refuses
 * overlapping ranges.
 */
#include "lines/processes/U_LinhaProducaoDetalheIndicadoresItens.h"

#include "framework/NumEdit.h"
#include "framework/num_edit_binding.h"
#include "host/child_rows.h"
#include "lines/processes/color_combo_binding.h"
#include "lines/processes/color_combo_box.h"
#include "lines/processes/indicator_rules.h"
#include "lines/processes/processes_texts.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// Every limit field uses this: a numeric edit with three decimals, capped at 120 pixels wide,
// owned by the panel it sits on.
TNumEdit *limitEdit(const QString &name, QWidget *parent)
{
    auto *edit = new TNumEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(3);
    edit->setMaximumWidth(120);
    return edit;
}

QFormLayout *panelForm(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    form->setContentsMargins(12, 6, 12, 0);
    return form;
}

}  // namespace

TF_LinhaProducaoDetalheIndicadoresItens::TF_LinhaProducaoDetalheIndicadoresItens(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheIndicadoresItens"));

    // Controls
    Panel_Segmento = new QWidget(this);
    Panel_Segmento->setObjectName(QStringLiteral("Panel_Segmento"));
    // The segment panel and the range panel are built side by side, but FormShow keeps only one of
    // them visible at a time.
    QFormLayout *segment = panelForm(Panel_Segmento);
    DBEditSegmento = new QLineEdit(Panel_Segmento);
    DBEditSegmento->setObjectName(QStringLiteral("DBEditSegmento"));
    DBEditLimiteInferior = limitEdit(QStringLiteral("DBEditLimiteInferior"), Panel_Segmento);
    segment->addRow(processes_texts::caption(QStringLiteral("LabelSegmento"), DBEditSegmento, Panel_Segmento), DBEditSegmento);
    segment->addRow(processes_texts::caption(QStringLiteral("LabelLimiteInferior"), DBEditLimiteInferior, Panel_Segmento),
                    DBEditLimiteInferior);
    Panel_Faixa = new QWidget(this);
    Panel_Faixa->setObjectName(QStringLiteral("Panel_Faixa"));
    QFormLayout *range = panelForm(Panel_Faixa);
    DBEditFaixaInicial = limitEdit(QStringLiteral("DBEditFaixaInicial"), Panel_Faixa);
    DBEditFaixaFinal = limitEdit(QStringLiteral("DBEditFaixaFinal"), Panel_Faixa);
    range->addRow(processes_texts::caption(QStringLiteral("LabelFaixaInicial"), DBEditFaixaInicial, Panel_Faixa), DBEditFaixaInicial);
    range->addRow(processes_texts::caption(QStringLiteral("LabelFaixaFinal"), DBEditFaixaFinal, Panel_Faixa), DBEditFaixaFinal);
    auto *colour = new QWidget(this);
    colour->setObjectName(QStringLiteral("Panel_Cor"));
    QFormLayout *colourForm = panelForm(colour);
    DBComboCor = new ColorComboBox(colour);
    DBComboCor->setObjectName(QStringLiteral("DBComboCor"));
    colourForm->addRow(processes_texts::caption(QStringLiteral("LabelCor"), DBComboCor, colour), DBComboCor);
    layout()->addWidget(Panel_Segmento);
    layout()->addWidget(Panel_Faixa);
    layout()->addWidget(colour);
    // The trailing stretch keeps the three panels packed at the top; the cast relies on the base
    // form's layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addStretch();
    resize(420, 194);
    registerTranslations(processes_texts::table(objectName()));

    // Bindings
    new ui::LineEditBinding(DBEditSegmento, DS_MainTable, QStringLiteral("DESCRICAO_SEGMENTO"));
    // Both the segment lower limit and the range start are bound to LIMITE_INICIAL, so the same
    // column is edited through whichever panel FormShow leaves visible.
    new NumEditBinding(DBEditLimiteInferior, DS_MainTable, QStringLiteral("LIMITE_INICIAL"));
    new NumEditBinding(DBEditFaixaInicial, DS_MainTable, QStringLiteral("LIMITE_INICIAL"));
    new NumEditBinding(DBEditFaixaFinal, DS_MainTable, QStringLiteral("LIMITE_FINAL"));
    new ColorComboBinding(DBComboCor, DS_MainTable, QStringLiteral("COR"));
}

void TF_LinhaProducaoDetalheIndicadoresItens::vinculaItens(db::Query &itens, std::function<int()> tipo,
                                                           std::function<db::Value()> idIndicadorLinha)
{
    tipo_ = std::move(tipo);
    idIndicadorLinha_ = std::move(idIndicadorLinha);
    itens.afterInsert = [this](db::Query &q) { ItensAfterInsert(q); };
    itens.beforePost = [this](db::Query &q) { ItensBeforePost(q); };
}

void TF_LinhaProducaoDetalheIndicadoresItens::FormShow()
{
    // Only kTipoSegmento shows the segment panel; any other type, range or not, shows the range
    // panel.
    const bool segments = tipo_() == IndicatorRules::kTipoSegmento;
    Panel_Segmento->setVisible(segments);
    Panel_Faixa->setVisible(!segments);
    // Focus starts on the first field of the visible panel, so hidden edits are never the entry
    // point.
    FirstTabField = segments ? DBEditSegmento : DBEditFaixaInicial;
    // Showing or hiding a panel can change the form's size, so the height is put back to 194 while
    // the width is kept.
    resize(width(), 194);
    TF_DetailGrid5::FormShow();
}

void TF_LinhaProducaoDetalheIndicadoresItens::ItensAfterInsert(db::Query &q)
{
    // The indicator key is read once and used both for the suggested range start and as the item's
    // foreign key.
    const db::Value indicator = idIndicadorLinha_();
    // Only a range item gets LIMITE_INICIAL pre-filled, from IndicatorRules::inicioProximaFaixa
    // for this indicator; a segment item starts with no limit.
    if (tipo_() == IndicatorRules::kTipoFaixa)
        q.field(QStringLiteral("LIMITE_INICIAL")).setAsFloat(IndicatorRules::inicioProximaFaixa(indicator));
    // The item's own key comes from the KORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR_IT sequence through
    // child_rows::proximaChave.
    q.field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT"))
        .setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR_IT")));
    q.field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).setValue(indicator);
}

void TF_LinhaProducaoDetalheIndicadoresItens::ItensBeforePost(db::Query &q)
{
    // The colour is required for every indicator type and is checked before anything else;
    // throwing Abort after the warning stops the post and leaves the row in edit.
    if (q.field(QStringLiteral("COR")).isNull()) {
        ui::MessageDlg(translated(QStringLiteral("CorObrigatoria")), ui::MessageType::Warning, ui::mbOK, this);
        throw Abort();
    }
    // The overlap check applies only to range indicators, so segment items are posted once they
    // have a colour.
    if (tipo_() != IndicatorRules::kTipoFaixa)
        return;
    // IndicatorRules::faixaSobreposta receives the indicator key, this item's key and both limits;
    // an empty result lets the post go ahead.
    const QString faixa = IndicatorRules::faixaSobreposta(
        q.field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).value(), q.field(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT")).value(),
        q.field(QStringLiteral("LIMITE_INICIAL")).value(), q.field(QStringLiteral("LIMITE_FINAL")).value());
    if (faixa.isEmpty())
        return;
    // A non-empty result names the overlapping range; it goes into the warning, and the post is
    // aborted like a missing colour.
    ui::MessageDlg(translated(QStringLiteral("Faixa%1Sobreposta").arg(faixa)), ui::MessageType::Warning, ui::mbOK, this);
    throw Abort();
}

}  // namespace korva
