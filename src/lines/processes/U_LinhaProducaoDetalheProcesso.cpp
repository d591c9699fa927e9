/*
 * Builds the editor for one process of a production line together with its weighing stations. The
 * stations are split over an inbound tab (TIPO "E") and an outbound tab (TIPO "S"), which share
 * the one dataset Q_Terminais. vinculaProcessos hooks the processes dataset: a new row gets its
 * key, defaults and next sequence, and a post checks the required fields, maps the weighing
 * descriptions to codes and refuses a process the line already has. Q_Terminais is reopened for
 * the current process and tab when the form is shown and on each tab change. Adding or changing a
 * station saves the process first, hands the station row to F_Terminal and then reloads the list.
 */
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"

#include "host/child_rows.h"
#include "host/database_helpers.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"
#include "lines/processes/child_grid.h"
#include "lines/processes/number_cell_delegate.h"
#include "lines/processes/process_rules.h"
#include "lines/processes/processes_texts.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/combo_box_binding.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

/// What the user types into the edit appears in upper case.
void upperCase(QLineEdit *edit)
{
    // textEdited fires only on user edits, not on setText, so rewriting the text here does not
    // re-trigger the handler. The cursor is saved and restored because setText moves it to the
    // end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(cursor);
    });
}

// Editable with NoInsert: the two entries are offered, typed text is forced to upper case, and
// what is typed is not added to the list.
QComboBox *weighingCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({QStringLiteral("AUTOMÁTICA"), QStringLiteral("MANUAL")});
    combo->setMinimumWidth(140);
    upperCase(combo->lineEdit());
    return combo;
}

}  // namespace

TF_LinhaProducaoDetalheProcesso::TF_LinhaProducaoDetalheProcesso(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheProcesso"));

    // Dataset of the stations
    Q_Terminais = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Terminais->setObjectName(QStringLiteral("Q_Terminais"));
    // The select also brings the scale's alias and station through a left join, plus the product
    // count QUANTIDADE_PRODUTOS. The update statements below write only the four columns of the
    // station table.
    child_rows::prepara(
        *Q_Terminais, UPD_Terminais,
        {QStringLiteral("SELECT T.ID_LINHA_PRODUCAO_PROC_TERM, T.ID_LINHA_PRODUCAO_PROCESSO, T.TIPO, T.ID_PARAMETRO_BALANCA,"),
         QStringLiteral("       PB.NOME_ALIAS, PB.ESTACAO,"),
         QStringLiteral("       (SELECT COUNT(1) FROM KORVA_PCP.LINHA_PROC_TERMINAL_PRODUTO P"),
         QStringLiteral("         WHERE P.ID_LINHA_PRODUCAO_PROC_TERM = T.ID_LINHA_PRODUCAO_PROC_TERM) QUANTIDADE_PRODUTOS"),
         QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL T"),
         QStringLiteral("  LEFT JOIN KORVA_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = T.ID_PARAMETRO_BALANCA"),
         QStringLiteral(" WHERE T.ID_LINHA_PRODUCAO_PROCESSO = :ID_LINHA_PRODUCAO_PROCESSO AND T.TIPO = :TIPO"),
         QStringLiteral(" ORDER BY T.ID_LINHA_PRODUCAO_PROC_TERM")});
    // The OLD_ parameters bind the key as it was before the edit, so modify and delete find the
    // row even if the key field changed.
    UPD_Terminais.modifySql = QStringList{QStringLiteral(
        "UPDATE KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL SET ID_LINHA_PRODUCAO_PROCESSO = :ID_LINHA_PRODUCAO_PROCESSO, "
        "TIPO = :TIPO, ID_PARAMETRO_BALANCA = :ID_PARAMETRO_BALANCA WHERE ID_LINHA_PRODUCAO_PROC_TERM = :OLD_ID_LINHA_PRODUCAO_PROC_TERM")};
    UPD_Terminais.insertSql = QStringList{QStringLiteral(
        "INSERT INTO KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL (ID_LINHA_PRODUCAO_PROC_TERM, ID_LINHA_PRODUCAO_PROCESSO, TIPO, "
        "ID_PARAMETRO_BALANCA) VALUES (:ID_LINHA_PRODUCAO_PROC_TERM, :ID_LINHA_PRODUCAO_PROCESSO, :TIPO, :ID_PARAMETRO_BALANCA)")};
    UPD_Terminais.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM KORVA_PCP.LINHA_PRODUCAO_PROC_TERMINAL WHERE ID_LINHA_PRODUCAO_PROC_TERM = :OLD_ID_LINHA_PRODUCAO_PROC_TERM")};
    // Each new station row takes its defaults from TerminaisAfterInsert.
    Q_Terminais->afterInsert = [this](db::Query &) { TerminaisAfterInsert(); };

    // Controls of the process
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("Panel_Processo"));
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(12, 10, 12, 6);
    grid->setHorizontalSpacing(8);
    DBEditLinha = new QLineEdit(fields);
    DBEditLinha->setObjectName(QStringLiteral("DBEditLinha"));
    DBEditLinha->setReadOnly(true);
    DBEditLinha->setFocusPolicy(Qt::NoFocus);
    DBEditLinha->setMaximumWidth(90);
    // The line field is read-only and takes no focus, and its background is painted in the button
    // colour so it reads as not editable.
    QPalette readOnly = DBEditLinha->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Button));
    DBEditLinha->setPalette(readOnly);
    Processo = new FieldLookup(QStringLiteral("Processo"), DS_MainTable, QStringLiteral("ID_PROCESSO"),
                               QStringLiteral("DESCRICAO_PROCESSO"), fields);
    Processo->setEditChars(12);
    DBEditSequencia = new QLineEdit(fields);
    DBEditSequencia->setObjectName(QStringLiteral("DBEditSequencia"));
    DBEditSequencia->setMaximumWidth(90);
    DBEditSequencia->setAlignment(Qt::AlignRight);
    DBComboEntrada = weighingCombo(QStringLiteral("DBComboEntrada"), fields);
    DBEditAgrupar = new QLineEdit(fields);
    DBEditAgrupar->setObjectName(QStringLiteral("DBEditAgrupar"));
    DBEditAgrupar->setMaximumWidth(90);
    upperCase(DBEditAgrupar);
    Almoxarifado = new FieldLookup(QStringLiteral("Almoxarifado"), DS_MainTable, QStringLiteral("CODIGO_ALMOXARIFADO"),
                                   QStringLiteral("DESCRICAO_ALMOXARIFADO"), fields);
    Almoxarifado->setEditChars(12);
    DBComboSaida = weighingCombo(QStringLiteral("DBComboSaida"), fields);
    DBCheckImprimirEtiqueta = new QCheckBox(fields);
    DBCheckImprimirEtiqueta->setObjectName(QStringLiteral("DBCheckImprimirEtiqueta"));
    DBCheckAnaliseResultado = new QCheckBox(fields);
    DBCheckAnaliseResultado->setObjectName(QStringLiteral("DBCheckAnaliseResultado"));

    grid->addWidget(processes_texts::caption(QStringLiteral("LabelLinha"), DBEditLinha, fields), 0, 0);
    grid->addWidget(DBEditLinha, 0, 1);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelProcesso"), Processo->edit(), fields), 1, 0);
    grid->addWidget(Processo, 1, 1, 1, 3);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelSequencia"), DBEditSequencia, fields), 2, 0);
    grid->addWidget(DBEditSequencia, 2, 1);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelAgrupar"), DBEditAgrupar, fields), 2, 2);
    grid->addWidget(DBEditAgrupar, 2, 3, Qt::AlignLeft);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelPesagemEntrada"), DBComboEntrada, fields), 3, 0);
    grid->addWidget(DBComboEntrada, 3, 1);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelPesagemSaida"), DBComboSaida, fields), 3, 2);
    grid->addWidget(DBComboSaida, 3, 3, Qt::AlignLeft);
    grid->addWidget(processes_texts::caption(QStringLiteral("LabelAlmoxarifado"), Almoxarifado->edit(), fields), 4, 0);
    grid->addWidget(Almoxarifado, 4, 1, 1, 3);
    grid->addWidget(DBCheckImprimirEtiqueta, 5, 1);
    grid->addWidget(DBCheckAnaliseResultado, 5, 2, 1, 2);
    grid->setColumnStretch(3, 1);
    layout()->addWidget(fields);

    // Stations of the process
    auto *stations = new QGroupBox(this);
    stations->setObjectName(QStringLiteral("GroupBoxTerminais"));
    auto *stationsLayout = new QVBoxLayout(stations);
    PageControlTerminais = new QTabWidget(stations);
    PageControlTerminais->setObjectName(QStringLiteral("PageControlTerminais"));
    // Builds one station tab, filling the grid and the three button pointers passed by reference.
    // Both tabs' grids show the same Q_Terminais, which holds only the rows of the current tab's
    // type.
    const auto stationTab = [this](const QString &name, ui::DatasetGrid *&tabGrid,
                                   ui::SpeedButton *&add, ui::SpeedButton *&remove, ui::SpeedButton *&modify) {
        auto *tab = new QWidget(PageControlTerminais);
        tab->setObjectName(QStringLiteral("Tab") + name);
        auto *tabLayout = new QVBoxLayout(tab);
        auto *buttons = new QHBoxLayout;
        add = new ui::SpeedButton(QStringLiteral("B_IncluiTerminal") + name, QString(), QString(), tab);
        remove = new ui::SpeedButton(QStringLiteral("B_ExcluiTerminal") + name, QString(), QString(), tab);
        modify = new ui::SpeedButton(QStringLiteral("B_AlteraTerminal") + name, QString(), QString(), tab);
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addWidget(modify);
        buttons->addStretch();
        tabLayout->addLayout(buttons);
        tabGrid = new ui::DatasetGrid(tab);
        tabGrid->setObjectName(QStringLiteral("DBGrid") + name);
        tabGrid->setReadOnly(true);
        tabGrid->setDataset(Q_Terminais);
        tabGrid->addColumn(QStringLiteral("ID_PARAMETRO_BALANCA"), QString(), 60);
        tabGrid->addColumn(QStringLiteral("NOME_ALIAS"), QString(), 200);
        tabGrid->addColumn(QStringLiteral("ESTACAO"), QString(), 150);
        tabGrid->addColumn(QStringLiteral("QUANTIDADE_PRODUTOS"), QString(), 140);
        // Column 3 is QUANTIDADE_PRODUTOS, shown through a NumberCellDelegate.
        tabGrid->setItemDelegateForColumn(3, new NumberCellDelegate(0, tabGrid));
        tabLayout->addWidget(tabGrid);
        PageControlTerminais->addTab(tab, QString());
        ligaGradeFilha(tabGrid, "PopupMenuTerminais", add, modify, remove);
        return tab;
    };
    // The inbound tab is added first, so it is index 0 and the tab FormShow selects.
    TabEntrada = stationTab(QStringLiteral("Entrada"), DBGridEntrada, B_IncluiTerminalEntrada, B_ExcluiTerminalEntrada,
                            B_AlteraTerminalEntrada);
    TabSaida = stationTab(QStringLiteral("Saida"), DBGridSaida, B_IncluiTerminalSaida, B_ExcluiTerminalSaida, B_AlteraTerminalSaida);
    stationsLayout->addWidget(PageControlTerminais);
    layout()->addWidget(stations);
    resize(680, 520);
    // The station editor is created once here and reused for every add and change.
    F_Terminal = new TF_LinhaProducaoDetalheProcessoTerminal(this);
    registerTranslations(processes_texts::table(objectName()));

    // Bindings
    new ui::LineEditBinding(DBEditLinha, DS_MainTable, QStringLiteral("ID_LINHA_PRODUCAO"));
    new ui::LineEditBinding(DBEditSequencia, DS_MainTable, QStringLiteral("SEQUENCIA"));
    new ui::ComboBoxBinding(DBComboEntrada, DS_MainTable, QStringLiteral("DESCRICAO_ENTRADA"));
    new ui::LineEditBinding(DBEditAgrupar, DS_MainTable, QStringLiteral("AGRUPAR"));
    new ui::ComboBoxBinding(DBComboSaida, DS_MainTable, QStringLiteral("DESCRICAO_SAIDA"));
    new ui::CheckBoxBinding(DBCheckImprimirEtiqueta, DS_MainTable, QStringLiteral("IMPRIMIR_ETIQUETA"));
    new ui::CheckBoxBinding(DBCheckAnaliseResultado, DS_MainTable, QStringLiteral("GERAR_RESULTADO_CUSTO"));
    // Focus starts on the process lookup, and the tab order then follows the fields row by row
    // rather than the grid's creation order.
    FirstTabField = Processo->edit();
    setTabOrder(Processo->edit(), DBEditSequencia);
    setTabOrder(DBEditSequencia, DBEditAgrupar);
    setTabOrder(DBEditAgrupar, DBComboEntrada);
    setTabOrder(DBComboEntrada, DBComboSaida);
    setTabOrder(DBComboSaida, Almoxarifado->edit());
    setTabOrder(Almoxarifado->edit(), DBCheckImprimirEtiqueta);
    setTabOrder(DBCheckImprimirEtiqueta, DBCheckAnaliseResultado);

    // Connects
    Processo->setLookup(
        [] {
            return QStringLiteral("select p.id_processo \"Processo\", p.descricao \"Descrição\" from korva_pcp.processo p "
                                  "order by p.id_processo");
        },
        2, 3,
        [this](const db::Value &code) {
            child_rows::grava(*MainTable, QStringLiteral("ID_PROCESSO"), code);
            ProcessoExit();
        });
    Processo->binding()->setExitHandler([this] { ProcessoExit(); });
    Almoxarifado->setLookup(
        [this] {
            // Warehouses are limited to the line's company. Before vinculaProcessos has set
            // linha_, a null value is written in place of calling it.
            return QStringLiteral("SELECT /*PRG# 7201*/ o.codigo_almoxarifado \"Código\", o.nome \"Almoxarifado\" FROM "
                                  "korva_mat.v_almoxarifado o WHERE o.codigo_empresa = ")
                   + child_rows::literalNumero(linha_ ? linha_().codigoEmpresa : db::Value());
        },
        2, 1,
        [this](const db::Value &code) {
            child_rows::grava(*MainTable, QStringLiteral("CODIGO_ALMOXARIFADO"), code);
            AlmoxarifadoExit();
        });
    Almoxarifado->binding()->setExitHandler([this] { AlmoxarifadoExit(); });
    // Each tab change reloads Q_Terminais for the type of the tab now shown.
    connect(PageControlTerminais, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControlTerminaisChange(); }); });
    // Both tabs share the same three handlers; tipoDaAba decides which type a new station gets.
    for (ui::SpeedButton *add : {B_IncluiTerminalEntrada, B_IncluiTerminalSaida})
        onClicked(add, &TF_LinhaProducaoDetalheProcesso::IncluiTerminal);
    for (ui::SpeedButton *modify : {B_AlteraTerminalEntrada, B_AlteraTerminalSaida})
        onClicked(modify, &TF_LinhaProducaoDetalheProcesso::AlteraTerminal);
    for (ui::SpeedButton *remove : {B_ExcluiTerminalEntrada, B_ExcluiTerminalSaida})
        onClicked(remove, &TF_LinhaProducaoDetalheProcesso::ExcluiTerminal);
}

void TF_LinhaProducaoDetalheProcesso::vinculaProcessos(db::Query &processos, FonteLinha linha)
{
    linha_ = std::move(linha);
    processos.afterInsert = [this](db::Query &q) { ProcessosAfterInsert(q); };
    processos.beforePost = [this](db::Query &q) { ProcessosBeforePost(q); };
}

void TF_LinhaProducaoDetalheProcesso::ProcessosAfterInsert(db::Query &q)
{
    // The line values are read once and copied, so every default below comes from the same
    // snapshot.
    const LinhaContexto linha = linha_();
    q.field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_LINHA_PRODUCAO_PROCESSO")));
    q.field(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha.idLinha);
    // The defaults are: label printing off, AGRUPAR "A", manual inbound and outbound weighing, the
    // line's production warehouse with its name, cost result on, and the next sequence of the line
    // from ProcessRules::proximaSequencia.
    q.field(QStringLiteral("IMPRIMIR_ETIQUETA")).setAsInteger(0);
    q.field(QStringLiteral("AGRUPAR")).setAsString(QStringLiteral("A"));
    q.field(QStringLiteral("DESCRICAO_ENTRADA")).setAsString(QStringLiteral("MANUAL"));
    q.field(QStringLiteral("DESCRICAO_SAIDA")).setAsString(QStringLiteral("MANUAL"));
    q.field(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(linha.almoxarifadoProducao);
    q.field(QStringLiteral("DESCRICAO_ALMOXARIFADO")).setValue(linha.nomeAlmoxarifadoProducao);
    q.field(QStringLiteral("GERAR_RESULTADO_CUSTO")).setAsInteger(1);
    q.field(QStringLiteral("SEQUENCIA")).setAsInteger(ProcessRules::proximaSequencia(linha.idLinha));
}

// Warns, moves focus to the offending field only while the form is visible, and throws Abort, so a
// failed check never returns to its caller.
void TF_LinhaProducaoDetalheProcesso::recusa(const QString &message, QWidget *field)
{
    ui::MessageDlg(message, ui::MessageType::Warning, ui::mbOK, this);
    if (isVisible())
        field->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

void TF_LinhaProducaoDetalheProcesso::ProcessosBeforePost(db::Query &q)
{
    // The checks run in order (sequence, process, grouping); a grouping of only blanks counts as
    // missing.
    if (q.field(QStringLiteral("SEQUENCIA")).isNull())
        recusa(translated(QStringLiteral("SequenciaObrigatoria")), DBEditSequencia);
    if (q.field(QStringLiteral("ID_PROCESSO")).isNull())
        recusa(translated(QStringLiteral("ProcessoObrigatorio")), Processo->edit());
    if (q.field(QStringLiteral("AGRUPAR")).asString().trimmed().isEmpty())
        recusa(translated(QStringLiteral("AgruparObrigatorio")), DBEditAgrupar);
    // The weighing codes are derived from the descriptions on every post, so the combo text
    // decides PESAGEM_ENTRADA and PESAGEM_SAIDA.
    q.field(QStringLiteral("PESAGEM_ENTRADA")).setAsString(ProcessRules::codigoPesagem(q.field(QStringLiteral("DESCRICAO_ENTRADA")).asString()));
    q.field(QStringLiteral("PESAGEM_SAIDA")).setAsString(ProcessRules::codigoPesagem(q.field(QStringLiteral("DESCRICAO_SAIDA")).asString()));
    const db::Field process = q.field(QStringLiteral("ID_PROCESSO"));
    // The repeat check runs on insert, when there was no old process, or when the id changed as an
    // integer. Editing a row that keeps process 4 skips it, because otherwise the row would match
    // itself.
    const bool changed = q.state() == db::DatasetState::Insert || process.oldValue().isNull()
                         || process.value().toInt64() != process.oldValue().toInt64();
    if (changed && ProcessRules::processoCadastrado(q.field(QStringLiteral("ID_LINHA_PRODUCAO")).value(), process.value()))
        recusa(translated(QStringLiteral("ProcessoRepetido")), Processo->edit());
}

void TF_LinhaProducaoDetalheProcesso::ProcessoExit()
{
    // ProcessoExit keeps the description in step with the process id, clearing it when the id is
    // empty.
    const db::Field process = MainTable->field(QStringLiteral("ID_PROCESSO"));
    if (process.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_PROCESSO"), {});
        return;
    }
    // BuscaValor reads DESCRICAO from KORVA_PCP.PROCESSO for this id; a null result means no such
    // process.
    const db::Value description = BuscaValor(QStringLiteral("KORVA_PCP.PROCESSO"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("ID_PROCESSO"), QString(), process.value());
    // An unknown process clears the description but leaves the typed id on the row, then returns
    // focus and throws Failure.
    if (description.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_PROCESSO"), {});
        Processo->edit()->setFocus(Qt::OtherFocusReason);
        throw Failure(translated(QStringLiteral("ProcessoInexistente")));
    }
    child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_PROCESSO"), description);
}

void TF_LinhaProducaoDetalheProcesso::AlmoxarifadoExit()
{
    const db::Field warehouse = MainTable->field(QStringLiteral("CODIGO_ALMOXARIFADO"));
    if (warehouse.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_ALMOXARIFADO"), {});
        return;
    }
    const db::Value name = BuscaValor(QStringLiteral("korva_mat.v_almoxarifado"), QStringLiteral("nome"),
                                      QStringLiteral("codigo_almoxarifado"), QString(), warehouse.value());
    // An unknown warehouse clears both the code and the name, unlike an unknown process.
    if (name.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("CODIGO_ALMOXARIFADO"), {});
        child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_ALMOXARIFADO"), {});
        Almoxarifado->edit()->setFocus(Qt::OtherFocusReason);
        throw Failure(translated(QStringLiteral("AlmoxarifadoInexistente")));
    }
    child_rows::grava(*MainTable, QStringLiteral("DESCRICAO_ALMOXARIFADO"), name);
}

void TF_LinhaProducaoDetalheProcesso::FormShow()
{
    // The base show runs first. The signal blocker stops the tab reset from firing currentChanged,
    // so the list is loaded once, by the explicit abreTerminais call.
    TF_DetailGrid5::FormShow();
    const QSignalBlocker quiet(PageControlTerminais);
    PageControlTerminais->setCurrentWidget(TabEntrada);
    abreTerminais();
}

QString TF_LinhaProducaoDetalheProcesso::tipoDaAba() const
{
    // Any tab other than TabEntrada counts as outbound.
    return PageControlTerminais->currentWidget() == TabEntrada ? QStringLiteral("E") : QStringLiteral("S");
}

void TF_LinhaProducaoDetalheProcesso::abreTerminais()
{
    // The query is closed before its parameters change, then bound to the current process key and
    // the tab's type.
    Q_Terminais->close();
    Q_Terminais->param(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))
        .setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).value());
    Q_Terminais->param(QStringLiteral("TIPO")).setAsString(tipoDaAba());
    Q_Terminais->open();
}

void TF_LinhaProducaoDetalheProcesso::PageControlTerminaisChange()
{
    abreTerminais();
}

void TF_LinhaProducaoDetalheProcesso::TerminaisAfterInsert()
{
    // A new station gets the current process key, a key from the
    // KORVA_PCP.SQ_LINHA_PRODUCAO_PROC_TERM sequence and the type of the tab it was added from.
    Q_Terminais->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))
        .setValue(MainTable->field(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).value());
    Q_Terminais->field(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))
        .setValue(child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_LINHA_PRODUCAO_PROC_TERM")));
    Q_Terminais->field(QStringLiteral("TIPO")).setAsString(tipoDaAba());
}

// The process is written before its stations: they refer to it.
void TF_LinhaProducaoDetalheProcesso::IncluiTerminal()
{
    // Pending exit handling runs first; a process still in edit is saved and then put back into
    // edit, so the form stays editable.
    ExecutaOnExit();
    if (child_rows::editando(*MainTable))
        Grava();
    Altera();
    // The list is reopened after the save so it is bound to the stored process key before the new
    // station is added.
    abreTerminais();
    F_Terminal->NovoRegistro(*Q_Terminais);
    // The list is reloaded after the editor closes, keyed on ID_LINHA_PRODUCAO_PROC_TERM, so the
    // product count computed by the select is refreshed.
    child_rows::reabre(*Q_Terminais, QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"));
}

void TF_LinhaProducaoDetalheProcesso::AlteraTerminal()
{
    ExecutaOnExit();
    if (child_rows::editando(*MainTable))
        Grava();
    Altera();
    // With no station on the current tab there is nothing to change, although the process has
    // already been saved and put back into edit.
    if (Q_Terminais->isEmpty())
        return;
    F_Terminal->AlteraRegistro(*Q_Terminais);
    child_rows::reabre(*Q_Terminais, QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"));
}

void TF_LinhaProducaoDetalheProcesso::ExcluiTerminal()
{
    // Deleting does not save the process first; it asks for confirmation, writes the delete at
    // once through gravaJa and reloads the list.
    if (Q_Terminais->isEmpty())
        return;
    if (ui::MessageDlg(translated(QStringLiteral("ExcluirSelecionados")), ui::MessageType::Confirmation,
                       ui::mbYes | ui::mbNo, this)
        != ui::mrYes)
        return;
    Q_Terminais->remove();
    child_rows::gravaJa(*Q_Terminais);
    child_rows::reabre(*Q_Terminais, QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"));
}

}  // namespace korva
