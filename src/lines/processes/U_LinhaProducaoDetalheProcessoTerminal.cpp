/*
 * The station editor: a form over one station row (MainTable) with a lookup of its
 * ID_PARAMETRO_BALANCA, two labels showing the station's alias and computer name, and a read-only
 * grid of the station's products held in Q_Produtos. FormShow opens the products for the row's
 * ID_LINHA_PRODUCAO_PROC_TERM and records the current station in vIdParametroBalancaOld, which
 * EstacaoExit compares against so the database is queried only when the code changes. A station
 * already linked to the same process with the same TIPO is left out of the lookup and refused when
 * typed. Before adding or removing a product, the buttons write any pending edit of the station
 * row; the product change is then written at once and the list reopened.
 */
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"

#include "framework/C_PesquisaGlobal5.h"
#include "host/child_rows.h"
#include "host/database_helpers.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/processes_texts.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/text_binding.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// A framed label at least 260 pixels wide, used for the read-only names shown beside the station
// code.
QLabel *nameLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(260);
    return label;
}

}  // namespace

TF_LinhaProducaoDetalheProcessoTerminal::TF_LinhaProducaoDetalheProcessoTerminal(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheProcessoTerminal"));

    // Dataset
    Q_Produtos = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Produtos->setObjectName(QStringLiteral("Q_Produtos"));
    // Products are read by the station row's key. The LEFT JOIN keeps a product row whose product
    // is missing from KORVA_VEN.PRODUTO, with a null code, description and unit.
    child_rows::prepara(*Q_Produtos, UPD_Produtos,
                        {QStringLiteral("SELECT LP.ID_LINHA_PROC_TERMINAL_PRODUTO, LP.SEQUENCIAL_PRODUTO, LP.ID_LINHA_PRODUCAO_PROC_TERM,"),
                         QStringLiteral("       PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA"),
                         QStringLiteral("  FROM KORVA_PCP.LINHA_PROC_TERMINAL_PRODUTO LP"),
                         QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO"),
                         QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO_PROC_TERM = :ID_LINHA_PRODUCAO_PROC_TERM"),
                         QStringLiteral(" ORDER BY PR.CODIGO_PRODUTO")});
    // Only insert and delete statements are set, because product rows are only ever added or
    // removed. The delete matches the key as it was read, through the OLD_ parameter.
    UPD_Produtos.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PROC_TERMINAL_PRODUTO (ID_LINHA_PROC_TERMINAL_PRODUTO, SEQUENCIAL_PRODUTO, "
        "ID_LINHA_PRODUCAO_PROC_TERM) VALUES (:ID_LINHA_PROC_TERMINAL_PRODUTO, :SEQUENCIAL_PRODUTO, :ID_LINHA_PRODUCAO_PROC_TERM)")};
    UPD_Produtos.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PROC_TERMINAL_PRODUTO WHERE ID_LINHA_PROC_TERMINAL_PRODUTO = :OLD_ID_LINHA_PROC_TERMINAL_PRODUTO")};

    // Controls
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("Panel_Estacao"));
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(12, 10, 12, 6);
    Estacao = new FieldLookup(QStringLiteral("Estacao"), DS_MainTable, QStringLiteral("ID_PARAMETRO_BALANCA"), QString(), fields);
    Estacao->setEditChars(12);
    form->addRow(processes_texts::caption(QStringLiteral("LabelCodigo"), Estacao->edit(), fields), Estacao);
    DBTextNomeAlias = nameLabel(QStringLiteral("DBTextNomeAlias"), fields);
    form->addRow(processes_texts::caption(QStringLiteral("LabelNomeAlias"), nullptr, fields), DBTextNomeAlias);
    DBTextEstacao = nameLabel(QStringLiteral("DBTextEstacao"), fields);
    form->addRow(processes_texts::caption(QStringLiteral("LabelEstacao"), nullptr, fields), DBTextEstacao);
    layout()->addWidget(fields);

    auto *products = new QGroupBox(this);
    products->setObjectName(QStringLiteral("GroupBoxProdutos"));
    auto *productsLayout = new QVBoxLayout(products);
    auto *buttons = new QHBoxLayout;
    B_IncluiProdutos = new ui::SpeedButton(QStringLiteral("B_IncluiProdutos"), QString(), QString(), products);
    B_ExcluiProdutos = new ui::SpeedButton(QStringLiteral("B_ExcluiProdutos"), QString(), QString(), products);
    buttons->addWidget(B_IncluiProdutos);
    buttons->addWidget(B_ExcluiProdutos);
    buttons->addStretch();
    productsLayout->addLayout(buttons);
    DBGridProdutos = new ui::DatasetGrid(products);
    DBGridProdutos->setObjectName(QStringLiteral("DBGridProdutos"));
    // Read-only, so the products change only through the include and delete buttons.
    DBGridProdutos->setReadOnly(true);
    DBGridProdutos->setDataset(Q_Produtos);
    DBGridProdutos->addColumn(QStringLiteral("CODIGO_PRODUTO"), QString(), 90);
    DBGridProdutos->addColumn(QStringLiteral("DESCRICAO"), QString(), 280);
    DBGridProdutos->addColumn(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QString(), 50);
    productsLayout->addWidget(DBGridProdutos);
    layout()->addWidget(products);
    resize(520, 420);
    registerTranslations(processes_texts::table(objectName()));

    // Bindings
    new ui::TextBinding(DBTextNomeAlias, DS_MainTable, QStringLiteral("NOME_ALIAS"));
    new ui::TextBinding(DBTextEstacao, DS_MainTable, QStringLiteral("ESTACAO"));
    FirstTabField = Estacao->edit();

    // Connects
    Estacao->setLookup([this] { return sqlEstacoes(); }, 2, 3, [this](const db::Value &code) { escolheEstacao(code); });
    Estacao->binding()->setExitHandler([this] { EstacaoExit(); });
    onClicked(B_IncluiProdutos, &TF_LinhaProducaoDetalheProcessoTerminal::B_IncluiProdutosClick);
    onClicked(B_ExcluiProdutos, &TF_LinhaProducaoDetalheProcessoTerminal::B_ExcluiProdutosClick);
}

// Lists the stations not yet linked to this process with the row's TIPO, ordered by alias. TIPO is
// spliced into the SQL text with each single quote doubled, so a value O'X becomes 'O''X' and
// stays one string literal. The process id goes in as a number.
QString TF_LinhaProducaoDetalheProcessoTerminal::sqlEstacoes() const
{
    const QString tipo = MainTable->field(QStringLiteral("TIPO")).asString().replace(u'\'', QStringLiteral("''"));
    const qint64 processo = MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).asLargeInt();
    return QStringLiteral(" select id_parametro_balanca \"Código\" , nome_alias \"Estação\", estacao \"Nome Computador\" "
                          "from korva_pcp.parametro_balanca p where not exists (select 1 from "
                          "korva_pcp.linha_producao_proc_terminal l where l.id_parametro_balanca = p.id_parametro_balanca "
                          "and l.tipo = '%1' and l.id_linha_producao_processo = %2 ) order by nome_alias")
        .arg(tipo)
        .arg(processo);
}

void TF_LinhaProducaoDetalheProcessoTerminal::FormShow()
{
    TF_DetailGrid5::FormShow();
    abreProdutos();
    const db::Field station = MainTable->field(QStringLiteral("ID_PARAMETRO_BALANCA"));
    // A null station counts as 0, so a new row starts with no station accepted, and an unchanged
    // code on an existing row is not checked again.
    vIdParametroBalancaOld = station.isNull() ? 0 : station.asFloat();
}

void TF_LinhaProducaoDetalheProcessoTerminal::abreProdutos()
{
    Q_Produtos->close();
    Q_Produtos->param(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))
        .setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM")).value());
    Q_Produtos->open();
}

// Stores the picked code as a real value and resets the edit's binding, then validates the pick
// exactly as a typed code would be.
void TF_LinhaProducaoDetalheProcessoTerminal::escolheEstacao(const db::Value &code)
{
    child_rows::grava(*MainTable, QStringLiteral("ID_PARAMETRO_BALANCA"), db::Value::real(code.toDouble()));
    Estacao->binding()->reset();
    EstacaoExit();
}

// Three outcomes. Empty or 0 clears both names and forgets the accepted station. A code equal to
// the accepted one returns without a query. Any other code is looked up: if it is free, its names
// are filled in and it becomes the accepted station; if not, the names are cleared and the save is
// aborted. Example: with 7 accepted, typing 7 does nothing. Typing 9, if free, fills the names and
// accepts 9. If 9 is in use, the warning appears and the accepted station drops to 0, so typing 9
// again is checked again.
void TF_LinhaProducaoDetalheProcessoTerminal::EstacaoExit()
{
    const db::Field station = MainTable->field(QStringLiteral("ID_PARAMETRO_BALANCA"));
    const double id = station.isNull() ? 0 : station.asFloat();
    const auto names = [this](const db::Value &alias, const db::Value &computer) {
        child_rows::grava(*MainTable, QStringLiteral("NOME_ALIAS"), alias);
        child_rows::grava(*MainTable, QStringLiteral("ESTACAO"), computer);
    };
    if (id == 0) {
        names({}, {});
        vIdParametroBalancaOld = 0;
        return;
    }
    if (id == vIdParametroBalancaOld)
        return;
    // Uses the same condition as sqlEstacoes, but with bound parameters and limited to one
    // station, so a typed code passes only where the lookup would have listed it.
    db::Query q;
    q.sql() = QStringList{
        QStringLiteral("SELECT PB.ESTACAO, PB.NOME_ALIAS FROM KORVA_PCP.PARAMETRO_BALANCA PB WHERE NOT EXISTS (SELECT 1 FROM "
                       "KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL L WHERE L.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA AND "
                       "L.TIPO = :TIPO AND L.ID_LINHA_PRODUCAO_PROCESSO = :ID_LINHA_PRODUCAO_PROCESSO) AND "
                       "PB.ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA")};
    q.param(QStringLiteral("TIPO")).setValue(MainTable->field(QStringLiteral("TIPO")).value());
    q.param(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).value());
    q.param(QStringLiteral("ID_PARAMETRO_BALANCA")).setValue(db::Value::real(id));
    q.open();
    if (!q.isEmpty()) {
        names(q.field(QStringLiteral("NOME_ALIAS")).value(), q.field(QStringLiteral("ESTACAO")).value());
        vIdParametroBalancaOld = id;
        return;
    }
    ui::MessageDlg(translated(QStringLiteral("EstacaoIndisponivel")),
                   ui::MessageType::Warning, ui::mbOK, this);
    names({}, {});
    vIdParametroBalancaOld = 0;
    Estacao->edit()->setFocus(Qt::OtherFocusReason);
    // Leaves through Abort after setting the focus, so the action that triggered the exit goes no
    // further.
    throw Abort();
}

void TF_LinhaProducaoDetalheProcessoTerminal::gravaEstacaoEEdita()
{
    if (child_rows::editando(*MainTable))
        Grava();
    Altera();
}

// ExecutaOnExit first runs the pending exit check, so a station typed but not yet left is
// validated (and may abort) before the row is written.
void TF_LinhaProducaoDetalheProcessoTerminal::B_IncluiProdutosClick()
{
    ExecutaOnExit();
    gravaEstacaoEEdita();
    // Read after the station row is written, and spliced into the search as a number to leave out
    // the products already on this station.
    const qint64 stationRow = MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM")).asLargeInt();
    const db::Value chosen = TF_PesquisaGlobal5::shared().Open(
        QStringLiteral(" SELECT PR.CODIGO_PRODUTO \"Código\" , PR.DESCRICAO \"Descrição\" , PR.CODIGO_UNIDADE_MEDIDA \"Und\" "
                       "FROM KORVA_VEN.PRODUTO PR WHERE NOT EXISTS (SELECT 1 FROM KORVA_PCP.LINHA_PROC_TERMINAL_PRODUTO L "
                       "WHERE L.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND L.ID_LINHA_PRODUCAO_PROC_TERM = %1 ) ")
            .arg(stationRow),
        1, 2, 3, pgWordSearch, QString());
    // A null result means the search was closed without a choice.
    if (chosen.isNull())
        return;
    Q_Produtos->append();
    Q_Produtos->field(QStringLiteral("ID_LINHA_PROC_TERMINAL_PRODUTO"))
        .setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_LINHA_PROC_TERMINAL_PRODUTO")));
    Q_Produtos->field(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM")).setValue(db::Value::int64(stationRow));
    // The search returns a product code; BuscaValor turns it into the SEQUENCIAL_PRODUTO that the
    // link row stores.
    Q_Produtos->field(QStringLiteral("SEQUENCIAL_PRODUTO"))
        .setValue(BuscaValor(QStringLiteral("KORVA_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                             QStringLiteral("CODIGO_PRODUTO"), QString(), chosen));
    Q_Produtos->post();
    child_rows::gravaJa(*Q_Produtos);
    // Reopened from the database, where the join supplies the code, description and unit that the
    // appended row lacks.
    child_rows::reabre(*Q_Produtos, QStringLiteral("ID_LINHA_PROC_TERMINAL_PRODUTO"));
}

// Removes the current product only after a Yes. On an empty list or a No, it returns with the
// station row already written.
void TF_LinhaProducaoDetalheProcessoTerminal::B_ExcluiProdutosClick()
{
    ExecutaOnExit();
    gravaEstacaoEEdita();
    if (Q_Produtos->isEmpty())
        return;
    if (ui::MessageDlg(translated(QStringLiteral("ExcluirSelecionados")), ui::MessageType::Confirmation,
                       ui::mbYes | ui::mbNo, this)
        != ui::mrYes)
        return;
    Q_Produtos->remove();
    child_rows::gravaJa(*Q_Produtos);
    child_rows::reabre(*Q_Produtos, QStringLiteral("ID_LINHA_PROC_TERMINAL_PRODUTO"));
}

}  // namespace korva
