/*
 * Builds the production line list window and holds the rules a line must pass to be saved. The
 * constructor sets the list query and update statement from line_record, adds an Ativos/Inativos
 * filter and a read-only grid, and creates the one detail window. The New, Change and Delete
 * buttons hand MainTable to that window. MainTableAfterInsert fills a new line's defaults.
 * MainTableBeforePost checks the line before it is posted, shows a message at the first refusal
 * and throws Abort. The filter sets the query's ativa parameter and reopens the list.
 */
#include "lines/U_LinhaProducao.h"

#include "lines/U_LinhaProducaoDetalhe.h"
#include "lines/line_record.h"
#include "lines/line_texts.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/speed_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A field counts as empty when it is null or holds only blanks, so "  " fails a required check.
bool emptyValue(const db::Field &field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

}  // namespace

const ui::TranslationTable &TF_LinhaProducao::translations()
{
    // Built on the first call and kept: the inherited texts merged with the list's own.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t = TF_EntryGrid5::translations();
        t.merge(line_texts::listTable());
        return t;
    }();
    return table;
}

TF_LinhaProducao::TF_LinhaProducao(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducao"));
    setWindowTitle(S("Linha de Produção"));

    // Dataset
    MainTable->sql() = line_record::listSql();
    // The list starts on active lines, matching the filter's first item.
    MainTable->param(QStringLiteral("ativa")).setAsFloat(1);
    UPD_MainTable = line_record::updateSql();

    // Controls
    B_Localiza->setVisible(false);
    auto *filter = new QWidget(this);
    filter->setObjectName(QStringLiteral("Panel_Filtro"));
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setContentsMargins(8, 4, 8, 0);
    rgAtivosInativos = new ui::RadioGroup(QString(), {S("Ativos"), S("Inativos")}, filter);
    rgAtivosInativos->setObjectName(QStringLiteral("rgAtivosInativos"));
    rgAtivosInativos->setColumns(2);
    rgAtivosInativos->setItemIndex(0);
    filterRow->addWidget(rgAtivosInativos);
    filterRow->addStretch(1);
    layout()->addWidget(filter);

    DBGrid1 = new ui::DatasetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Lines are edited only in the detail window, never in the grid.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataset(MainTable);
    DBGrid1->addColumn(QStringLiteral("CODIGO_EMPRESA"), line_texts::pt(QStringLiteral("DBGrid1.CODIGO_EMPRESA")), 70);
    DBGrid1->addColumn(QStringLiteral("ID_LINHA_PRODUCAO"), line_texts::pt(QStringLiteral("DBGrid1.ID_LINHA_PRODUCAO")), 60);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), line_texts::pt(QStringLiteral("DBGrid1.DESCRICAO")), 420);
    auto *gridHolder = new QWidget(this);
    auto *gridRow = new QVBoxLayout(gridHolder);
    gridRow->setContentsMargins(8, 4, 8, 8);
    gridRow->addWidget(DBGrid1);
    layout()->addWidget(gridHolder);
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(gridHolder, 1);
    // One detail window, parented on this list, is reused for every line.
    F_LinhaProducaoDetalhe = new TF_LinhaProducaoDetalhe(this);
    resize(640, 460);
    registerTranslations(translations());

    // Connects
    connect(rgAtivosInativos, &ui::RadioGroup::clicked, this, [this] { guarded([this] { rgAtivosInativosClick(); }); });
    connect(DBGrid1, &ui::DatasetGrid::titleClicked, this, [this](int column) { guarded([&] { CliqueTitulo(DBGrid1, column); }); });
    // A double click acts as the Change button, and only while that button is enabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
}

void TF_LinhaProducao::FormShow()
{
    TF_EntryGrid5::FormShow();
    // The current filter is applied each time the window is shown.
    rgAtivosInativosClick();
}

void TF_LinhaProducao::rgAtivosInativosClick()
{
    // Read again as a whole; the grid repaints only the rows that changed.
    MainTable->param(QStringLiteral("ativa")).setAsFloat(rgAtivosInativos->itemIndex() == 1 ? 0 : 1);
    MainTable->reopen();
}

void TF_LinhaProducao::B_NovoClick()
{
    // New goes straight to the detail window; the inherited handler is not called.
    F_LinhaProducaoDetalhe->NovoRegistro(*MainTable);
}

void TF_LinhaProducao::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_LinhaProducaoDetalhe->AlteraRegistro(*MainTable);
}

void TF_LinhaProducao::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_LinhaProducaoDetalhe->ExcluiRegistro(*MainTable, true);
}

void TF_LinhaProducao::B_PrintClick()
{
    // The list grid is handed to the inherited print through Grid before that print runs.
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick();
}

void TF_LinhaProducao::MainTableAfterInsert()
{
    line_record::setDefaults(*MainTable);
    // Runs only when the detail window exists.
    if (F_LinhaProducaoDetalhe)
        F_LinhaProducaoDetalhe->DesabilitaEtiquetaErro();
}

void TF_LinhaProducao::recusa(const QString &text)
{
    // The box sits over the detail window, where the line is being edited.
    ui::MessageDlg(text, ui::MessageType::Error, ui::mbOK, F_LinhaProducaoDetalhe, S("Erro"));
    throw Abort();
}

void TF_LinhaProducao::recusaAviso(const QString &text)
{
    ui::MessageDlg(text, ui::MessageType::Warning, ui::mbOK, F_LinhaProducaoDetalhe);
    throw Abort();
}

bool TF_LinhaProducao::existe(const QString &sql, const std::vector<std::pair<QString, db::Value>> &params)
{
    db::Query q;
    q.sql() = QStringList{sql};
    for (const auto &[name, value] : params)
        q.param(name).setValue(value);
    q.open();
    // True when the query returns at least one row.
    return !q.isEmpty();
}

// The checks of a line being saved, in order; the first that fails ends the save.
void TF_LinhaProducao::MainTableBeforePost()
{
    // Values set by earlier steps, such as the process type or cleared ids, stay in the record
    // when a later check refuses the save.
    const auto f = [this](const char *column) { return MainTable->field(QString::fromLatin1(column)); };
    const auto flag = [&](const char *column) { return f(column).asInteger() == 1; };

    // A line that uses the cut mix is always saved as process type D.
    if (flag("UTILIZA_MIX_CORTE"))
        f("TIPO_PROCESSO").setAsString(QStringLiteral("D"));

    // Skipped when no address is given. Otherwise the address must belong to the line's production
    // warehouse.
    if (!emptyValue(f("ID_ENDERECO_ALMOXARIFADO"))
        && !existe(QStringLiteral("select 1 from korva_mat.endereco_almoxarifado e where e.id_endereco_almoxarifado = "
                                  ":id_endereco_almoxarifado and e.codigo_almoxarifado = :codigo_almoxarifado"),
                   {{QStringLiteral("id_endereco_almoxarifado"), f("ID_ENDERECO_ALMOXARIFADO").value()},
                    {QStringLiteral("codigo_almoxarifado"), f("CODIGO_ALMOXARIFADO_PRODUCAO").value()}}))
        recusa(S("Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado"));

    const struct {
        const char *column;
        const char *message;
    } required[] = {
        {"CODIGO_FABRICA", "É Necessário informar o Código Fábrica!"},
        {"DIAS_PRODUCAO", "É Necessário informar os Dias de duração da Produção!"},
        {"DIAS_FUTURO_DATA_ETIQUETA", "É Necessário informar o Limite Dias Futuro para Data Etiqueta!"},
        {"REABERTURA_PRODUCAO", "É Necessário informar o Limite Dias Reabertura Produção!"},
    };
    // Checked in table order; the message of the first empty column is shown.
    for (const auto &r : required) {
        if (emptyValue(f(r.column)))
            recusa(S(r.message));
    }

    // Example: INFORMAR_QTDE_PECAS 0 with LOTE_ABATE_ETIQUETA 1 is refused. With
    // LOTE_ABATE_ETIQUETA 0 the piece count may be left off.
    if (f("INFORMAR_QTDE_PECAS").asInteger() == 0 && flag("LOTE_ABATE_ETIQUETA"))
        recusa(S("Atenção! Não é possível desmarcar opção para informar a quantidade de peças na pesagem da produção quando "
                 "Controle de Lote Abate na OP estiver ativado!"));

    // This refusal also brings the raw-material tab forward with the movement type focused, so it
    // cannot go through recusa.
    if (flag("UTILIZA_RETORNO_MATERIA_PRIMA") && f("TP_MOV_ENTRADA_RETORNO_DES").asInteger() == 0) {
        ui::MessageDlg(S("É necessário Informar o Tipo de Movimentação de Entrada do Estoque, (Retorno de Materiais)! "),
                       ui::MessageType::Error, ui::mbOK, F_LinhaProducaoDetalhe);
        F_LinhaProducaoDetalhe->MostraRetornoMateriaPrima();
        throw Abort();
    }

    // Locating orders by barcode at production output needs an entry label layout.
    if (emptyValue(f("ID_LAYOUT_ETQ_ENTRADA_DESOSSA")) && flag("LOCALIZA_OP_SAID_PROD_CODBARRA"))
        recusa(S("Atenção! Caso Marcado o campo \"Permite Localizar O.P na Saída da Produção com Código de Barras\", é "
                 "Obrigatório informar o Layout de Etiqueta!"));

    // With the option off, the lot and origin ids are cleared. With it on, the lot number must
    // name a lot of the line's company, whose id is stored in ID_PARAMETRO_LOTE, and the origin
    // must exist.
    if (!flag("GERA_MATERIA_PRIMA_PRODUTO")) {
        f("ID_PROCEDENCIA").clear();
        f("ID_PARAMETRO_LOTE").clear();
    } else {
        if (emptyValue(f("NUMERO_LOTE")))
            recusaAviso(S("O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, "
                          "portanto é obrigatório informar o Número do Lote. Por favor verifique."));
        db::Query lot;
        lot.sql() = QStringList{QStringLiteral("SELECT P.ID_PARAMETRO_LOTE FROM KORVA_PCP.PARAMETRO_LOTE P "
                                               "WHERE P.NUMERO_LOTE = :NUMERO_LOTE AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
        lot.param(QStringLiteral("NUMERO_LOTE")).setAsString(f("NUMERO_LOTE").asString());
        lot.param(QStringLiteral("CODIGO_EMPRESA")).setValue(f("CODIGO_EMPRESA").value());
        lot.open();
        if (lot.isEmpty())
            recusaAviso(S("ATENÇÃO! Lote não localizado. Por favor verfique."));
        f("ID_PARAMETRO_LOTE").setValue(lot.field(0).value());
        if (emptyValue(f("ID_PROCEDENCIA")))
            recusaAviso(S("O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, "
                          "portanto é obrigatório informar a Procedência. Por favor verifique."));
        if (!existe(QStringLiteral("SELECT P.ID_PROCEDENCIA FROM KORVA_PCP.PROCEDENCIA P WHERE P.ID_PROCEDENCIA = :ID_PROCEDENCIA"),
                    {{QStringLiteral("ID_PROCEDENCIA"), f("ID_PROCEDENCIA").value()}}))
            recusaAviso(S("ATENÇÃO! Procedencia não localizada. Por favor verfique."));
    }

    // Joint production needs a start date. Turning it off is refused while any order of this line
    // has joint production; otherwise the date is cleared.
    if (flag("PRODUCAO_CONJUNTA")) {
        if (f("INICIO_PRODUCAO_CONJUNTA").isNull())
            recusaAviso(S("ATENÇÃO! Informe a Data Início da Produção Conjunta."));
    } else if (existe(QStringLiteral("SELECT 1 FROM KORVA_PCP.TABELA_PCP T WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO "
                                     "and T.PRODUCAO_CONJUNTA = 1"),
                      {{QStringLiteral("ID_LINHA_PRODUCAO"), f("ID_LINHA_PRODUCAO").value()}})) {
        recusaAviso(S("ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta."));
    } else {
        f("INICIO_PRODUCAO_CONJUNTA").clear();
    }

    // An exact, case-sensitive match on the supplier name.
    if (f("FORNECEDOR_ESTEIRA_AUTOMAT").asString() == QLatin1String("Aplipack"))
        f("PRE_ETIQUETA_IDALFANUMERICO").setAsInteger(1);
}

}  // namespace korva
