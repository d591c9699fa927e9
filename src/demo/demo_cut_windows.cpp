/*
 * Builds the demo cut list and its edit window on the entry and detail grid frameworks. TF_Corte
 * owns the dataset MainTable: a select of the cuts joined to their company, and the update, insert
 * and delete statements that write it back. Its grid shows the rows read-only. New, Alter and
 * Delete hand MainTable to the TF_CorteDetalhe it creates once, whose controls are bound to the
 * dataset's columns. The detail window fills the company name from the company code in three
 * cases: when the code field is left, when a search picks a code, and when the window opens on an
 * insert. An unknown code stops the step with Abort.
 */
#include "demo/demo_cut_windows.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/NumEdit.h"
#include "framework/num_edit_binding.h"
#include "framework/tool_bar_strip.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/date_edit_binding.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/memo_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/radio_group_binding.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/text_binding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// Runs a lookup and returns the first column of its first row, or a null value when no row comes
// back. The parameter is bound only when a name is given, so statements without parameters, such
// as a sequence read, work as well.
db::Value firstValue(const QString &sql, const QString &param = {}, const db::Value &value = {})
{
    db::Query q;
    q.sql() = QStringList{sql};
    if (!param.isEmpty())
        q.param(param).setValue(value);
    q.open();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

}  // namespace

TF_CorteDetalhe::TF_CorteDetalhe(QWidget *parent) : TF_DetailGrid5(parent)
{
    setWindowTitle(QStringLiteral("Detalhes do Corte"));

    // Controls
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("Panel_Campos"));
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(12, 10, 12, 10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    DBEdit1 = new QLineEdit(fields);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setMaximumWidth(90);
    // The read-only code field takes the window colour as its background, so it does not look like
    // a field that can be typed in.
    QPalette readOnly = DBEdit1->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    DBEdit1->setPalette(readOnly);
    form->addRow(QStringLiteral("Código"), DBEdit1);

    auto *company = new QWidget(fields);
    auto *companyRow = new QHBoxLayout(company);
    companyRow->setContentsMargins(0, 0, 0, 0);
    DBEdit2 = new QLineEdit(company);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaximumWidth(60);
    B_PesquisaEmpresa = new ui::SpeedButton(QStringLiteral("B_PesquisaEmpresa"), QStringLiteral("..."),
                                            QStringLiteral("Pesquisa a empresa (F3)"), company);
    B_PesquisaEmpresa->setAutoRaise(false);
    B_PesquisaEmpresa->setFixedSize(26, 24);
    DBText1 = new QLabel(company);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    companyRow->addWidget(DBEdit2);
    companyRow->addWidget(B_PesquisaEmpresa);
    companyRow->addWidget(DBText1, 1);
    form->addRow(QStringLiteral("Empresa"), company);

    DBEdit3 = new QLineEdit(fields);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    form->addRow(QStringLiteral("Descrição"), DBEdit3);
    DBRadioGroup1 = new ui::RadioGroup(QString(), {QStringLiteral("Bovino"), QStringLiteral("Suíno")}, fields);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setColumns(2);
    DBRadioGroup1->setMaximumWidth(260);
    // The caption stands level with the buttons, not with the group's top edge.
    auto *especie = new QLabel(QStringLiteral("Espécie"), fields);
    especie->setObjectName(QStringLiteral("L_Especie"));
    especie->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    especie->setMinimumHeight(DBRadioGroup1->sizeHint().height());
    form->addRow(especie, DBRadioGroup1);
    DBEdit4 = new TNumEdit(fields);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit4->setMaximumWidth(120);
    DBEdit4->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Peso Médio (kg)"), DBEdit4);
    DBDateEdit1 = new ui::DateEdit(fields);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setMaximumWidth(130);
    form->addRow(QStringLiteral("Cadastro"), DBDateEdit1);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Ativo"), fields);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    form->addRow(QString(), DBCheckBox1);
    DBMemo1 = new QPlainTextEdit(fields);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setFixedHeight(70);
    form->addRow(QStringLiteral("Observação"), DBMemo1);
    layout()->addWidget(fields);
    // The cast relies on the base window's layout being a QVBoxLayout. The stretch keeps the form
    // at the top as the window grows past its 520 by 350 start.
    static_cast<QVBoxLayout *>(layout())->addStretch();
    resize(520, 350);

    // Bindings
    new ui::LineEditBinding(DBEdit1, DS_MainTable, QStringLiteral("ID_CORTE"));
    // Kept in a member, unlike the other bindings, so its exit handler can be set below.
    empresaBinding = new ui::LineEditBinding(DBEdit2, DS_MainTable, QStringLiteral("CODIGO_EMPRESA"));
    new ui::TextBinding(DBText1, DS_MainTable, QStringLiteral("RAZAO_SOCIAL"));
    new ui::LineEditBinding(DBEdit3, DS_MainTable, QStringLiteral("DESCRICAO"));
    // The stored letters follow the buttons' order: Bovino is written as B and Suíno as S. This is
    // the same B that MainTableAfterInsert presets.
    new ui::RadioGroupBinding(DBRadioGroup1, DS_MainTable, QStringLiteral("ESPECIE"), {QStringLiteral("B"), QStringLiteral("S")});
    new NumEditBinding(DBEdit4, DS_MainTable, QStringLiteral("PESO_MEDIO"));
    new ui::DateEditBinding(DBDateEdit1, DS_MainTable, QStringLiteral("DATA_CADASTRO"));
    new ui::CheckBoxBinding(DBCheckBox1, DS_MainTable, QStringLiteral("ATIVO"));
    new ui::MemoBinding(DBMemo1, DS_MainTable, QStringLiteral("OBSERVACAO"));
    FirstTabField = DBEdit3;

    // Connects
    empresaBinding->setExitHandler([this] { DBEdit2Exit(); });
    onClicked(B_PesquisaEmpresa, &TF_CorteDetalhe::B_PesquisaEmpresaClick);
}

// On an insert the code may already be preset (TF_Corte presets 1), so its name is looked up at
// once. When an existing row is shown, RAZAO_SOCIAL already comes from the list's join.
void TF_CorteDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    if (MainTable && MainTable->state() == db::DatasetState::Insert)
        DBEdit2Exit();  // shows the name of the preset company
}

// Counts every run, early returns included, and then keeps RAZAO_SOCIAL in step with
// CODIGO_EMPRESA. A null code clears the name without a lookup. An unknown code clears it, warns
// and throws Abort. A found code copies the company's name. Example: a code present in the company
// table sets its name; a code absent from it leaves the name empty and aborts.
void TF_CorteDetalhe::DBEdit2Exit()
{
    ++empresaChecks;
    db::Field code = MainTable->field(QStringLiteral("CODIGO_EMPRESA"));
    db::Field name = MainTable->field(QStringLiteral("RAZAO_SOCIAL"));
    if (code.isNull()) {
        name.clear();
        return;
    }
    const db::Value found = firstValue(QStringLiteral("select razao_social from korva_fis.empresa where codigo_empresa = :codigo"),
                                       QStringLiteral("codigo"), code.value());
    if (found.isNull()) {
        name.clear();
        ui::MessageDlg(QStringLiteral("Empresa não cadastrada!"), ui::MessageType::Warning, ui::mbOK, this);
        // The Abort stops whatever triggered the check, whether leaving the field or the search
        // button's follow-up.
        throw Abort();
    }
    name.setValue(found);
}

// Opens the shared search on the company list. A null result, when nothing is chosen, changes
// nothing. A browsing dataset is put into edit before the code is written, because the field
// cannot be set while browsing. The name lookup then runs as if the field had been left.
void TF_CorteDetalhe::B_PesquisaEmpresaClick()
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const db::Value chosen = TF_PesquisaGlobal5::shared().Open(
        QStringLiteral("SELECT e.codigo_empresa \"Código\", e.razao_social \"Razão Social\" FROM korva_fis.empresa e"), 1, 2, 3,
        pgWordSearch, QString());
    if (chosen.isNull())
        return;
    if (MainTable->state() == db::DatasetState::Browse)
        MainTable->edit();
    MainTable->field(QStringLiteral("CODIGO_EMPRESA")).setValue(chosen);
    DBEdit2Exit();
}

// F3 in the company code field clicks the search button and reports the key as handled. Every
// other key goes to the base window.
bool TF_CorteDetalhe::FormKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && focusWidget() == DBEdit2) {
        B_PesquisaEmpresa->click();
        return true;
    }
    return TF_DetailGrid5::FormKeyPress(event);
}

TF_Corte::TF_Corte(QWidget *parent) : TF_EntryGrid5(parent)
{
    setWindowTitle(QStringLiteral("Cortes"));

    // Dataset
    MainTable->sql() = QStringList{
        QStringLiteral("select * from ("),
        QStringLiteral("  select c.id_corte, c.codigo_empresa, e.razao_social, c.descricao, c.especie, c.peso_medio,"),
        QStringLiteral("         c.data_cadastro, c.ativo, c.observacao"),
        QStringLiteral("    from korva_pcp.corte c"),
        QStringLiteral("    join korva_fis.empresa e on e.codigo_empresa = c.codigo_empresa"),
        QStringLiteral("   where c.ativo >= :ativo"),
        QStringLiteral("   order by c.codigo_empresa, c.id_corte"),
        QStringLiteral(")"),
    };
    // With :ativo at 1, the filter c.ativo >= 1 hides cuts stored with ATIVO 0. Setting it to 0
    // would list those as well.
    MainTable->param(QStringLiteral("ativo")).setAsFloat(1);
    // Update and delete locate the row by :old_id_corte. The insert takes the ID_CORTE that
    // MainTableAfterInsert drew from the sequence.
    UPD_MainTable.modifySql = QStringList{QStringLiteral(
        "update korva_pcp.corte set codigo_empresa = :codigo_empresa, descricao = :descricao, especie = :especie, "
        "peso_medio = :peso_medio, data_cadastro = :data_cadastro, ativo = :ativo, observacao = :observacao "
        "where id_corte = :old_id_corte")};
    UPD_MainTable.insertSql = QStringList{QStringLiteral(
        "insert into korva_pcp.corte (id_corte, codigo_empresa, descricao, especie, peso_medio, data_cadastro, ativo, "
        "observacao) values (:id_corte, :codigo_empresa, :descricao, :especie, :peso_medio, :data_cadastro, :ativo, "
        ":observacao)")};
    UPD_MainTable.deleteSql = QStringList{QStringLiteral("delete from korva_pcp.corte where id_corte = :old_id_corte")};

    // Controls
    DBGrid1 = new ui::DatasetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid never edits in place: changes go through the detail window.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataset(MainTable);
    DBGrid1->addColumn(QStringLiteral("ID_CORTE"), QStringLiteral("Código"), 60);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 200);
    DBGrid1->addColumn(QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 60);
    DBGrid1->addColumn(QStringLiteral("PESO_MEDIO"), QStringLiteral("Peso Médio"), 90);
    DBGrid1->addColumn(QStringLiteral("DATA_CADASTRO"), QStringLiteral("Cadastro"), 90);
    DBGrid1->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Empresa"), 200);
    layout()->addWidget(DBGrid1);
    // Created once with this list as parent, and reused for every New, Alter and Delete.
    F_CorteDetalhe = new TF_CorteDetalhe(this);

    // Connects
    connect(DBGrid1, &ui::DatasetGrid::titleClicked, this, [this](int column) { guarded([&] { CliqueTitulo(DBGrid1, column); }); });
    // A double click acts only while Alter is enabled, so it obeys the same rules as the button.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
}

// Unlike Alter and Delete, New does not call the base handler; it hands the dataset straight to
// the detail window.
void TF_Corte::B_NovoClick()
{
    F_CorteDetalhe->NovoRegistro(*MainTable);
}

void TF_Corte::B_AlteraClick()
{
    // The base handler runs first; the detail window then edits the current row.
    TF_EntryGrid5::B_AlteraClick();
    F_CorteDetalhe->AlteraRegistro(*MainTable);
}

void TF_Corte::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_CorteDetalhe->ExcluiRegistro(*MainTable, true);
}

void TF_Corte::B_PrintClick()
{
    // The base print works on Grid, so Grid is pointed at this list's grid before the call.
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick();
}

// Presets a new row: the next value of the cut sequence as ID_CORTE, company 1, species B (Bovino)
// and ATIVO 1. If the sequence read returns no row, firstValue gives a null id.
void TF_Corte::MainTableAfterInsert()
{
    MainTable->field(QStringLiteral("ID_CORTE")).setValue(firstValue(QStringLiteral("select korva_pcp.sq_corte.nextval from dual")));
    MainTable->field(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(1);
    MainTable->field(QStringLiteral("ESPECIE")).setAsString(QStringLiteral("B"));
    MainTable->field(QStringLiteral("ATIVO")).setAsInteger(1);
}

// Refuses a description that is empty or only blanks: it warns and throws Abort, so the post does
// not go on.
void TF_Corte::MainTableBeforePost()
{
    if (MainTable->field(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário informar a Descrição!"), ui::MessageType::Warning, ui::mbOK);
        throw Abort();
    }
}

}  // namespace korva
