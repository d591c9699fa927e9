/*
 * Builds the editor for one accounting row of a line's inputs, with three lookups for family,
 * group and account bound to the main table. Picking a value in a lookup writes its code and then
 * runs the same exit check as leaving the edit. Each exit check reads the value back from the
 * database and fills in the description and the stored code; an unknown value goes to recusa,
 * which warns, clears the columns and aborts. vinculaInsumos stores the line source and hooks the
 * inputs dataset. A new row then gets a sequence key and the line id, and a post is refused
 * without group, family and account, or when the group is inactive.
 */
#include "lines/processes/U_LinhaProducaoDetalheInsumos.h"

#include "host/child_rows.h"
#include "lines/common/account_rule.h"
#include "lines/common/field_lookup.h"
#include "lines/processes/processes_texts.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// Replaces the query's SQL, binds each named parameter and opens it. The result is the same query
// q, or nullptr when no row came back; q stays owned by the caller, so its fields can still be
// read through q afterwards.
db::Query *openRow(db::Query &q, const QString &sql, const std::vector<std::pair<QString, db::Value>> &params)
{
    q.sql() = QStringList{sql};
    for (const auto &[name, value] : params)
        q.param(name).setValue(value);
    q.open();
    return q.isEmpty() ? nullptr : &q;
}

}  // namespace

TF_LinhaProducaoDetalheInsumos::TF_LinhaProducaoDetalheInsumos(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheInsumos"));

    // Controls
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("Panel_Insumos"));
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(12, 10, 12, 10);
    Familia = new FieldLookup(QStringLiteral("Familia"), DS_MainTable, QStringLiteral("CODIGO_FAMILIA"),
                              QStringLiteral("DESC_FAMILIA"), fields);
    Familia->setEditChars(12);
    Grupo = new FieldLookup(QStringLiteral("Grupo"), DS_MainTable, QStringLiteral("CODIGO_GRUPO"), QStringLiteral("DESC_GRUPO"),
                            fields);
    Grupo->setEditChars(12);
    Conta = new FieldLookup(QStringLiteral("Conta"), DS_MainTable, QStringLiteral("CONTA"), QStringLiteral("DESC_CONTA"), fields);
    Conta->setEditChars(12);
    form->addRow(processes_texts::caption(QStringLiteral("LabelFamilia"), Familia->edit(), fields), Familia);
    form->addRow(processes_texts::caption(QStringLiteral("LabelGrupo"), Grupo->edit(), fields), Grupo);
    form->addRow(processes_texts::caption(QStringLiteral("LabelConta"), Conta->edit(), fields), Conta);
    layout()->addWidget(fields);
    static_cast<QVBoxLayout *>(layout())->addStretch();
    resize(560, 190);
    registerTranslations(processes_texts::table(objectName()));
    FirstTabField = Familia->edit();

    // Connects
    for (FieldLookup *lookup : {Familia, Grupo, Conta})
        lookup->setFocusesEdit(false);
    // Picking a family writes the code and then runs FamiliaExit, so a picked value is checked and
    // described exactly like a typed one.
    Familia->setLookup(
        [] {
            return QStringLiteral("Select c.codigo_familia \"Código família\", c.nome \"Descrição\" from korva_mat.familia c "
                                  "order by C.CODIGO_FAMILIA, C.nome");
        },
        2, 1,
        [this](const db::Value &code) {
            child_rows::grava(*MainTable, QStringLiteral("CODIGO_FAMILIA"), code);
            FamiliaExit();
        });
    // The exit handler runs the same check when the user leaves the family edit after typing a
    // code.
    Familia->binding()->setExitHandler([this] { FamiliaExit(); });
    // The group lookup text comes from sqlGrupos at the moment the lookup opens, so it follows the
    // family currently on the row.
    Grupo->setLookup([this] { return sqlGrupos(); }, 2, 1,
                     [this](const db::Value &code) {
                         child_rows::grava(*MainTable, QStringLiteral("CODIGO_GRUPO"), code);
                         GrupoExit();
                     });
    Grupo->binding()->setExitHandler([this] { GrupoExit(); });
    // The picked value is the account code: it goes to CODIGO_CONTA_DEBITO, while CONTA shows the
    // number AccountRule::accountNumber derives from it. ContaExit then looks the account up again
    // by that number.
    Conta->setLookup([this] { return sqlContas(); }, 2, 1,
                     [this](const db::Value &code) {
                         child_rows::grava(*MainTable, QStringLiteral("CODIGO_CONTA_DEBITO"), code);
                         child_rows::grava(*MainTable, QStringLiteral("CONTA"), AccountRule::accountNumber(code));
                         ContaExit();
                     });
    Conta->binding()->setExitHandler([this] { ContaExit(); });
}

void TF_LinhaProducaoDetalheInsumos::vinculaInsumos(db::Query &insumos, FonteLinha linha)
{
    linha_ = std::move(linha);
    // Runs for each new row: the key comes from the korva_pcp.sq_linha_producao_contabil sequence,
    // and the line id is read from linha_ at insert time rather than when the hook is bound.
    insumos.afterInsert = [this](db::Query &q) {
        q.field(QStringLiteral("ID_LINHA_PRODUCAO_CONTABIL"))
            .setValue(child_rows::proximaChave(QStringLiteral("korva_pcp.sq_linha_producao_contabil")));
        q.field(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha_().idLinha);
    };
    insumos.beforePost = [this](db::Query &q) { InsumosBeforePost(q); };
}

QString TF_LinhaProducaoDetalheInsumos::sqlGrupos() const
{
    // With no family on the row the lookup gets an empty query text, so no groups are listed.
    if (MainTable->field(QStringLiteral("CODIGO_FAMILIA")).isNull())
        return {};  // groups are looked up only within a family
    // Both values are written into the SQL text as numeric literals through
    // child_rows::literalNumero.
    const QString family = child_rows::literalNumero(MainTable->field(QStringLiteral("CODIGO_FAMILIA")).value());
    const QString line = child_rows::literalNumero(linha_().idLinha);
    return QStringLiteral("Select c.codigo_grupo \"Código Grupo\", c.nome \"Descrição\" from korva_mat.grupo c where "
                          "c.codigo_familia = %1 AND c.ativo =1 AND NOT EXISTS(SELECT 1 FROM KORVA_PCP.LINHA_PRODUCAO_CONTABIL LC "
                          "WHERE LC.ID_LINHA_PRODUCAO = %2 AND LC.codigo_FAMILIA = %1 AND LC.codigo_GRUPO = C.codigo_GRUPO ) "
                          "order by c.nome ")
        .arg(family, line);
}

QString TF_LinhaProducaoDetalheInsumos::sqlContas() const
{
    // Accounts are looked up by the line's company through AccountRule::lookupSql, with the same
    // false flag ContaExit passes to findAccount.
    return AccountRule::lookupSql(linha_().codigoEmpresa, false);
}

// Clears each listed column by writing an empty value, returns focus to the lookup's edit and
// throws Abort. It never returns, so any code after a call to it runs only when the value was
// found.
void TF_LinhaProducaoDetalheInsumos::recusa(const QString &message, const QStringList &columns, FieldLookup *field)
{
    ui::MessageDlg(message, ui::MessageType::Warning, ui::mbOK, this);
    for (const QString &column : columns)
        child_rows::grava(*MainTable, column, {});
    field->edit()->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

void TF_LinhaProducaoDetalheInsumos::FamiliaExit()
{
    const db::Value family = MainTable->field(QStringLiteral("CODIGO_FAMILIA")).value();
    // An empty family only clears its description; it is not treated as an error here, because
    // InsumosBeforePost enforces the family at post time.
    if (family.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("DESC_FAMILIA"), {});
        return;
    }
    db::Query q;
    // When the family is not found, recusa throws, so the lines after this run only with q
    // positioned on the family's row.
    if (!openRow(q, QStringLiteral("SELECT CC.codigo_familia, CC.nome descricao FROM KORVA_MAT.familia CC WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA"),
                 {{QStringLiteral("CODIGO_FAMILIA"), family}}))
        recusa(translated(QStringLiteral("FamiliaInexistente")), {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_FAMILIA")},
               Familia);
    child_rows::grava(*MainTable, QStringLiteral("DESC_FAMILIA"), q.field(QStringLiteral("DESCRICAO")).value());
    // The code read back from the table replaces the typed value on the row.
    child_rows::grava(*MainTable, QStringLiteral("CODIGO_FAMILIA"), q.field(QStringLiteral("CODIGO_FAMILIA")).value());
}

void TF_LinhaProducaoDetalheInsumos::GrupoExit()
{
    const db::Value family = MainTable->field(QStringLiteral("CODIGO_FAMILIA")).value();
    const db::Value group = MainTable->field(QStringLiteral("CODIGO_GRUPO")).value();
    // A group without a family cannot be checked, so both group columns are cleared whenever
    // either value is missing.
    if (family.isNull() || group.isNull()) {
        child_rows::grava(*MainTable, QStringLiteral("CODIGO_GRUPO"), {});
        child_rows::grava(*MainTable, QStringLiteral("DESC_GRUPO"), {});
        return;
    }
    db::Query q;
    // Only an active group of the row's family is accepted; an inactive or unknown one is cleared
    // through recusa with the GrupoInexistente warning.
    if (!openRow(q,
                 QStringLiteral("SELECT CC.codigo_familia, CC.codigo_grupo, CC.nome DESCRICAO FROM KORVA_MAT.grupo CC WHERE "
                                "CODIGO_grupo = :CODIGO_grupo AND codigo_FAMILIA = :CODIGO_FAMILIA AND cc.ativo = 1"),
                 {{QStringLiteral("CODIGO_GRUPO"), group}, {QStringLiteral("CODIGO_FAMILIA"), family}}))
        recusa(translated(QStringLiteral("GrupoInexistente")),
               {QStringLiteral("CODIGO_GRUPO"), QStringLiteral("DESC_GRUPO")}, Grupo);
    child_rows::grava(*MainTable, QStringLiteral("DESC_GRUPO"), q.field(QStringLiteral("DESCRICAO")).value());
    child_rows::grava(*MainTable, QStringLiteral("CODIGO_GRUPO"), q.field(QStringLiteral("CODIGO_GRUPO")).value());
}

void TF_LinhaProducaoDetalheInsumos::ContaExit()
{
    // CONTA holds the typed account number; clearing it also clears the stored code and the
    // description.
    const db::Value number = MainTable->field(QStringLiteral("CONTA")).value();
    if (number.isNull()) {
        for (const char *column : {"CODIGO_CONTA_DEBITO", "DESC_CONTA", "CONTA"})
            child_rows::grava(*MainTable, QString::fromLatin1(column), {});
        return;
    }
    // The account is found by its number within the line's company; recusa throws on no result, so
    // account is dereferenced only when it was found.
    const auto account = AccountRule::findAccount(number, linha_().codigoEmpresa, false);
    if (!account)
        recusa(translated(QStringLiteral("ContaInexistente")),
               {QStringLiteral("CODIGO_CONTA_DEBITO"), QStringLiteral("DESC_CONTA")}, Conta);
    // The description and the account code are stored, and CONTA keeps the number as typed.
    child_rows::grava(*MainTable, QStringLiteral("DESC_CONTA"), account->description);
    child_rows::grava(*MainTable, QStringLiteral("CODIGO_CONTA_DEBITO"), account->code);
}

void TF_LinhaProducaoDetalheInsumos::InsumosBeforePost(db::Query &q)
{
    // The checks run in this order (group, family, account), so only the first missing value is
    // reported. Failure carries the message itself, with no dialog shown here.
    if (q.field(QStringLiteral("CODIGO_GRUPO")).isNull())
        throw Failure(translated(QStringLiteral("GrupoObrigatorio")));
    if (q.field(QStringLiteral("CODIGO_FAMILIA")).isNull())
        throw Failure(translated(QStringLiteral("FamiliaObrigatoria")));
    if (q.field(QStringLiteral("CODIGO_CONTA_DEBITO")).isNull())
        throw Failure(translated(QStringLiteral("ContaObrigatoria")));
    // A group that does not exist counts as inactive.
    db::Query group;
    // The group's ativo flag is read again at post, so a row that is saved without its group being
    // re-entered still needs the group to be active.
    const db::Query *row = openRow(group,
                                   QStringLiteral("select ativo from korva_mat.grupo WHERE codigo_grupo = :codigo_grupo AND "
                                                  "codigo_familia = :codigo_familia"),
                                   {{QStringLiteral("CODIGO_GRUPO"), q.field(QStringLiteral("CODIGO_GRUPO")).value()},
                                    {QStringLiteral("CODIGO_FAMILIA"), q.field(QStringLiteral("CODIGO_FAMILIA")).value()}});
    // Column 0 is the selected ativo.
    const db::Value active = row ? group.field(0).value() : db::Value();
    // Null or zero refuses the row; for example, ativo = 1 lets the post through.
    if (active.isNull() || active.toDouble() == 0) {
        // Focus moves to the family edit only while the form is on screen.
        if (isVisible())
            Familia->edit()->setFocus(Qt::OtherFocusReason);
        throw Failure(translated(QStringLiteral("GrupoInativo")));
    }
}

}  // namespace korva
