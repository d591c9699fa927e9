/*
 * Builds and runs the detail window of one production line: a header and tabbed pages whose
 * controls are bound to MainTable through DS_MainTable, plus a users grid on its own query. The
 * constructor builds the pages, then the lookups, which need the FieldLookup members the pages
 * create, then connects check boxes and radio groups to the show rules. The Aplica methods enable,
 * show or clear dependent controls. They write through altera, which does nothing while FormShow
 * runs (mostrando_), so opening a line only sets control states. Child pages and the users tab
 * store a new line first, through preparaLinha or Grava, so their rows have a stored line id.
 */
#include "lines/U_LinhaProducaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "host/child_rows.h"
#include "host/database_helpers.h"
#include "lines/accounting_page.h"
#include "lines/automation_page.h"
#include "lines/check_column_delegate.h"
#include "lines/choice_column_delegate.h"
#include "lines/common/field_lookup.h"
#include "lines/integration_page.h"
#include "lines/layout_lookup.h"
#include "lines/line_texts.h"
#include "lines/processes/indicators_page.h"
#include "lines/processes/inputs_accounting_grid.h"
#include "lines/processes/processes_page.h"
#include "lines/shift_rules.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/date_edit_binding.h"
#include "platform/ui/habilita_edicao.h"
#include "platform/ui/lazy_page.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/radio_group_binding.h"
#include "platform/ui/speed_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

using line_texts::pt;

// Shift columns TURNO1 to TURNO4: grid columns 2 to 5 and the four shift columns of the users
// statements.
constexpr int kShifts = 4;

// Reads a UTF-8 literal, so accented texts such as "Balança" come out right.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The "Usuário" column: shown, never edited.
class ReadOnlyColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // No editor is ever made, so the column cannot be edited in the grid.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

// Captioned rows of a page: caption in column 0 (the edit's buddy), the control in column 1.
class FormRows {
public:
    // Rows are laid out downward from firstRow; each add or addWide takes the next row.
    explicit FormRows(QGridLayout *grid, int firstRow = 0) : grid_(grid), row_(firstRow) {}
    // The caption is the translation of labelName, which also becomes the label's object name. The
    // label is returned so a caller can show or hide it along with its control, as is done with
    // LabelDiasAbate.
    QLabel *add(QWidget *page, const QString &labelName, QWidget *control, QWidget *buddy = nullptr)
    {
        auto *label = new QLabel(pt(labelName), page);
        label->setObjectName(labelName);
        // When control is a holder around an edit, the edit is passed as buddy, so the caption's
        // shortcut focuses the edit.
        label->setBuddy(buddy ? buddy : control);
        grid_->addWidget(label, row_, 0);
        grid_->addWidget(control, row_, 1);
        ++row_;
        return label;
    }
    void addWide(QWidget *control)
    {
        // Spans both columns, for controls that carry their own caption.
        grid_->addWidget(control, row_++, 0, 1, 2);
    }
    int row() const { return row_; }

private:
    QGridLayout *grid_;
    int row_;
};

// Installs a grid layout on page with the window's usual margins and spacing.
QGridLayout *gridOf(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    return grid;
}

// A page whose controls are a widget of their own.
template <typename Page>
Page *fill(QWidget *tab, Page *content)
{
    // With no margins the content fills the tab. Returning content with its own type lets the
    // caller keep a typed pointer.
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return content;
}

QLineEdit *numberEdit(QWidget *parent, const QString &name, int chars)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // The width fits chars digits plus 14 for the frame. Example: with a 7-pixel '0' and chars 8
    // it is 7 × 8 + 14 = 70 pixels.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 14);
    return edit;
}

}  // namespace

const ui::TranslationTable &TF_LinhaProducaoDetalhe::translations()
{
    // Built on the first call and shared: the inherited detail texts merged with this window's
    // texts.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t = TF_DetailGrid5::translations();
        t.merge(line_texts::detailTable());
        return t;
    }();
    return table;
}

TF_LinhaProducaoDetalhe::TF_LinhaProducaoDetalhe(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalhe"));
    setWindowTitle(pt(QString()));

    // Datasets
    Q_Usuarios = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Usuarios->setObjectName(QStringLiteral("Q_Usuarios"));
    // The line id parameter is set by abreUsuarios at each opening.
    Q_Usuarios->sql() = QStringList{QStringLiteral("SELECT /*PRG# 7201*/ U.* FROM KORVA_PCP.USUARIO_LINHA_PRODUCAO U "
                                                   "WHERE U.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")};
    // A modify writes the user, the four shifts and the type. The line id is written only by the
    // insert.
    UPD_Usuarios.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.USUARIO_LINHA_PRODUCAO SET USUARIO = :USUARIO, TURNO1 = :TURNO1, TURNO2 = :TURNO2, "
        "TURNO3 = :TURNO3, TURNO4 = :TURNO4, TIPO_USUARIO = :TIPO_USUARIO "
        "WHERE ID_USUARIO_LINHA_PRODUCAO = :OLD_ID_USUARIO_LINHA_PRODUCAO")};
    // The row's key comes from the sequence read in B_IncluiUsuarioClick.
    UPD_Usuarios.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.USUARIO_LINHA_PRODUCAO (ID_USUARIO_LINHA_PRODUCAO, ID_LINHA_PRODUCAO, USUARIO, TIPO_USUARIO, "
        "TURNO1, TURNO2, TURNO3, TURNO4) VALUES (:ID_USUARIO_LINHA_PRODUCAO, :ID_LINHA_PRODUCAO, :USUARIO, :TIPO_USUARIO, "
        ":TURNO1, :TURNO2, :TURNO3, :TURNO4)")};
    UPD_Usuarios.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.USUARIO_LINHA_PRODUCAO WHERE ID_USUARIO_LINHA_PRODUCAO = :OLD_ID_USUARIO_LINHA_PRODUCAO")};
    // Q_Usuarios stores its rows through these statements.
    Q_Usuarios->setUpdateObject(&UPD_Usuarios);
    Q_TipoUsuario = new db::Query(QStringLiteral("Data_Base"), this);
    Q_TipoUsuario->setObjectName(QStringLiteral("Q_TipoUsuario"));
    // A fixed two-row list of user types, read into the type column's choices in FormShow.
    Q_TipoUsuario->sql() = QStringList{QStringLiteral("SELECT 'O' CODIGO, 'Operacional' DESCRICAO FROM DUAL UNION ALL "
                                                      "SELECT 'G' CODIGO, 'Gerencial' DESCRICAO FROM DUAL")};

    // Controls
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel_Cabecalho"));
    // Built first: the header holds DBEditDescricao, which becomes FirstTabField below, and the
    // company lookup.
    buildHeader(header);
    layout()->addWidget(header);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // A plain tab whose caption is the translation of its object name.
    const auto page = [this](QWidget *&member, const char *name) {
        member = new QWidget(PageControl1);
        member->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(member, pt(member->objectName()));
    };
    // A tab whose content factory makes when it is first needed; the factory receives the holder
    // widget.
    const auto lazyPage = [this](ui::LazyPage *&member, const char *name, QWidget *(TF_LinhaProducaoDetalhe::*factory)(QWidget *)) {
        member = new ui::LazyPage([this, factory](QWidget *holder) { return (this->*factory)(holder); }, PageControl1);
        member->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(member, pt(member->objectName()));
    };
    // Tabs appear in the order they are added. The processes and accounting tabs are shown or
    // hidden later.
    page(TabGeral, "TabGeral");
    page(TabMateriaPrima, "TabMateriaPrima");
    lazyPage(TabProcessos, "TabProcessos", &TF_LinhaProducaoDetalhe::criaProcessos);
    page(TabLoteAbate, "TabLoteAbate");
    page(TabUsuarios, "TabUsuarios");
    // The accounting tab is an AccountingPage. It reads the company through empresa() at each
    // call, so it sees a changed company.
    TabContabilidade = Contabilidade = new AccountingPage(DS_MainTable, [this] { return empresa(); }, PageControl1);
    TabContabilidade->setObjectName(QStringLiteral("TabContabilidade"));
    PageControl1->addTab(TabContabilidade, pt(TabContabilidade->objectName()));
    // The inputs grid is also built on demand, but it sits inside the accounting page's inputs
    // panel instead of being a tab.
    InsumosContabil = new ui::LazyPage([this](QWidget *holder) { return criaInsumos(holder); }, Contabilidade->Panel_ContabilInsumos);
    InsumosContabil->setObjectName(QStringLiteral("InsumosContabil"));
    auto *inputsPlace = new QVBoxLayout(Contabilidade->Panel_ContabilInsumos);
    inputsPlace->setContentsMargins(0, 0, 0, 0);
    inputsPlace->addWidget(InsumosContabil);
    lazyPage(TabIndicadores, "TabIndicadores", &TF_LinhaProducaoDetalhe::criaIndicadores);
    page(TabApiIntegracao, "TabApiIntegracao");
    page(TabAutomacao, "TabAutomacao");
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 0, 8, 8);
    bodyLayout->addWidget(PageControl1);
    layout()->addWidget(body);
    // Only the tab area grows with the window; the header keeps its height.
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(body, 1);

    // The build calls create every member that buildLookups, wireAccount and the connections below
    // use, so they must come first.
    buildGeral();
    buildMateriaPrima();
    buildLoteAbate();
    buildUsuarios();
    buildLookups();
    // The integration and automation pages are widgets of their own, bound to the same
    // DS_MainTable.
    Integracao = fill(TabApiIntegracao, new IntegrationPage(DS_MainTable, TabApiIntegracao));
    Automacao = fill(TabAutomacao, new AutomationPage(DS_MainTable, TabAutomacao));
    // ContaConsumo is created in buildMateriaPrima; AccountingPage gives it its check and the
    // refusal message passed here.
    AccountingPage::wireAccount(ContaConsumo, QStringLiteral("CODIGO_CONTA_CONTABIL_CONSUMO"), QStringLiteral("CONTA"),
                                QStringLiteral("DESC_CONTA_CONTABIL_CONSUMO"), true,
                                S("Conta Contabil não é de ultimo nível ou não cadastrada."), [this] { return empresa(); });
    FirstTabField = DBEditDescricao;
    resize(1100, 720);
    registerTranslations(translations());

    // Connects
    for (ui::RadioGroup *group : {DBRadioGroupTipoProcesso, DBRadioGroupTipoAbate, DBRadioGroupEncerramento, DBRadioGroupFormaEntrada})
        connect(group, &ui::RadioGroup::clicked, this, [this] { guarded([this] { AplicaTipoProcesso(); }); });
    // Connects the box of a column to a show rule, run through guarded. caixa must find the box,
    // so every column named below has a box built above.
    const auto onClick = [this](const char *column, void (TF_LinhaProducaoDetalhe::*rule)()) {
        connect(caixa(QString::fromLatin1(column)), &QCheckBox::clicked, this, [this, rule] { guarded([&] { (this->*rule)(); }); });
    };
    onClick("UTILIZA_MIX_CORTE", &TF_LinhaProducaoDetalhe::AplicaMixCorte);
    // Clicking any of these four boxes reruns the OP selection rule.
    for (const char *column : {"PERMITE_SELECIONAR_OP", "OPERACAO_PRODUCAO", "OPERACAO_REPROCESSO", "OPERACAO_RECLASSIFICACAO"})
        onClick(column, &TF_LinhaProducaoDetalhe::AplicaSelecionarOP);
    onClick("LOCALIZA_OP_SAID_PROD_CODBARRA", &TF_LinhaProducaoDetalhe::AplicaEtiquetaEntrada);
    onClick("POSSUI_ETAPAS_PRODUCAO", &TF_LinhaProducaoDetalhe::AplicaEtapasProducao);
    onClick("UTILIZA_RETORNO_MATERIA_PRIMA", &TF_LinhaProducaoDetalhe::AplicaRetornoMateriaPrima);
    onClick("PRODUCAO_CONJUNTA", &TF_LinhaProducaoDetalhe::AplicaProducaoConjunta);
    onClick("GERA_MATERIA_PRIMA_PRODUTO", &TF_LinhaProducaoDetalhe::AplicaGeraMateriaPrima);
    connect(caixa(QStringLiteral("LOTE_ABATE_ETIQUETA")), &QCheckBox::clicked, this, [this] {
        guarded([this] {
            // "Ativar" also switches the user's control of the activation off.
            FieldLookup::store(*MainTable, QStringLiteral("LOTE_ABATE_ETIQUETA_OP"), db::Value::int32(0));
            // Runs after LOTE_ABATE_ETIQUETA_OP is stored as 0, so the behaviour group is judged
            // on that value.
            AplicaLoteAbate();
        });
    });
    // This box only decides whether the behaviour group can be edited.
    onClick("LOTE_ABATE_ETIQUETA_OP", &TF_LinhaProducaoDetalhe::AplicaComportamentoPadrao);
    // Each tab change recomputes which shift columns the users grid shows.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });
    onClicked(B_IncluiUsuario, &TF_LinhaProducaoDetalhe::B_IncluiUsuarioClick);
    onClicked(B_ExcluiUsuario, &TF_LinhaProducaoDetalhe::B_ExcluiUsuarioClick);
    // A change in a shift cell or a type cell is applied and posted at once by UsuarioAlterado.
    connect(TurnoColumn, &CheckColumnDelegate::changed, this, [this](const QModelIndex &i) { guarded([&] { UsuarioAlterado(i); }); });
    connect(TipoUsuarioColumn, &ChoiceColumnDelegate::changed, this,
            [this](const QModelIndex &i) { guarded([&] { UsuarioAlterado(i); }); });
}

QCheckBox *TF_LinhaProducaoDetalhe::check(QWidget *parent, const QString &column, const QString &caption)
{
    // The caption defaults to the translation of "DBCheckBox_" followed by the column; the binding
    // ties the box to that column of MainTable.
    auto *box = new QCheckBox(caption.isEmpty() ? pt(QStringLiteral("DBCheckBox_") + column) : caption, parent);
    box->setObjectName(QStringLiteral("DBCheckBox_") + column);
    new ui::CheckBoxBinding(box, DS_MainTable, column);
    // Kept by column, so caixa finds the box without a search.
    caixas_.insert(column, box);
    return box;
}

QCheckBox *TF_LinhaProducaoDetalhe::caixa(const QString &column) const
{
    // The show rules ask for theirs at every opening: a search through every control of
    // the window is kept for the boxes of the other pages.
    if (QCheckBox *box = caixas_.value(column))
        return box;
    // Falls back to a search by object name; returns null when no box has that name.
    return findChild<QCheckBox *>(QStringLiteral("DBCheckBox_") + column);
}

void TF_LinhaProducaoDetalhe::buildHeader(QWidget *header)
{
    auto *grid = gridOf(header);
    grid->setContentsMargins(12, 8, 12, 4);
    FormRows rows(grid);
    auto *first = new QWidget(header);
    auto *firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(0, 0, 0, 0);
    // The line id is shown only: read-only, never focused, and painted in the button colour so it
    // looks inactive.
    DBEditLinha = numberEdit(first, QStringLiteral("DBEditLinha"), 8);
    DBEditLinha->setReadOnly(true);
    DBEditLinha->setFocusPolicy(Qt::NoFocus);
    QPalette readOnly = DBEditLinha->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Button));
    DBEditLinha->setPalette(readOnly);
    new ui::LineEditBinding(DBEditLinha, DS_MainTable, QStringLiteral("ID_LINHA_PRODUCAO"));
    firstRow->addWidget(DBEditLinha);
    firstRow->addSpacing(16);
    // The ATIVA box sits beside the id.
    firstRow->addWidget(check(first, QStringLiteral("ATIVA"), {}));
    firstRow->addStretch(1);
    // The caption's buddy is the id edit, not the row that holds it.
    rows.add(header, QStringLiteral("LabelLinha"), first, DBEditLinha);

    // Editable only for a new line: FormShow makes it active from the dataset state.
    Empresa = new FieldLookup(QStringLiteral("Empresa"), DS_MainTable, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), header);
    Empresa->setEditChars(6);
    rows.add(header, QStringLiteral("LabelEmpresa"), Empresa, Empresa->edit());
    DBEditDescricao = new QLineEdit(header);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    new ui::LineEditBinding(DBEditDescricao, DS_MainTable, QStringLiteral("DESCRICAO"));
    rows.add(header, QStringLiteral("LabelDescricao"), DBEditDescricao);
    ObjetoCusto = new FieldLookup(QStringLiteral("ObjetoCusto"), DS_MainTable, QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                  QStringLiteral("DESC_OBJETO_CUSTO"), header);
    rows.add(header, QStringLiteral("LabelObjetoCusto"), ObjetoCusto, ObjetoCusto->edit());

    auto *types = new QWidget(header);
    auto *typesRow = new QHBoxLayout(types);
    typesRow->setContentsMargins(0, 0, 0, 0);
    DBRadioGroupTipoProcesso = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupTipoProcesso")),
                                                  {S("Desossa"), S("Abate/Miúdos"), S("Tendal"), S("Industrializado"),
                                                   S("Beneficiamento Externo")},
                                                  types);
    DBRadioGroupTipoProcesso->setObjectName(QStringLiteral("DBRadioGroupTipoProcesso"));
    DBRadioGroupTipoProcesso->setColumns(5);
    new ui::RadioGroupBinding(DBRadioGroupTipoProcesso, DS_MainTable, QStringLiteral("TIPO_PROCESSO"),
                              {QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("B")});
    typesRow->addWidget(DBRadioGroupTipoProcesso);
    // Shown only for type M by AplicaTipoProcesso.
    Panel_TipoAbate = new QWidget(types);
    Panel_TipoAbate->setObjectName(QStringLiteral("Panel_TipoAbate"));
    auto *slaughterRow = new QHBoxLayout(Panel_TipoAbate);
    slaughterRow->setContentsMargins(0, 0, 0, 0);
    // Bovinos stores B, Suínos stores S.
    DBRadioGroupTipoAbate = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupTipoAbate")), {S("Bovinos"), S("Suínos")}, Panel_TipoAbate);
    DBRadioGroupTipoAbate->setObjectName(QStringLiteral("DBRadioGroupTipoAbate"));
    DBRadioGroupTipoAbate->setColumns(2);
    new ui::RadioGroupBinding(DBRadioGroupTipoAbate, DS_MainTable, QStringLiteral("TIPO_ABATE"), {QStringLiteral("B"), QStringLiteral("S")});
    slaughterRow->addWidget(DBRadioGroupTipoAbate);
    // Sits in the slaughter panel, so this box is shown only for type M.
    slaughterRow->addWidget(check(Panel_TipoAbate, QStringLiteral("UTILIZA_PLANO_ARMAZENAGEM"), {}));
    typesRow->addWidget(Panel_TipoAbate);
    typesRow->addStretch(1);
    // The process type and the slaughter panel share one full-width row.
    rows.addWide(types);
    // Column 1, the controls, takes the spare width.
    grid->setColumnStretch(1, 1);
}

void TF_LinhaProducaoDetalhe::buildGeral()
{
    // Two columns: the captioned fields on the left, the option boxes on the right.
    auto *columns = new QHBoxLayout(TabGeral);
    columns->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget(TabGeral);
    auto *grid = gridOf(left);
    FormRows rows(grid);
    // The production warehouse limits the address lookup below and its checks.
    AlmoxarifadoProducao = new FieldLookup(QStringLiteral("AlmoxarifadoProducao"), DS_MainTable,
                                           QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"),
                                           QStringLiteral("NOME_ALMOXARIFADO_PRODUCAO"), left);
    rows.add(left, QStringLiteral("LabelAlmoxarifadoProducao"), AlmoxarifadoProducao, AlmoxarifadoProducao->edit());
    EnderecoAlmoxarifado = new FieldLookup(QStringLiteral("EnderecoAlmoxarifado"), DS_MainTable, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"),
                                           QStringLiteral("DESC_ENDERECO_ALMOXARIFADO"), left);
    rows.add(left, QStringLiteral("LabelEnderecoAlmoxarifado"), EnderecoAlmoxarifado, EnderecoAlmoxarifado->edit());
    // A number gets a right-aligned edit sized by '0'; text gets chars widths of 'M'. The holder
    // row adds a stretch, so the edit keeps that width.
    const auto plain = [&](QLineEdit *&edit, const char *name, const char *column, const char *label, int chars, bool number) {
        edit = number ? numberEdit(left, QString::fromLatin1(name), chars) : new QLineEdit(left);
        edit->setObjectName(QString::fromLatin1(name));
        if (!number)
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * chars);
        new ui::LineEditBinding(edit, DS_MainTable, QString::fromLatin1(column));
        auto *holder = new QWidget(left);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit);
        row->addStretch(1);
        // The caption's buddy is the edit, not its holder.
        rows.add(left, QString::fromLatin1(label), holder, edit);
    };
    // SIF is a text edit eight widths of 'M' wide.
    plain(DBEditSIF, "DBEditSIF", "SIF", "LabelSIF", 8, false);
    // DIAS_PRODUCAO, REABERTURA_PRODUCAO, CODIGO_FABRICA and DIAS_FUTURO_DATA_ETIQUETA must be
    // filled when the list saves the line.
    plain(DBEditDiasProducao, "DBEditDiasProducao", "DIAS_PRODUCAO", "LabelDiasProducao", 5, true);
    plain(DBEditReabertura, "DBEditReabertura", "REABERTURA_PRODUCAO", "LabelReabertura", 5, true);
    // Example: the production place edit is 20 widths of 'M'.
    plain(DBEditLocalProducao, "DBEditLocalProducao", "LOCAL_PRODUCAO", "LabelLocalProducao", 20, false);
    // Editable only for a new line (FormShow).
    plain(DBEditCodigoFabrica, "DBEditCodigoFabrica", "CODIGO_FABRICA", "LabelCodigoFabrica", 8, false);
    plain(DBEditDiasFuturo, "DBEditDiasFuturo", "DIAS_FUTURO_DATA_ETIQUETA", "LabelDiasFuturo", 5, true);
    // The first item stores I, the second M.
    DBRadioGroupEncerramento = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupEncerramento")),
                                                  {S("Igual Data Última Movimentação"), S("Maior ou Igual Data Última Movimentação")}, left);
    DBRadioGroupEncerramento->setObjectName(QStringLiteral("DBRadioGroupEncerramento"));
    new ui::RadioGroupBinding(DBRadioGroupEncerramento, DS_MainTable, QStringLiteral("VALIDA_DATA_ENCERRAMENTO_OP"),
                              {QStringLiteral("I"), QStringLiteral("M")});
    rows.addWide(DBRadioGroupEncerramento);
    // Manual stores P, the EAN barcode item stores B.
    DBRadioGroupIdentificaProduto = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupIdentificaProduto")),
                                                       {S("Manual"), S("Código de Barras EAN")}, left);
    DBRadioGroupIdentificaProduto->setObjectName(QStringLiteral("DBRadioGroupIdentificaProduto"));
    DBRadioGroupIdentificaProduto->setColumns(2);
    new ui::RadioGroupBinding(DBRadioGroupIdentificaProduto, DS_MainTable, QStringLiteral("IDENTIFICA_PRODUTO_PRODUZIR"),
                              {QStringLiteral("P"), QStringLiteral("B")});
    rows.addWide(DBRadioGroupIdentificaProduto);
    // Active only while LOCALIZA_OP_SAID_PROD_CODBARRA is on. A save with that box on and no
    // layout is refused.
    LayoutEntrada = new FieldLookup(QStringLiteral("LayoutEntrada"), DS_MainTable, QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"),
                                    QStringLiteral("DESCRICAO_ETIQUETA"), left);
    rows.add(left, QStringLiteral("LabelLayoutEntrada"), LayoutEntrada, LayoutEntrada->edit());
    grid->setColumnStretch(1, 1);
    // The empty row below the last field takes the spare height, keeping the fields at the top.
    grid->setRowStretch(rows.row(), 1);

    auto *right = new QWidget(TabGeral);
    auto *boxes = new QVBoxLayout(right);
    boxes->setContentsMargins(10, 8, 10, 8);
    boxes->setSpacing(3);
    // DATA_PRODUCAO_IGUAL_PROGRAM is enabled only for type M, and LOCALIZA_OP_SAID_PROD_CODBARRA
    // only with PERMITE_SELECIONAR_OP. POSSUI_ETAPAS_PRODUCAO shows the processes tab;
    // UTILIZA_TURNO_PRODUCAO shows the shift columns.
    for (const char *column : {"DESATIVAR_CONTROLE_PC_PRODUZ", "PERMITE_SELECIONAR_OP", "LOCALIZA_OP_SAID_PROD_CODBARRA",
                               "DATA_PRODUCAO_IGUAL_PROGRAM", "INFORMAR_QTDE_PECAS", "POSSUI_ETAPAS_PRODUCAO",
                               "UTILIZA_TURNO_PRODUCAO"})
        boxes->addWidget(check(right, QString::fromLatin1(column), {}));
    // Clicking any operation box also reruns the OP selection rule.
    auto *operations = new QGroupBox(pt(QStringLiteral("GroupExecutaOperacao")), right);
    operations->setObjectName(QStringLiteral("GroupExecutaOperacao"));
    auto *operationRow = new QHBoxLayout(operations);
    for (const char *column : {"OPERACAO_PRODUCAO", "OPERACAO_REPROCESSO", "OPERACAO_RECLASSIFICACAO"})
        operationRow->addWidget(check(operations, QString::fromLatin1(column), {}));
    operationRow->addStretch(1);
    boxes->addWidget(operations);
    // UTILIZA_MIX_CORTE is enabled only for type D, and ticking it sets type D.
    for (const char *column : {"PERMITE_ALT_DT_IMPRES_SD_PRD", "ATIVAR_CONTROLE_QTD_ETQ_INT", "PERMITE_INFORMAR_DIAS_VALIDADE",
                               "LOTE_ABATE_CONDENACOES", "ATIVA_RECEBIMENTO_PRODUCAO", "UTILIZA_MIX_CORTE",
                               "EDITAR_MODIFICAR_TARA"})
        boxes->addWidget(check(right, QString::fromLatin1(column), {}));
    boxes->addStretch(1);
    // The left column takes the spare width; the boxes keep theirs.
    columns->addWidget(left, 1);
    columns->addWidget(right, 0);
}

void TF_LinhaProducaoDetalhe::buildMateriaPrima()
{
    auto *columns = new QHBoxLayout(TabMateriaPrima);
    columns->setContentsMargins(8, 8, 8, 8);
    auto *left = new QWidget(TabMateriaPrima);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);

    auto *returns = new QGroupBox(pt(QStringLiteral("GroupRetorno")), left);
    returns->setObjectName(QStringLiteral("GroupRetorno"));
    auto *returnGrid = gridOf(returns);
    FormRows returnRows(returnGrid);
    // With this box off, the movement lookup is inactive and its code and description are cleared.
    // With it on, the save needs a movement type.
    returnRows.addWide(check(returns, QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA"), {}));
    MovimentoRetorno = new FieldLookup(QStringLiteral("MovimentoRetorno"), DS_MainTable, QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES"),
                                       QStringLiteral("DESC_MOV_ENTRADA_RETORNO_DES"), returns);
    returnRows.add(returns, QStringLiteral("LabelMovimentoRetorno"), MovimentoRetorno, MovimentoRetorno->edit());
    returnGrid->setColumnStretch(1, 1);
    leftColumn->addWidget(returns);

    // Shown only for types D and I. The items store B, M, L and A in order.
    Panel_FormaEntrada = new QWidget(left);
    Panel_FormaEntrada->setObjectName(QStringLiteral("Panel_FormaEntrada"));
    auto *entryRow = new QHBoxLayout(Panel_FormaEntrada);
    entryRow->setContentsMargins(0, 0, 0, 0);
    DBRadioGroupFormaEntrada = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupFormaEntrada")),
                                                  {S("Balança"), S("Manual"), S("Leitor"), S("Leitor e Balança")}, Panel_FormaEntrada);
    DBRadioGroupFormaEntrada->setObjectName(QStringLiteral("DBRadioGroupFormaEntrada"));
    DBRadioGroupFormaEntrada->setColumns(4);
    new ui::RadioGroupBinding(DBRadioGroupFormaEntrada, DS_MainTable, QStringLiteral("FORMA_ENTRADA_PADRAO"),
                              {QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("A")});
    entryRow->addWidget(DBRadioGroupFormaEntrada);
    leftColumn->addWidget(Panel_FormaEntrada);

    auto *inputs = new QGroupBox(pt(QStringLiteral("GroupInsumos")), left);
    inputs->setObjectName(QStringLiteral("GroupInsumos"));
    auto *inputGrid = gridOf(inputs);
    FormRows inputRows(inputGrid);
    // Requisition movement type: only classification R with operation S is listed and accepted.
    TipoMovimentacao = new FieldLookup(QStringLiteral("TipoMovimentacao"), DS_MainTable, QStringLiteral("TIPO_MOVIMENTACAO_REQUISICAO"),
                                       QStringLiteral("DESC_TIPO_MOVIMENTACAO"), inputs);
    inputRows.add(inputs, QStringLiteral("LabelTipoMovimentacao"), TipoMovimentacao, TipoMovimentacao->edit());
    // Bound to the CONTA column; wireAccount in the constructor gives it its check.
    ContaConsumo = new FieldLookup(QStringLiteral("ContaConsumo"), DS_MainTable, QStringLiteral("CONTA"),
                                   QStringLiteral("DESC_CONTA_CONTABIL_CONSUMO"), inputs);
    inputRows.add(inputs, QStringLiteral("LabelContaConsumo"), ContaConsumo, ContaConsumo->edit());
    AlmoxarifadoInsumo = new FieldLookup(QStringLiteral("AlmoxarifadoInsumo"), DS_MainTable, QStringLiteral("CODIGO_ALMOXARIFADO_INSUMO"),
                                         QStringLiteral("NOME_ALMOXARIFADO_INSUMO"), inputs);
    inputRows.add(inputs, QStringLiteral("LabelAlmoxarifadoInsumo"), AlmoxarifadoInsumo, AlmoxarifadoInsumo->edit());
    // A wrapped note in dark blue under the input fields.
    auto *note = new QLabel(pt(QStringLiteral("LabelNotaConta")), inputs);
    note->setObjectName(QStringLiteral("LabelNotaConta"));
    note->setWordWrap(true);
    QPalette noteColours = note->palette();
    noteColours.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x99));
    note->setPalette(noteColours);
    inputRows.addWide(note);
    inputRows.addWide(check(inputs, QStringLiteral("CONTROLAR_INSUMO"), {}));
    inputRows.addWide(check(inputs, QStringLiteral("GERA_REQUISICAO_AUTOMATICA"), {}));
    inputGrid->setColumnStretch(1, 1);
    leftColumn->addWidget(inputs);

    auto *weighing = new QWidget(left);
    weighing->setObjectName(QStringLiteral("Panel_Pesagem"));
    auto *weighingGrid = gridOf(weighing);
    weighingGrid->setContentsMargins(0, 4, 0, 0);
    FormRows weighingRows(weighingGrid);
    weighingRows.addWide(check(weighing, QStringLiteral("PESAGEM"), {}));
    // Ticking it enables the start date below; with it on, the save needs that date.
    auto *joint = check(weighing, QStringLiteral("PRODUCAO_CONJUNTA"), {});
    weighingRows.addWide(joint);
    // A fixed 130 pixels wide. The save clears this date when joint production is off and no order
    // of the line uses it.
    DBDateInicioConjunta = new ui::DateEdit(weighing);
    DBDateInicioConjunta->setObjectName(QStringLiteral("DBDateInicioConjunta"));
    DBDateInicioConjunta->setFixedWidth(130);
    new ui::DateEditBinding(DBDateInicioConjunta, DS_MainTable, QStringLiteral("INICIO_PRODUCAO_CONJUNTA"));
    auto *dateHolder = new QWidget(weighing);
    auto *dateRow = new QHBoxLayout(dateHolder);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(DBDateInicioConjunta);
    dateRow->addStretch(1);
    weighingRows.add(weighing, QStringLiteral("LabelInicioConjunta"), dateHolder, DBDateInicioConjunta);
    weighingGrid->setColumnStretch(1, 1);
    leftColumn->addWidget(weighing);
    leftColumn->addStretch(1);

    auto *right = new QWidget(TabMateriaPrima);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(check(right, QStringLiteral("UTILIZA_UN_MEDIDA_INSUMO_CONS"), {}));
    auto *rawMaterial = new QGroupBox(right);
    rawMaterial->setObjectName(QStringLiteral("GroupGeraMateriaPrima"));
    auto *rawGrid = gridOf(rawMaterial);
    FormRows rawRows(rawGrid);
    // Lot and origin are editable only while this box is ticked.
    rawRows.addWide(check(rawMaterial, QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO"), {}));
    // When the option is on, the save needs a lot number and stores the matching
    // ID_PARAMETRO_LOTE.
    Lote = new FieldLookup(QStringLiteral("Lote"), DS_MainTable, QStringLiteral("NUMERO_LOTE"), QStringLiteral("DESCRICAO_LOTE"), rawMaterial);
    rawRows.add(rawMaterial, QStringLiteral("LabelLote"), Lote, Lote->edit());
    // When the option is on, the save needs an origin and checks that it exists.
    Procedencia = new FieldLookup(QStringLiteral("Procedencia"), DS_MainTable, QStringLiteral("ID_PROCEDENCIA"),
                                  QStringLiteral("DESCRICAO_PROCEDENCIA"), rawMaterial);
    rawRows.add(rawMaterial, QStringLiteral("LabelProcedencia"), Procedencia, Procedencia->edit());
    rawGrid->setColumnStretch(1, 1);
    rightColumn->addWidget(rawMaterial);
    for (const char *column : {"EXIBIR_QNTD_PROG_ENT_PROD", "PERMITIR_SUBST_MP_ENT_PROD", "BLOQUEIA_MATERIA_PRIMA_VENCIDA",
                               "ATIVAR_VALIDACAO_PROCEDENCIA", "OBRIGA_ORDEM_RECEBIMENTO_OP"})
        rightColumn->addWidget(check(right, QString::fromLatin1(column), {}));
    auto *others = new QWidget(right);
    auto *othersGrid = gridOf(others);
    othersGrid->setContentsMargins(0, 4, 0, 0);
    FormRows otherRows(othersGrid);
    // The edit and its caption are shown only for type T.
    DBEditDiasAbate = numberEdit(others, QStringLiteral("DBEditDiasAbate"), 5);
    new ui::LineEditBinding(DBEditDiasAbate, DS_MainTable, QStringLiteral("DIAS_LIMITE_DATA_ABATE"));
    auto *daysHolder = new QWidget(others);
    auto *daysRow = new QHBoxLayout(daysHolder);
    daysRow->setContentsMargins(0, 0, 0, 0);
    daysRow->addWidget(DBEditDiasAbate);
    daysRow->addStretch(1);
    // Kept so AplicaTipoProcesso can hide the caption along with the edit's holder.
    LabelDiasAbate = otherRows.add(others, QStringLiteral("LabelDiasAbate"), daysHolder, DBEditDiasAbate);
    DBEditLocalRecebimento = new QLineEdit(others);
    DBEditLocalRecebimento->setObjectName(QStringLiteral("DBEditLocalRecebimento"));
    new ui::LineEditBinding(DBEditLocalRecebimento, DS_MainTable, QStringLiteral("LOCAL_RECEBIMENTO_ANIMAIS"));
    otherRows.add(others, QStringLiteral("LabelLocalRecebimento"), DBEditLocalRecebimento);
    othersGrid->setColumnStretch(1, 1);
    rightColumn->addWidget(others);
    rightColumn->addStretch(1);

    // Both columns share the spare width equally.
    columns->addWidget(left, 1);
    columns->addSpacing(8);
    columns->addWidget(right, 1);
}

void TF_LinhaProducaoDetalhe::buildLoteAbate()
{
    auto *page = new QVBoxLayout(TabLoteAbate);
    page->setContentsMargins(12, 10, 12, 10);
    // Enables the whole group below; clicking it also sets LOTE_ABATE_ETIQUETA_OP to 0.
    page->addWidget(check(TabLoteAbate, QStringLiteral("LOTE_ABATE_ETIQUETA"), {}));
    GroupLoteAbate = new QGroupBox(TabLoteAbate);
    GroupLoteAbate->setObjectName(QStringLiteral("GroupLoteAbate"));
    auto *group = new QVBoxLayout(GroupLoteAbate);
    group->addWidget(check(GroupLoteAbate, QStringLiteral("LOTE_ABATE_ETIQUETA_OP"), {}));
    group->addWidget(check(GroupLoteAbate, QStringLiteral("LOTE_ABATE_ETIQUETA_OP_DESTINO"), {}));
    // Editable only when both LOTE_ABATE_ETIQUETA and LOTE_ABATE_ETIQUETA_OP are on.
    GroupComportamento = new QWidget(GroupLoteAbate);
    GroupComportamento->setObjectName(QStringLiteral("GroupComportamento"));
    auto *behaviour = new QHBoxLayout(GroupComportamento);
    behaviour->setContentsMargins(0, 0, 0, 0);
    DBRadioGroupComportamento = new ui::RadioGroup(pt(QStringLiteral("DBRadioGroupComportamento")), {S("Ativo"), S("Inativo")},
                                                   GroupComportamento);
    DBRadioGroupComportamento->setObjectName(QStringLiteral("DBRadioGroupComportamento"));
    DBRadioGroupComportamento->setColumns(2);
    // Ativo stores "1", Inativo stores "0".
    new ui::RadioGroupBinding(DBRadioGroupComportamento, DS_MainTable, QStringLiteral("LOTE_ABATE_ETIQUETA_OP_DEFAULT"),
                              {QStringLiteral("1"), QStringLiteral("0")});
    behaviour->addWidget(DBRadioGroupComportamento);
    behaviour->addStretch(1);
    group->addWidget(GroupComportamento);
    page->addWidget(GroupLoteAbate);
    page->addStretch(1);
}

void TF_LinhaProducaoDetalhe::buildUsuarios()
{
    auto *page = new QVBoxLayout(TabUsuarios);
    page->setContentsMargins(8, 8, 8, 8);
    // Created without a parent; the row becomes the page's through addLayout below.
    auto *buttons = new QHBoxLayout;
    B_IncluiUsuario = new ui::SpeedButton(QStringLiteral("B_IncluiUsuario"), pt(QStringLiteral("B_IncluiUsuario")),
                                          QString(), TabUsuarios);
    B_ExcluiUsuario = new ui::SpeedButton(QStringLiteral("B_ExcluiUsuario"), pt(QStringLiteral("B_ExcluiUsuario")),
                                          QString(), TabUsuarios);
    // Both buttons are drawn raised, with a minimum size.
    for (ui::SpeedButton *button : {B_IncluiUsuario, B_ExcluiUsuario}) {
        button->setAutoRaise(false);
        button->setMinimumSize(110, 26);
    }
    buttons->addWidget(B_IncluiUsuario);
    buttons->addWidget(B_ExcluiUsuario);
    buttons->addStretch(1);
    page->addLayout(buttons);

    DBGridUsuarios = new ui::DatasetGrid(TabUsuarios);
    DBGridUsuarios->setObjectName(QStringLiteral("DBGridUsuarios"));
    DBGridUsuarios->setDataset(Q_Usuarios);
    DBGridUsuarios->addColumn(QStringLiteral("USUARIO"), pt(QStringLiteral("DBGridUsuarios.USUARIO")), 220);
    DBGridUsuarios->addColumn(QStringLiteral("TIPO_USUARIO"), pt(QStringLiteral("DBGridUsuarios.TIPO_USUARIO")), 130);
    // Column layout: 0 user, 1 type, 2 to 5 shifts. Example: shift 3 is column 4.
    for (int shift = 1; shift <= kShifts; ++shift)
        DBGridUsuarios->addColumn(ShiftRules::shiftColumn(shift), pt(QStringLiteral("DBGridUsuarios.TURNO%1").arg(shift)), 50);
    // User names come only from the add dialog, so this column never opens an editor.
    DBGridUsuarios->setItemDelegateForColumn(0, new ReadOnlyColumnDelegate(DBGridUsuarios));
    // Its choices are filled in FormShow from Q_TipoUsuario.
    TipoUsuarioColumn = new ChoiceColumnDelegate(DBGridUsuarios);
    DBGridUsuarios->setItemDelegateForColumn(1, TipoUsuarioColumn);
    TurnoColumn = new CheckColumnDelegate(DBGridUsuarios);
    // One delegate serves all four shift columns.
    for (int shift = 1; shift <= kShifts; ++shift)
        DBGridUsuarios->setItemDelegateForColumn(1 + shift, TurnoColumn);
    DBGridUsuarios->horizontalHeader()->setStretchLastSection(false);
    page->addWidget(DBGridUsuarios, 1);

    // The menu items click the buttons, so the menu and the buttons run the same handlers.
    auto *menu = new ui::PopupMenu(QStringLiteral("PopupUsuarios"), this);
    QAction *add = menu->addItem(QStringLiteral("IncluiUsuario1"), pt(QStringLiteral("IncluiUsuario1")));
    QAction *remove = menu->addItem(QStringLiteral("ExcluiUsuario1"), pt(QStringLiteral("ExcluiUsuario1")));
    menu->attachToControl(DBGridUsuarios);
    connect(add, &QAction::triggered, B_IncluiUsuario, &QAbstractButton::click);
    connect(remove, &QAction::triggered, B_ExcluiUsuario, &QAbstractButton::click);
}

db::Field TF_LinhaProducaoDetalhe::campo(const QString &column) const
{
    // Reads a column of the current line in MainTable.
    return MainTable->field(column);
}

bool TF_LinhaProducaoDetalhe::editando() const
{
    // False while there is no MainTable.
    return MainTable && (MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert);
}

db::Value TF_LinhaProducaoDetalhe::empresa() const
{
    // A null value while there is no MainTable.
    return MainTable ? campo(QStringLiteral("CODIGO_EMPRESA")).value() : db::Value();
}

void TF_LinhaProducaoDetalhe::altera(const QString &column, const db::Value &value)
{
    // Writes only while the line is being edited and never during FormShow, so the show rules run
    // at opening only change what is enabled or shown and leave the line as it was read.
    if (!mostrando_ && editando())
        FieldLookup::store(*MainTable, column, value);
}

bool TF_LinhaProducaoDetalhe::ligado(const QString &column) const
{
    // True only for an open table whose column holds 1; a value of 2 gives false.
    return MainTable && MainTable->isActive() && campo(column).asInteger() == 1;
}

void TF_LinhaProducaoDetalhe::aviso(const QString &text, const QString &caption)
{
    ui::MessageDlg(text, ui::MessageType::Warning, ui::mbOK, this, caption);
}

// Every lookup of the pages of this window: its query, default search column and
// operator, and its exit check (FieldLookup runs the dialog and hands the value over).
void TF_LinhaProducaoDetalhe::buildLookups()
{
    // The company code as decimal text, for the lookup statements that splice it in.
    const auto company = [this] { return QString::number(empresa().toInt64()); };
    // Builds a lookup's result handler: the picked value goes into the lookup's own dataset
    // column, then check is called on that lookup.
    const auto storeKey = [](FieldLookup *lookup, const QString &column) {
        return [lookup, column](const db::Value &value) {
            FieldLookup::store(*lookup->dataset(), column, value);
            lookup->check();
        };
    };
    // The current value of a column of the line.
    const auto typed = [this](const char *column) { return campo(QString::fromLatin1(column)).value(); };
    // Writes a column of the line through FieldLookup::store.
    const auto set = [this](const char *column, const db::Value &value) {
        FieldLookup::store(*MainTable, QString::fromLatin1(column), value);
    };

    Empresa->setLookup([] { return S("SELECT /*PRG# 7201*/ e.codigo_empresa \"Código\", e.razao_social \"Razão Social\" "
                                     "FROM korva_fis.empresa e WHERE korva.permissao_empresa(e.codigo_empresa) = 1"); },
                       2, 1, storeKey(Empresa, QStringLiteral("CODIGO_EMPRESA")));
    // An empty code clears the name. Any other code takes whatever name BuscaValor gives, with no
    // message and no Abort.
    Empresa->setExitCheck([=, this] {
        const db::Value key = typed("CODIGO_EMPRESA");
        set("RAZAO_SOCIAL", FieldLookup::isEmptyKey(key)
                                ? db::Value()
                                : BuscaValor(QStringLiteral("korva_fis.empresa"), QStringLiteral("razao_social"),
                                             QStringLiteral("codigo_empresa"), QString(), key));
    });

    ObjetoCusto->setLookup([] { return S("SELECT /*PRG# 7201*/ o.codigo_objeto_custo \"Código\", o.descricao \"Objeto de Custo\" "
                                         "FROM korva_ger.objeto_custo o WHERE o.ativo = 1"); },
                           2, 1, storeKey(ObjetoCusto, QStringLiteral("CODIGO_OBJETO_CUSTO")));
    // Only an active cost object is accepted. Otherwise the check warns and aborts, leaving the
    // code as typed.
    ObjetoCusto->setExitCheck([=, this] {
        const db::Value key = typed("CODIGO_OBJETO_CUSTO");
        if (FieldLookup::isEmptyKey(key)) {
            set("DESC_OBJETO_CUSTO", {});
            return;
        }
        db::Query q;
        q.sql() = QStringList{QStringLiteral("SELECT o.* FROM korva_ger.objeto_custo o WHERE o.ativo = 1 "
                                             "AND o.codigo_objeto_custo = :codigo_obj_custo")};
        q.param(QStringLiteral("codigo_obj_custo")).setValue(key);
        q.open();
        if (q.isEmpty()) {
            aviso(S("Objeto de Custo inválido ou não cadastrado."));
            throw Abort();
        }
        set("DESC_OBJETO_CUSTO", q.field(QStringLiteral("DESCRICAO")).value());
    });

    // Both warehouse lookups list the warehouses of the line's company as it stands when the
    // dialog opens.
    const auto warehouseSql = [company] {
        return S("SELECT /*PRG# 7201*/ o.codigo_almoxarifado \"Código\", o.nome \"Almoxarifado\" FROM korva_mat.v_almoxarifado o "
                 "WHERE o.codigo_empresa = ") + company();
    };
    AlmoxarifadoProducao->setLookup(warehouseSql, 2, 1, storeKey(AlmoxarifadoProducao, QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    // An unknown warehouse clears both code and name before Abort, so the field is left empty.
    AlmoxarifadoProducao->setExitCheck([=, this] {
        const db::Value key = typed("CODIGO_ALMOXARIFADO_PRODUCAO");
        if (FieldLookup::isEmptyKey(key)) {
            set("NOME_ALMOXARIFADO_PRODUCAO", {});
            return;
        }
        const db::Value name = BuscaValor(QStringLiteral("korva_mat.v_almoxarifado"), QStringLiteral("nome"),
                                          QStringLiteral("codigo_almoxarifado"), QString(), key);
        if (name.isNull()) {
            ui::MessageDlg(S("Almoxarifado não cadastrado ou inativo no Sistema!"), ui::MessageType::Information, ui::mbOK, this);
            set("CODIGO_ALMOXARIFADO_PRODUCAO", {});
            set("NOME_ALMOXARIFADO_PRODUCAO", {});
            throw Abort();
        }
        set("NOME_ALMOXARIFADO_PRODUCAO", name);
    });

    // The production warehouse code as text, or "0" when none is set, so the statement is never
    // cut short. Example: warehouse 12 gives "codigo_almoxarifado = 12".
    const auto productionWarehouse = [typed] {
        const db::Value warehouse = typed("CODIGO_ALMOXARIFADO_PRODUCAO");
        return FieldLookup::isEmptyKey(warehouse) ? QStringLiteral("0") : QString::number(warehouse.toInt64());
    };
    EnderecoAlmoxarifado->setLookup(
        [productionWarehouse] {
            return S("SELECT /*PRG #7201*/ id_endereco_almoxarifado \"Código\", descricao \"Descrição\" FROM "
                     "KORVA_MAT.ENDERECO_ALMOXARIFADO WHERE codigo_almoxarifado = ") + productionWarehouse();
        },
        2, 3, storeKey(EnderecoAlmoxarifado, QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    // An address is accepted only within the production warehouse. When no warehouse is chosen,
    // the check warns, sends focus to the warehouse and lets the address stand.
    EnderecoAlmoxarifado->setExitCheck([=, this] {
        const db::Value key = typed("ID_ENDERECO_ALMOXARIFADO");
        if (FieldLookup::isEmptyKey(key)) {
            set("DESC_ENDERECO_ALMOXARIFADO", {});
            return;
        }
        if (FieldLookup::isEmptyKey(typed("CODIGO_ALMOXARIFADO_PRODUCAO"))) {
            aviso(S("Informe o Almoxarifado Produção!"), S("Atenção"));
            QLineEdit *warehouse = AlmoxarifadoProducao->edit();
            // Queued, so focus moves after the current event finishes, and only if the edit can
            // still take it.
            QMetaObject::invokeMethod(warehouse, [warehouse] {
                if (warehouse->isEnabled() && warehouse->isVisible())
                    warehouse->setFocus(Qt::OtherFocusReason);
            }, Qt::QueuedConnection);
            return;
        }
        const db::Value description = BuscaValor(QStringLiteral("korva_mat.endereco_almoxarifado"), QStringLiteral("descricao"),
                                                 QStringLiteral("id_endereco_almoxarifado"),
                                                 QStringLiteral("codigo_almoxarifado = ") + productionWarehouse(), key);
        // An address outside that warehouse: the description is cleared, a warning is shown, and
        // Abort leaves the code as typed.
        if (description.isNull()) {
            set("DESC_ENDERECO_ALMOXARIFADO", {});
            aviso(S("Endereço almoxarifado não cadastrado ou não pertence ao Almoxarifado Produção informado!"), S("Atenção"));
            throw Abort();
        }
        set("DESC_ENDERECO_ALMOXARIFADO", description);
    });

    // The entry layout accepts a layout of any format.
    wireLayoutLookup(LayoutEntrada, QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"), QStringLiteral("DESCRICAO_ETIQUETA"),
                     LayoutFormat::Any);

    // Only movement types with operation E are listed.
    MovimentoRetorno->setLookup([] { return S("SELECT /*PRG #5106*/ codigo_tipo_movimentacao \"Código\", descricao \"Descrição\", "
                                              "especie_relacionada \"Espécie\" FROM KORVA_MAT.TIPO_MOVIMENTACAO WHERE operacao = 'E'"); },
                                2, 3, storeKey(MovimentoRetorno, QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES")));
    MovimentoRetorno->setExitCheck([=, this] {
        const db::Value key = typed("TP_MOV_ENTRADA_RETORNO_DES");
        if (FieldLookup::isEmptyKey(key)) {
            set("DESC_MOV_ENTRADA_RETORNO_DES", {});
            return;
        }
        const db::Value description = BuscaValor(QStringLiteral("korva_mat.tipo_movimentacao"), QStringLiteral("descricao"),
                                                 QStringLiteral("codigo_tipo_movimentacao"), QStringLiteral("operacao = 'E'"), key);
        // A type that is unknown or not an entry clears the description and aborts, leaving the
        // code as typed.
        if (description.isNull()) {
            aviso(S("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!"));
            set("DESC_MOV_ENTRADA_RETORNO_DES", {});
            throw Abort();
        }
        set("DESC_MOV_ENTRADA_RETORNO_DES", description);
    });

    // Only types with classification R and operation S are listed.
    TipoMovimentacao->setLookup([] { return S("SELECT /*PRG# 7201*/ codigo_tipo_movimentacao \"Código\", Descricao \"Descrição\" "
                                              "from korva_mat.tipo_movimentacao WHERE classificacao = 'R' AND operacao = 'S' "
                                              "ORDER BY Descricao"); },
                                2, 1, storeKey(TipoMovimentacao, QStringLiteral("TIPO_MOVIMENTACAO_REQUISICAO")));
    TipoMovimentacao->setExitCheck([=, this] {
        const db::Value key = typed("TIPO_MOVIMENTACAO_REQUISICAO");
        // A null or blank key counts as empty here.
        if (key.isNull() || key.toText().trimmed().isEmpty()) {
            set("DESC_TIPO_MOVIMENTACAO", {});
            return;
        }
        const db::Value description = BuscaValor(QStringLiteral("korva_mat.tipo_movimentacao"), QStringLiteral("descricao"),
                                                 QStringLiteral("codigo_tipo_movimentacao"),
                                                 QStringLiteral("classificacao = 'R' AND operacao = 'S'"), key);
        // An unknown type clears both code and description before Abort.
        if (description.isNull()) {
            aviso(S("Tipo Movimentação inválida ou não cadastrada."));
            set("TIPO_MOVIMENTACAO_REQUISICAO", {});
            set("DESC_TIPO_MOVIMENTACAO", {});
            throw Abort();
        }
        set("DESC_TIPO_MOVIMENTACAO", description);
    });

    AlmoxarifadoInsumo->setLookup(warehouseSql, 2, 1, storeKey(AlmoxarifadoInsumo, QStringLiteral("CODIGO_ALMOXARIFADO_INSUMO")));
    AlmoxarifadoInsumo->setExitCheck([=, this] {
        const db::Value key = typed("CODIGO_ALMOXARIFADO_INSUMO");
        if (key.isNull() || key.toText().trimmed().isEmpty()) {
            set("NOME_ALMOXARIFADO_INSUMO", {});
            return;
        }
        // Accepted only when the warehouse belongs to the line's company.
        const db::Value name = BuscaValor(QStringLiteral("korva_mat.v_almoxarifado"), QStringLiteral("nome"),
                                          QStringLiteral("codigo_almoxarifado"), QStringLiteral("CODIGO_EMPRESA = ") + company(), key);
        if (name.isNull()) {
            aviso(S("Almoxarifado inválido ou não cadastrado para essa empresa."));
            set("CODIGO_ALMOXARIFADO_INSUMO", {});
            set("NOME_ALMOXARIFADO_INSUMO", {});
            throw Abort();
        }
        set("NOME_ALMOXARIFADO_INSUMO", name);
    });

    // Ten characters wide; the dialog lists the lots of the line's company.
    Lote->setEditChars(10);
    Lote->setLookup([company] { return S("select t.Numero_Lote \"Número do Lote\", T.DESCRICAO \"Descrição\", t.Origem \"Origem\", "
                                         "t.operacao \"Operação\" from korva_pcp.parametro_lote t WHERE T.CODIGO_EMPRESA = ") + company(); },
                    2, 3, storeKey(Lote, QStringLiteral("NUMERO_LOTE")));
    // An unknown lot warns and clears the description but does not abort. The number stays, and
    // the save refuses it while GERA_MATERIA_PRIMA_PRODUTO is on.
    Lote->setExitCheck([=, this] {
        const db::Value number = typed("NUMERO_LOTE");
        if (number.isNull() || number.toText().trimmed().isEmpty()) {
            set("DESCRICAO_LOTE", {});
            return;
        }
        db::Query q;
        q.sql() = QStringList{QStringLiteral("SELECT P.DESCRICAO FROM KORVA_PCP.PARAMETRO_LOTE P "
                                             "WHERE P.NUMERO_LOTE = :NUMERO_LOTE AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
        q.param(QStringLiteral("NUMERO_LOTE")).setAsString(number.toText());
        q.param(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
        q.open();
        if (q.isEmpty()) {
            aviso(S("ATENÇÃO! Lote não localizado. Por favor verfique."));
            set("DESCRICAO_LOTE", {});
            return;
        }
        set("DESCRICAO_LOTE", q.field(0).value());
    });

    // The chosen code is stored as a floating-point value before check is called.
    Procedencia->setLookup([] { return S("SELECT ID_PROCEDENCIA \"Código\", DESCRICAO \"Descrição\" FROM KORVA_PCP.PROCEDENCIA"); }, 1, 1,
                           [this](const db::Value &value) {
                               FieldLookup::store(*MainTable, QStringLiteral("ID_PROCEDENCIA"), db::Value(value.toDouble()));
                               Procedencia->check();
                           });
    // As with the lot, an unknown origin warns without Abort; the save refuses it while
    // GERA_MATERIA_PRIMA_PRODUTO is on.
    Procedencia->setExitCheck([=, this] {
        const db::Value key = typed("ID_PROCEDENCIA");
        if (key.isNull() || key.toText().trimmed().isEmpty()) {
            set("DESCRICAO_PROCEDENCIA", {});
            return;
        }
        db::Query q;
        q.sql() = QStringList{QStringLiteral("SELECT DESCRICAO FROM KORVA_PCP.PROCEDENCIA WHERE ID_PROCEDENCIA = :ID_PROCEDENCIA")};
        q.param(QStringLiteral("ID_PROCEDENCIA")).setValue(key);
        q.open();
        if (q.isEmpty()) {
            aviso(S("ATENÇÃO! Procedência não localizada. Por favor verifique."));
            set("DESCRICAO_PROCEDENCIA", {});
            return;
        }
        set("DESCRICAO_PROCEDENCIA", q.field(0).value());
    });
}

void TF_LinhaProducaoDetalhe::FormShow()
{
    // mostrando_ stays true for the whole opening, and the guard resets it even when a step
    // throws.
    mostrando_ = true;
    const auto shown = qScopeGuard([this] { mostrando_ = false; });
    TF_DetailGrid5::FormShow();
    // Closed and reopened, so the type choices are read again at each opening.
    Q_TipoUsuario->close();
    Q_TipoUsuario->open();
    // Each choice is a code and a description, in query order: O, then G.
    QList<ChoiceColumnDelegate::Choice> types;
    for (Q_TipoUsuario->first(); !Q_TipoUsuario->eof(); Q_TipoUsuario->next())
        types << ChoiceColumnDelegate::Choice{Q_TipoUsuario->field(0).asString(), Q_TipoUsuario->field(1).asString()};
    TipoUsuarioColumn->setChoices(types);
    Automacao->abreEsteiras();
    {
        db::Query config;
        config.sql() = QStringList{QStringLiteral("select utiliza_ctb_custo from korva.config_korva")};
        config.open();
        // 0 when the configuration table has no row, which hides the accounting tab.
        UtilizaCtbCusto = config.isEmpty() ? 0 : config.field(0).asInteger();
    }
    // The company and the factory code can be set only on a new line.
    const bool isNew = MainTable->state() == db::DatasetState::Insert;
    Empresa->setActive(isNew);
    DBEditCodigoFabrica->setEnabled(isNew);
    if (isNew) {
        Empresa->edit()->setFocus(Qt::OtherFocusReason);
        Empresa->check();
    } else {
        // An existing line opens with the focus on its description.
        DBEditDescricao->setFocus(Qt::OtherFocusReason);
    }
    // Each of these reads again for the current line id; a page built on demand is reread only if
    // it was already built.
    abreUsuarios();
    atualizaPainelAutomacao();
    AbreProcessos();
    AbreIndicadores();
    // The show rules run after the data is read. altera does nothing here because mostrando_ is
    // set.
    AplicaTipoProcesso();
    // Every opening starts on the general tab.
    PageControl1->setCurrentWidget(TabGeral);
    AplicaLoteAbate();
    AplicaSelecionarOP();
    AplicaEtapasProducao();
    AplicaRetornoMateriaPrima();
    AplicaGeraMateriaPrima();
    Contabilidade->aplicaFechamentoParcial();
    // The accounting tab and its inputs grid are used only when the configuration value is 1.
    PageControl1->setTabVisible(PageControl1->indexOf(TabContabilidade), UtilizaCtbCusto == 1);
    if (UtilizaCtbCusto == 1)
        AbreInsumosContabil();
    AplicaProducaoConjunta();
    Automacao->lembraEsteira();
    atualizaPainelAutomacao();
    // setCurrentWidget raises no currentChanged when TabGeral is already current, so the shift
    // columns are set here directly.
    PageControl1Change();
}

QWidget *TF_LinhaProducaoDetalhe::criaProcessos(QWidget *holder)
{
    // The unique_ptr owns the page until abre returns. If abre throws, the page is deleted;
    // release then hands it to the caller.
    auto page = std::make_unique<ProcessesPage>(holder);  // not kept when its list cannot be read
    page->setFonteLinha([this] { return linhaContexto(); });
    // Processes pass false, so an existing line being edited is posted, not saved through Grava.
    page->preparaLinha = [this] { preparaLinha(false); };
    page->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    return page.release();
}

QWidget *TF_LinhaProducaoDetalhe::criaIndicadores(QWidget *holder)
{
    auto page = std::make_unique<IndicatorsPage>(holder);  // not kept when its list cannot be read
    // Indicators and inputs pass true, so an edited line goes through Grava before their rows are
    // written.
    page->preparaLinha = [this] { preparaLinha(true); };
    page->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    return page.release();
}

QWidget *TF_LinhaProducaoDetalhe::criaInsumos(QWidget *holder)
{
    auto grid = std::make_unique<InputsAccountingGrid>(holder);  // not kept when its list cannot be read
    grid->setFonteLinha([this] { return linhaContexto(); });
    grid->preparaLinha = [this] { preparaLinha(true); };
    grid->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    return grid.release();
}

ProcessesPage *TF_LinhaProducaoDetalhe::processos()
{
    return TabProcessos->contentsAs<ProcessesPage>();
}

IndicatorsPage *TF_LinhaProducaoDetalhe::indicadores()
{
    return TabIndicadores->contentsAs<IndicatorsPage>();
}

InputsAccountingGrid *TF_LinhaProducaoDetalhe::insumos()
{
    return InsumosContabil->contentsAs<InputsAccountingGrid>();
}

void TF_LinhaProducaoDetalhe::AbreProcessos()
{
    // A page that builtAs does not return is left alone; when it is built later, criaProcessos
    // reads the line.
    if (auto *page = TabProcessos->builtAs<ProcessesPage>())
        page->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
}

void TF_LinhaProducaoDetalhe::AbreIndicadores()
{
    if (auto *page = TabIndicadores->builtAs<IndicatorsPage>())
        page->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
}

void TF_LinhaProducaoDetalhe::AbreInsumosContabil()
{
    if (auto *grid = InsumosContabil->builtAs<InputsAccountingGrid>())
        grid->abre(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
}

bool TF_LinhaProducaoDetalhe::ProcessosPermitemFechar()
{
    // A built page decides for itself. Otherwise the static check is asked, with the line id.
    if (auto *page = TabProcessos->builtAs<ProcessesPage>())
        return page->permiteFechar();
    return ProcessesPage::permiteFechar(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value(), this);
}

LinhaContexto TF_LinhaProducaoDetalhe::linhaContexto() const
{
    // A copy of the line's id, company and production warehouse at the time of the call. The pages
    // hold this supplier, so each call gets the current values.
    return LinhaContexto{campo(QStringLiteral("ID_LINHA_PRODUCAO")).value(), campo(QStringLiteral("CODIGO_EMPRESA")).value(),
                         campo(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")).value(),
                         campo(QStringLiteral("NOME_ALMOXARIFADO_PRODUCAO")).value()};
}

void TF_LinhaProducaoDetalhe::preparaLinha(bool salva)
{
    // Child rows are committed by their editors at once: a line that is not yet stored
    // would leave them pointing at no line.
    if (MainTable->state() == db::DatasetState::Insert || (salva && editando())) {
        // A new line, or an edited one when salva is set, goes through Grava and then Altera. An
        // edited line without salva is only posted, then Altera runs. A line that is not being
        // edited is left alone.
        Grava();
        Altera();
    } else if (editando()) {
        MainTable->post();
        Altera();
    }
}

void TF_LinhaProducaoDetalhe::FormClose(bool &canClose)
{
    // The processes page may veto closing before the inherited close rules are asked.
    if (!ProcessosPermitemFechar()) {
        canClose = false;
        return;
    }
    TF_DetailGrid5::FormClose(canClose);
}

void TF_LinhaProducaoDetalhe::AplicaTipoProcesso()
{
    // Example: type M shows the slaughter panel, enables DATA_PRODUCAO_IGUAL_PROGRAM and disables
    // the cut mix. Type D shows the entry mode, clears and disables DATA_PRODUCAO_IGUAL_PROGRAM,
    // and enables the cut mix.
    const QString type = campo(QStringLiteral("TIPO_PROCESSO")).asString();
    Panel_FormaEntrada->setVisible(type == QLatin1String("D") || type == QLatin1String("I"));
    const bool slaughter = type == QLatin1String("M");
    QCheckBox *sameDate = caixa(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"));
    // Cleared while editing, so a box that becomes disabled does not keep a 1 set under type M.
    if (!slaughter)
        altera(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"), db::Value::int32(0));
    sameDate->setEnabled(slaughter);
    const bool hangingRoom = type == QLatin1String("T");
    LabelDiasAbate->setVisible(hangingRoom);
    // The edit's holder is hidden along with its caption, so the whole row disappears.
    DBEditDiasAbate->parentWidget()->setVisible(hangingRoom);
    Panel_TipoAbate->setVisible(slaughter);
    // The cut mix box is enabled only for type D.
    caixa(QStringLiteral("UTILIZA_MIX_CORTE"))->setEnabled(type == QLatin1String("D"));
}

void TF_LinhaProducaoDetalhe::AplicaMixCorte()
{
    // Ticking the cut mix forces type D; the type rules then run again.
    if (ligado(QStringLiteral("UTILIZA_MIX_CORTE")))
        altera(QStringLiteral("TIPO_PROCESSO"), db::Value(QStringLiteral("D")));
    AplicaTipoProcesso();
}

void TF_LinhaProducaoDetalhe::AplicaSelecionarOP()
{
    const bool on = ligado(QStringLiteral("PERMITE_SELECIONAR_OP"));
    // Without OP selection, the barcode search is cleared and disabled, and AplicaEtiquetaEntrada
    // then clears the entry layout.
    if (!on)
        altera(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"), db::Value::int32(0));
    caixa(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"))->setEnabled(on);
    AplicaEtiquetaEntrada();
}

void TF_LinhaProducaoDetalhe::AplicaEtiquetaEntrada()
{
    const bool on = ligado(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"));
    // On, the layout lookup is active; off, the layout id and description are cleared.
    LayoutEntrada->setActive(on);
    if (!on) {
        altera(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"), {});
        altera(QStringLiteral("DESCRICAO_ETIQUETA"), {});
    }
}

void TF_LinhaProducaoDetalhe::AplicaEtapasProducao()
{
    // The processes tab is visible only while POSSUI_ETAPAS_PRODUCAO is 1.
    PageControl1->setTabVisible(PageControl1->indexOf(TabProcessos), ligado(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")));
}

void TF_LinhaProducaoDetalhe::AplicaRetornoMateriaPrima()
{
    const bool on = ligado(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA"));
    MovimentoRetorno->setActive(on);
    if (!on) {
        altera(QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES"), {});
        altera(QStringLiteral("DESC_MOV_ENTRADA_RETORNO_DES"), {});
    }
}

void TF_LinhaProducaoDetalhe::AplicaProducaoConjunta()
{
    // The start date is editable only while joint production is on.
    DBDateInicioConjunta->setEnabled(ligado(QStringLiteral("PRODUCAO_CONJUNTA")));
}

void TF_LinhaProducaoDetalhe::AplicaGeraMateriaPrima()
{
    const bool on = ligado(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO"));
    // The lot and origin lookups are editable only while the option is on.
    Lote->setEditable(on);
    Procedencia->setEditable(on);
    // Besides the conditions in altera, the clearing here also requires a visible parent window.
    if (!on && parentWidget() && parentWidget()->isVisible()) {
        for (const char *column : {"NUMERO_LOTE", "DESCRICAO_LOTE", "ID_PROCEDENCIA", "DESCRICAO_PROCEDENCIA"})
            altera(QString::fromLatin1(column), {});
    }
}

void TF_LinhaProducaoDetalhe::AplicaLoteAbate()
{
    // HabilitaEdicao sets the whole group; the inner behaviour group is then judged on its own.
    ui::HabilitaEdicao(GroupLoteAbate, ligado(QStringLiteral("LOTE_ABATE_ETIQUETA")));
    AplicaComportamentoPadrao();
}

void TF_LinhaProducaoDetalhe::AplicaComportamentoPadrao()
{
    ui::HabilitaEdicao(GroupComportamento,
                       ligado(QStringLiteral("LOTE_ABATE_ETIQUETA")) && ligado(QStringLiteral("LOTE_ABATE_ETIQUETA_OP")));
}

void TF_LinhaProducaoDetalhe::MostraRetornoMateriaPrima()
{
    // Called by the list's save check. It brings the raw-material tab forward and focuses the
    // movement type when that edit can take focus.
    PageControl1->setCurrentWidget(TabMateriaPrima);
    QLineEdit *edit = MovimentoRetorno->edit();
    if (edit->isVisible() && edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
}

void TF_LinhaProducaoDetalhe::DesabilitaEtiquetaErro()
{
    // Forwarded to the automation page; the list calls it after a new line is inserted.
    Automacao->DesabilitaEtiquetaErro();
}

void TF_LinhaProducaoDetalhe::atualizaPainelAutomacao()
{
    // Tells the automation panel whether the window is opening.
    Automacao->atualizaPainelAutomacao(mostrando_);
}

void TF_LinhaProducaoDetalhe::abreUsuarios()
{
    // Closed first, so the reopen uses the new line id.
    Q_Usuarios->close();
    Q_Usuarios->param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    Q_Usuarios->open();
}

void TF_LinhaProducaoDetalhe::B_IncluiUsuarioClick()
{
    // A new line is stored first, so the user row has a stored line to belong to.
    if (MainTable->state() == db::DatasetState::Insert) {
        Grava();
        Altera();
    }
    // Lists database users who are employees of the line's company and are not yet linked to this
    // line. Both ids are spliced in as numbers.
    const QString sql =
        S(" SELECT /*PRG# 7201*/ U.USERNAME \"Usuário\" FROM ALL_USERS U , KORVA_RH.FUNCIONARIO F WHERE U.USERNAME = F.USERNAME "
          "AND EXISTS (SELECT 1 FROM KORVA_RH.FUNCIONARIO_EMPRESA FE WHERE FE.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO "
          "AND FE.CODIGO_EMPRESA = ") + QString::number(empresa().toInt64()) + QStringLiteral(")")
        + S(" AND NOT EXISTS (SELECT 1 FROM KORVA_PCP.USUARIO_LINHA_PRODUCAO L WHERE L.USUARIO = U.USERNAME "
            "AND L.ID_LINHA_PRODUCAO = ") + QString::number(campo(QStringLiteral("ID_LINHA_PRODUCAO")).asLargeInt()) + QStringLiteral(")");
    const db::Value user = TF_PesquisaGlobal5::shared().Open(sql, 1, 1, 1, pgWordSearch, QString());
    // Null when the dialog closes without a choice, and then nothing is added.
    if (user.isNull())
        return;
    // The new row takes its key from KORVA_PCP.SQ_USUARIO_LINHA_PRODUCAO through
    // child_rows::proximaChave.
    Q_Usuarios->append();
    Q_Usuarios->field(QStringLiteral("ID_USUARIO_LINHA_PRODUCAO"))
        .setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_USUARIO_LINHA_PRODUCAO")));
    Q_Usuarios->field(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(campo(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    // A new user starts with every shift off and type O.
    for (int shift = 1; shift <= kShifts; ++shift)
        Q_Usuarios->field(ShiftRules::shiftColumn(shift)).setAsInteger(0);
    Q_Usuarios->field(QStringLiteral("TIPO_USUARIO")).setAsString(QStringLiteral("O"));
    Q_Usuarios->field(QStringLiteral("USUARIO")).setValue(user);
    // Posted at once through the insert statement.
    Q_Usuarios->post();
    child_rows::reabre(*Q_Usuarios, QStringLiteral("ID_USUARIO_LINHA_PRODUCAO"));
}

void TF_LinhaProducaoDetalhe::B_ExcluiUsuarioClick()
{
    // Nothing happens when the list is closed or empty, and the row is removed only after Yes.
    if (!Q_Usuarios->isActive() || Q_Usuarios->isEmpty())
        return;
    if (ui::MessageDlg(S("Deseja excluir o Registro?"), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo, this) != ui::mrYes)
        return;
    Q_Usuarios->remove();
    // The removal goes through the delete statement straight away.
    child_rows::reabre(*Q_Usuarios, QStringLiteral("ID_USUARIO_LINHA_PRODUCAO"));
}

void TF_LinhaProducaoDetalhe::UsuarioAlterado(const QModelIndex &index)
{
    const QString column = DBGridUsuarios->columns().value(index.column()).fieldName;
    // Does nothing unless child_rows::editando holds for Q_Usuarios. Otherwise ShiftRules is given
    // the edited column's field name, and the row is posted at once.
    if (!child_rows::editando(*Q_Usuarios))
        return;
    ShiftRules::apply(*Q_Usuarios, column);
    Q_Usuarios->post();
}

void TF_LinhaProducaoDetalhe::PageControl1Change()
{
    // The type column and the shift columns show only with UTILIZA_TURNO_PRODUCAO on. Each shift
    // column also needs a TURNO_PRODUCAO row with its id. Example: with ids 1 and 2 present,
    // columns 2 and 3 show, and columns 4 and 5 are hidden.
    const bool shifts = ligado(QStringLiteral("UTILIZA_TURNO_PRODUCAO"));
    DBGridUsuarios->setColumnVisible(1, shifts);
    for (int shift = 1; shift <= kShifts; ++shift) {
        bool exists = false;
        if (shifts) {
            // One query per shift, at every tab change.
            db::Query q;
            q.sql() = QStringList{QStringLiteral("SELECT id_turno_producao FROM KORVA_PCP.TURNO_PRODUCAO where id_turno_producao = %1")
                                      .arg(shift)};
            q.open();
            exists = !q.isEmpty();
        }
        DBGridUsuarios->setColumnVisible(1 + shift, exists);
    }
}

}  // namespace korva
