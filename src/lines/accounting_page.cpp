/*
 * Builds the accounting page of a production line: groups of account and history lookups bound to
 * the line's data source, a tab control for finished-product and in-elaboration accounts, and a
 * partial-closing flag. wireAccount and wireHistory give each lookup an exit check and a pick
 * callback. The exit check turns the typed number or code into a stored key plus a description,
 * clears the trio when the input is blank, and warns and throws Abort when nothing matches. The
 * pick callback stores the chosen key and the number derived from it, then calls the lookup's
 * check(). LookupRows lays out the captioned lookups, and aplicaFechamentoParcial switches the
 * elaboration lookups with the flag.
 */
#include "lines/accounting_page.h"

#include "lines/common/account_rule.h"
#include "lines/common/field_lookup.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

// Passed into wireAccount by every account lookup this page builds; history lookups use
// kHistoryWarning directly.
const QString kAccountWarning = QStringLiteral("Conta Contabil não está ativa ou não está cadastrada.");
const QString kHistoryWarning = QStringLiteral("Histórico não está cadastrado.");

// A group of captioned lookups, one per row, captions aligned.
class LookupRows {
public:
    // The grid is installed as the group's layout. Column 1 stretches, so lookups take the spare
    // width while captions keep their natural width.
    explicit LookupRows(QWidget *group) : grid_(new QGridLayout(group))
    {
        grid_->setContentsMargins(10, 8, 10, 8);
        grid_->setHorizontalSpacing(8);
        grid_->setColumnStretch(1, 1);
    }
    FieldLookup *add(const QString &caption, FieldLookup *lookup)
    {
        auto *label = new QLabel(caption, lookup->parentWidget());
        // The label is named "Label" followed by the lookup's object name from its seventh
        // character on.
        label->setObjectName(QStringLiteral("Label") + lookup->objectName().mid(6));
        // The buddy sends the label's mnemonic focus to the lookup's edit rather than to the
        // composite widget.
        label->setBuddy(lookup->edit());
        grid_->addWidget(label, row_, 0);
        grid_->addWidget(lookup, row_, 1);
        // Only add() advances row_; widgets placed through grid() do not, so callers mixing both
        // must pick rows themselves.
        ++row_;
        return lookup;
    }
    QGridLayout *grid() const { return grid_; }

private:
    QGridLayout *grid_;
    int row_ = 0;
};

}  // namespace

// storedColumn holds the account code, numberColumn the number the user types, and
// descriptionColumn the shown text. lastLevelOnly narrows both the check and the lookup list.
void AccountingPage::wireAccount(FieldLookup *lookup, const QString &storedColumn, const QString &numberColumn,
                                 const QString &descriptionColumn, bool lastLevelOnly, const QString &warning, Company company)
{
    lookup->setEditChars(12);
    // Everything is captured by value, so the closure outlives this call. company is invoked at
    // each check, so the company current at that moment is used.
    auto check = [lookup, storedColumn, numberColumn, descriptionColumn, lastLevelOnly, warning, company] {
        db::Query &line = *lookup->dataset();
        const db::Value typed = line.field(numberColumn).value();
        // Null or whitespace-only input, e.g. "  ", clears all three columns and returns without a
        // warning.
        if (typed.isNull() || typed.toText().trimmed().isEmpty()) {
            FieldLookup::store(line, storedColumn, {});
            FieldLookup::store(line, descriptionColumn, {});
            FieldLookup::store(line, numberColumn, {});
            return;
        }
        // On a match the number stays as typed; only the description and the code are written.
        if (const auto account = AccountRule::findAccount(typed, company(), lastLevelOnly)) {
            FieldLookup::store(line, descriptionColumn, account->description);
            FieldLookup::store(line, storedColumn, account->code);
            return;
        }
        // On no match the key and description are emptied but the typed number is kept. Abort is
        // thrown instead of returning, so the caller does not get a normal exit.
        ui::MessageDlg(warning, ui::MessageType::Warning, ui::mbOK, lookup->window());
        FieldLookup::store(line, storedColumn, {});
        FieldLookup::store(line, descriptionColumn, {});
        throw Abort();
    };
    lookup->setExitCheck(check);
    // The lookup SQL is rebuilt each time it is asked for, with the company of that moment.
    lookup->setLookup([company, lastLevelOnly] { return AccountRule::lookupSql(company(), lastLevelOnly); }, 2, 1,
                      [lookup, storedColumn, numberColumn](const db::Value &code) {
                          db::Query &line = *lookup->dataset();
                          // The code is stored before the number is derived from it, so both
                          // columns hold the pick before check() runs on the lookup.
                          FieldLookup::store(line, storedColumn, code);
                          FieldLookup::store(line, numberColumn, AccountRule::accountNumber(code));
                          lookup->check();
                      });
}

// Mirrors wireAccount, except the user types codeColumn while storedColumn keeps the history id.
// No company or level filter applies.
void AccountingPage::wireHistory(FieldLookup *lookup, const QString &storedColumn, const QString &codeColumn,
                                 const QString &descriptionColumn)
{
    lookup->setEditChars(6);
    lookup->setExitCheck([lookup, storedColumn, codeColumn, descriptionColumn] {
        db::Query &line = *lookup->dataset();
        const db::Value typed = line.field(codeColumn).value();
        // Blank input clears code, description and id alike.
        if (typed.isNull() || typed.toText().trimmed().isEmpty()) {
            FieldLookup::store(line, codeColumn, {});
            FieldLookup::store(line, descriptionColumn, {});
            FieldLookup::store(line, storedColumn, {});
            return;
        }
        if (const auto history = AccountRule::findHistory(typed)) {
            FieldLookup::store(line, descriptionColumn, history->description);
            FieldLookup::store(line, storedColumn, history->code);
            return;
        }
        // An unknown code keeps the typed code, empties the id and description, and throws Abort.
        ui::MessageDlg(kHistoryWarning, ui::MessageType::Warning, ui::mbOK, lookup->window());
        FieldLookup::store(line, storedColumn, {});
        FieldLookup::store(line, descriptionColumn, {});
        throw Abort();
    });
    lookup->setLookup([] { return AccountRule::historyLookupSql(); }, 2, 1,
                      [lookup, storedColumn, codeColumn](const db::Value &id) {
                          db::Query &line = *lookup->dataset();
                          FieldLookup::store(line, storedColumn, id);
                          // The typed-code column is refilled from the picked id via
                          // AccountRule::historyCode, so the edit shows the code, not the id.
                          FieldLookup::store(line, codeColumn, AccountRule::historyCode(id));
                          lookup->check();
                      });
}

// The account and history helpers below capture by reference. That is sound only because they are
// used within this constructor.
AccountingPage::AccountingPage(ui::DataSource *source, Company company, QWidget *parent) : QWidget(parent), source_(source)
{
    setObjectName(QStringLiteral("PageContabilidade"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);

    const auto account = [&](QWidget *group, const QString &name, const QString &stored, const QString &number,
                             const QString &description) {
        auto *lookup = new FieldLookup(name, source, number, description, group);
        // Every account lookup on this page passes false, so accounts of any level are accepted
        // here.
        wireAccount(lookup, stored, number, description, false, kAccountWarning, company);
        return lookup;
    };
    const auto history = [&](QWidget *group, const QString &name, const QString &stored, const QString &code,
                             const QString &description) {
        auto *lookup = new FieldLookup(name, source, code, description, group);
        wireHistory(lookup, stored, code, description);
        return lookup;
    };
    const QString debit = QStringLiteral("Conta Débito");
    const QString credit = QStringLiteral("Conta Crédito");
    const QString hist = QStringLiteral("Histórico");

    auto *labour = new QGroupBox(QStringLiteral("Mão de Obra (M.O)"), this);
    labour->setObjectName(QStringLiteral("GroupMaoObra"));
    LookupRows labourRows(labour);
    // Each add() takes the next row of its group: debit at 0, credit at 1, history at 2.
    ContaDebitoMO = labourRows.add(debit, account(labour, QStringLiteral("ContaDebitoMO"), QStringLiteral("CONTA_DEBITO_MAO_OBRA"),
                                                  QStringLiteral("CONTA_DEBITO_MO"), QStringLiteral("DESC_DEBITO_MO")));
    ContaCreditoMO = labourRows.add(credit, account(labour, QStringLiteral("ContaCreditoMO"), QStringLiteral("CONTA_CREDITO_MAO_OBRA"),
                                                    QStringLiteral("CONTA_CREDITO_MO"), QStringLiteral("DESC_CREDITO_MO")));
    HistoricoMO = labourRows.add(hist, history(labour, QStringLiteral("HistoricoMO"), QStringLiteral("ID_HISTORICO_MAO_OBRA"),
                                               QStringLiteral("CODIGO_HISTORICO_MO"), QStringLiteral("DESC_HIST_MO")));

    auto *indirect = new QGroupBox(QStringLiteral("Custos Indiretos (C.I.F)"), this);
    indirect->setObjectName(QStringLiteral("GroupCustosIndiretos"));
    LookupRows indirectRows(indirect);
    ContaDebitoCIF = indirectRows.add(debit, account(indirect, QStringLiteral("ContaDebitoCIF"),
                                                     QStringLiteral("CONTA_DEBITO_CUSTOS_INDIRETOS"),
                                                     QStringLiteral("CONTA_DEBITO_CIF"), QStringLiteral("DESC_DEBITO_CIF")));
    ContaCreditoCIF = indirectRows.add(credit, account(indirect, QStringLiteral("ContaCreditoCIF"),
                                                       QStringLiteral("CONTA_CREDITO_CUSTOS_INDIRETOS"),
                                                       QStringLiteral("CONTA_CREDITO_CIF"), QStringLiteral("DESC_CREDITO_CIF")));
    HistoricoCIF = indirectRows.add(hist, history(indirect, QStringLiteral("HistoricoCIF"),
                                                  QStringLiteral("ID_HISTORICO_CUSTOS_INDIRETOS"),
                                                  QStringLiteral("CODIGO_HISTORICO_CIF"), QStringLiteral("DESC_HIST_CIF")));

    auto *inputs = new QGroupBox(QStringLiteral("Insumos"), this);
    inputs->setObjectName(QStringLiteral("GroupInsumosContabil"));
    LookupRows inputRows(inputs);
    HistoricoInsumos = inputRows.add(hist, history(inputs, QStringLiteral("HistoricoInsumos"), QStringLiteral("ID_HISTORICO_INSUMOS"),
                                                   QStringLiteral("CODIGO_HISTORICO_INS"), QStringLiteral("DESC_HIST_INS")));
    Panel_ContabilInsumos = new QWidget(inputs);
    Panel_ContabilInsumos->setObjectName(QStringLiteral("Panel_ContabilInsumos"));
    // The panel goes to row 1, under the history lookup at row 0, and spans both the caption and
    // lookup columns.
    inputRows.grid()->addWidget(Panel_ContabilInsumos, 1, 0, 1, 2);

    PageControlContabil = new QTabWidget(this);
    PageControlContabil->setObjectName(QStringLiteral("PageControlContabil"));
    auto *finished = new QWidget(PageControlContabil);
    finished->setObjectName(QStringLiteral("TabProdutoAcabado"));
    LookupRows finishedRows(finished);
    // The finished-product debit row shows a fixed note instead of a lookup, so this tab has no
    // debit column.
    auto *debitNote = new QLabel(QStringLiteral("(Conta Débito parametrizada no Grupo de Família)"), finished);
    debitNote->setObjectName(QStringLiteral("LabelDebitoPA"));
    finishedRows.grid()->addWidget(new QLabel(debit, finished), 0, 0);
    finishedRows.grid()->addWidget(debitNote, 0, 1);
    finishedRows.grid()->setRowMinimumHeight(0, 24);
    // These two lookups are placed by hand. finishedRows.row_ is still 0, so add() would put them
    // over the note. The captions made below get no object name or buddy, unlike those from add().
    auto *finishedCredit = account(finished, QStringLiteral("ContaCreditoPA"), QStringLiteral("CONTA_CREDITO_PRODUTO_ACABADO"),
                                   QStringLiteral("CONTA_CREDITO_PA"), QStringLiteral("DESC_CREDITO_PA"));
    auto *finishedHistory = history(finished, QStringLiteral("HistoricoPA"), QStringLiteral("ID_HISTORICO_PRODUTO_ACABADO"),
                                    QStringLiteral("CODIGO_HISTORICO_PA"), QStringLiteral("DESC_HIST_PA"));
    // Row 0 holds the note: the lookups follow it.
    finishedRows.grid()->addWidget(new QLabel(credit, finished), 1, 0);
    finishedRows.grid()->addWidget(finishedCredit, 1, 1);
    finishedRows.grid()->addWidget(new QLabel(hist, finished), 2, 0);
    finishedRows.grid()->addWidget(finishedHistory, 2, 1);
    // The empty stretch row keeps the three rows packed at the top of the tab.
    finishedRows.grid()->setRowStretch(3, 1);
    ContaCreditoPA = finishedCredit;
    HistoricoPA = finishedHistory;
    PageControlContabil->addTab(finished, QStringLiteral("Produto Acabado"));

    auto *elaboration = new QWidget(PageControlContabil);
    elaboration->setObjectName(QStringLiteral("TabProducaoElaboracao"));
    LookupRows elaborationRows(elaboration);
    ContaDebitoElabora = elaborationRows.add(debit, account(elaboration, QStringLiteral("ContaDebitoElabora"),
                                                            QStringLiteral("CONTA_DEBITO_PRODUTO_ELABORA"),
                                                            QStringLiteral("CONTA_DEBITO_ELABORA"), QStringLiteral("DESC_DEBITO_ELABORA")));
    ContaCreditoElabora = elaborationRows.add(credit, account(elaboration, QStringLiteral("ContaCreditoElabora"),
                                                              QStringLiteral("CONTA_CREDITO_PRODUTO_ELABORA"),
                                                              QStringLiteral("CONTA_CREDITO_ELABORA"),
                                                              QStringLiteral("DESC_CREDITO_ELABORA")));
    HistoricoElabora = elaborationRows.add(hist, history(elaboration, QStringLiteral("HistoricoElabora"),
                                                         QStringLiteral("ID_HISTORICO_PRODUTO_ELABORA"),
                                                         QStringLiteral("CODIGO_HISTORICO_ELABORA"), QStringLiteral("DESC_HIST_ELABORA")));
    // Same top packing for the elaboration tab, whose rows 0 to 2 came from add().
    elaborationRows.grid()->setRowStretch(3, 1);
    PageControlContabil->addTab(elaboration, QStringLiteral("Produção em Elaboração"));

    DBCheckBoxFechamentoParcial = new QCheckBox(
        QStringLiteral("Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)"), this);
    DBCheckBoxFechamentoParcial->setObjectName(QStringLiteral("DBCheckBox_PERMITE_FECHAR_OP_ELABORACAO"));
    // The check box's state is tied to PERMITE_FECHAR_OP_ELABORACAO of the source's record.
    new ui::CheckBoxBinding(DBCheckBoxFechamentoParcial, source, QStringLiteral("PERMITE_FECHAR_OP_ELABORACAO"));
    // QCheckBox::clicked comes from user clicks, not from setChecked. A value set programmatically
    // therefore does not rerun aplicaFechamentoParcial through this connection.
    connect(DBCheckBoxFechamentoParcial, &QCheckBox::clicked, this, [this] { aplicaFechamentoParcial(); });

    auto *top = new QHBoxLayout;
    top->addWidget(labour, 1);
    top->addWidget(indirect, 1);
    page->addLayout(top);
    page->addWidget(inputs);
    page->addWidget(PageControlContabil);
    page->addWidget(DBCheckBoxFechamentoParcial);
    page->addStretch(1);
}

// The elaboration debit, credit and history lookups are active exactly when the flag is checked.
// For example, unchecking it deactivates all three; checking it again reactivates them.
void AccountingPage::aplicaFechamentoParcial()
{
    const bool on = DBCheckBoxFechamentoParcial->isChecked();
    for (FieldLookup *lookup : {ContaDebitoElabora, ContaCreditoElabora, HistoricoElabora})
        lookup->setActive(on);
}

}  // namespace korva
