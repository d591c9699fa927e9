/*
 * Builds the automation page as a grid of controls bound to the line record's columns and keeps
 * their captions, visibility and enabled state in step with that record. A fixed supplier list
 * feeds the supplier drop-down. Every write goes through altera, which stores into the data
 * source's dataset only while it is in Edit or Insert. vEsteira holds the supplier before the
 * latest change; both the list's afterScroll and lembraEsteira refresh it. EsteiraChange compares
 * against vEsteira, recomputes the panel and, on a saved line, clears the settings. vControle is
 * the flag the page sets around its own changes so that PreEtiquetaClick does not react to them.
 */
#include "lines/automation_page.h"

#include "lines/field_lookup.h"
#include "lines/layout_lookup.h"
#include "lines/line_texts.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/data_source.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/lookup_combo_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace korva {

namespace {

using line_texts::pt;

// Columns named here are read by ligado or esteira and written by altera, so each name must match
// its binding exactly.
const QString kSupplierColumn = QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT");
const QString kConveyorColumn = QStringLiteral("UTILIZA_ESTEIRA_AUTOMATIZADA");
const QString kErrorLabelColumn = QStringLiteral("IMPRIME_ETIQUETA_ERRO");
const QString kQuantityLabelColumn = QStringLiteral("UTILIZA_PRE_ETQ_QUANTIDADE");
const QString kProductQuantityColumn = QStringLiteral("PRE_ETIQUETA_QTD_PRODUTOS");
const QString kAlphanumericColumn = QStringLiteral("PRE_ETIQUETA_IDALFANUMERICO");

// The caption's text is pt(name) and its object name is the same key, so one string identifies the
// label both ways.
QLabel *caption(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(pt(name), parent);
    label->setObjectName(name);
    return label;
}

// A control and what follows it on its row, left-aligned.
QWidget *holder(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    // The row has no margins, so the controls line up with the other rows of the grid.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls) {
        // Each control is moved from the page into the row; the members keep pointing at the same
        // widgets.
        control->setParent(row);
        layout->addWidget(control);
    }
    // The stretch takes the spare width, so fixed-width edits stay at the left instead of
    // spreading out.
    layout->addStretch(1);
    return row;
}

}  // namespace

const QString AutomationPage::kAplipack = QStringLiteral("Aplipack");
const QString AutomationPage::kSerial = QStringLiteral("Serial");

AutomationPage::AutomationPage(ui::DataSource *source, QWidget *parent) : QWidget(parent), source_(source)
{
    setObjectName(QStringLiteral("AutomationPage"));
    Q_Esteira = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Esteira->setObjectName(QStringLiteral("Q_Esteira"));
    // The row order fixes the drop-down's indices, which lembraEsteira and EsteiraChange pass to
    // setRecNo; the last row has a NULL code for 'Nenhum'.
    Q_Esteira->sql() = QStringList{QString::fromUtf8(
        "SELECT 'Aplipack' CODIGO, 'Aplipack' DESCRICAO FROM DUAL UNION ALL "
        "SELECT 'Asuan' CODIGO, 'Asuan' DESCRICAO FROM DUAL UNION ALL "
        "SELECT 'Serial' CODIGO, 'Conexão Balança/Leitor Serial' DESCRICAO FROM DUAL UNION ALL "
        "SELECT 'Torfresma' CODIGO, 'Torfresma' DESCRICAO FROM DUAL UNION ALL "
        "SELECT 'WR Automação' CODIGO, 'WR Automação' DESCRICAO FROM DUAL UNION ALL "
        "SELECT NULL CODIGO, 'Nenhum' DESCRICAO FROM DUAL")};
    // Whenever the list moves, the record's supplier becomes the one before the next change.
    Q_Esteira->afterScroll = [this](db::Query &) { vEsteira = esteira(); };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    int row = 0;
    // addRow is the only place that advances row; the buddy sends the caption's focus to the real
    // control inside its holder.
    const auto addRow = [&](QLabel *label, QWidget *control, QWidget *buddy) {
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };

    // Supplier
    DBCheckBoxEsteiraAutomatizada = check(kConveyorColumn);
    // Although it stays hidden, its binding follows UTILIZA_ESTEIRA_AUTOMATIZADA, and the toggled
    // connection at the end uses it to learn when that column changes.
    DBCheckBoxEsteiraAutomatizada->hide();
    DBLookupComboBoxEsteira = new QComboBox(this);
    DBLookupComboBoxEsteira->setObjectName(QStringLiteral("DBLookupComboBoxEsteira"));
    // Together with the next line, the drop-down is sized for 28 characters, whatever the longest
    // description is.
    DBLookupComboBoxEsteira->setMinimumContentsLength(28);
    DBLookupComboBoxEsteira->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo is bound to the supplier column, with Q_Esteira as its list, CODIGO as the key and
    // DESCRICAO as the shown text.
    new ui::LookupComboBinding(DBLookupComboBoxEsteira, source, kSupplierColumn, Q_Esteira, QStringLiteral("CODIGO"),
                               QStringLiteral("DESCRICAO"));
    pnlEsteira = holder(this, {DBLookupComboBoxEsteira, DBCheckBoxEsteiraAutomatizada});
    pnlEsteira->setObjectName(QStringLiteral("pnlEsteira"));
    addRow(caption(QStringLiteral("LabelEsteira"), this), pnlEsteira, DBLookupComboBoxEsteira);

    // Time-out: for weighing, or for the controller's ping (one caption shown at a time).
    DBEditTimeout = edit("DBEditTimeout", "TIMEOUT_PESAGEM", 8, true);
    LabelMilisegundos = caption(QStringLiteral("LabelMilisegundos"), this);
    auto *timeout = holder(this, {DBEditTimeout, LabelMilisegundos});
    LabelTimeoutPesagem = caption(QStringLiteral("LabelTimeoutPesagem"), this);
    LabelTimeoutPing = caption(QStringLiteral("LabelTimeoutPing"), this);
    LabelTimeoutPing->setBuddy(DBEditTimeout);
    LabelTimeoutPing->hide();
    // This is placed at the row addRow is about to fill, so both time-out captions share column 0
    // of one row; it must come before addRow, which advances row.
    grid->addWidget(LabelTimeoutPing, row, 0);
    addRow(LabelTimeoutPesagem, timeout, DBEditTimeout);

    DBEditHost = edit("DBEditHost", "HOST_AUTOMATIZACAO", 24, false);
    pnlHost = holder(this, {DBEditHost});
    pnlHost->setObjectName(QStringLiteral("pnlHost"));
    labelHost_ = caption(QStringLiteral("LabelHost"), this);
    addRow(labelHost_, pnlHost, DBEditHost);
    // The port is numeric and right-aligned, six characters wide; the host above is 24 characters
    // of left-aligned text.
    DBEditPorta = edit("DBEditPorta", "PORT_AUTOMATIZACAO", 6, true);
    pnlPorta = holder(this, {DBEditPorta});
    pnlPorta->setObjectName(QStringLiteral("pnlPorta"));
    labelPorta_ = caption(QStringLiteral("LabelPorta"), this);
    addRow(labelPorta_, pnlPorta, DBEditPorta);

    // Layouts
    const auto layout = [&](FieldLookup *&member, const char *name, const char *keyColumn, const char *descriptionColumn) {
        // Each layout lookup reads its id column and its description column, and resetaAutomacao
        // clears both together.
        member = new FieldLookup(QString::fromLatin1(name), source, QString::fromLatin1(keyColumn),
                                 QString::fromLatin1(descriptionColumn), this);
        member->setEditChars(8);
        wireLayoutLookup(member, QString::fromLatin1(keyColumn), QString::fromLatin1(descriptionColumn), LayoutFormat::NewOnly);
        // The caption key is "Label" plus the lookup's name, for example
        // "LabelLayoutPreEtqProduto", and focus goes to the lookup's edit.
        addRow(caption(QStringLiteral("Label") + QString::fromLatin1(name), this), member, member->edit());
    };
    layout(LayoutPreEtqProduto, "LayoutPreEtqProduto", "ID_LAYOUT_PRE_ETQ_PRODUTO", "DESCRICAO_ETQPROD");
    layout(LayoutPreEtqQuantidade, "LayoutPreEtqQuantidade", "ID_LAYOUT_PRE_ETQ_QUANTIDADE", "DESCRICAO_ETQQTD");
    layout(LayoutEtiquetaErro, "LayoutEtiquetaErro", "ID_LAYOUT_PRE_ETQ_ERRO", "DESCRICAO_ETQERRO");
    DBEditCodigoLinha = edit("DBEditCodigoLinha", "PRE_ETIQUETA_LINHAPRODUCAO", 12, false);
    addRow(caption(QStringLiteral("LabelCodigoLinha"), this), holder(this, {DBEditCodigoLinha}), DBEditCodigoLinha);

    // Options
    auto *options = new QWidget(this);
    auto *boxes = new QVBoxLayout(options);
    boxes->setContentsMargins(0, 6, 0, 0);
    boxes->setSpacing(3);
    DBCheckBoxImprimeErro = check(kErrorLabelColumn);
    DBCheckBoxSaidaProducao = check(QStringLiteral("PRE_ETIQUETA_SAIDA_PRODUCAO"));
    DBCheckBoxQuantidadeProdutos = check(kProductQuantityColumn);
    DBCheckBoxEtiquetaQuantidade = check(kQuantityLabelColumn);
    DBCheckBoxIdAlfanumerico = check(kAlphanumericColumn);
    for (QCheckBox *box : {DBCheckBoxImprimeErro, DBCheckBoxSaidaProducao, DBCheckBoxQuantidadeProdutos,
                           DBCheckBoxEtiquetaQuantidade, DBCheckBoxIdAlfanumerico})
        boxes->addWidget(box);
    // The option boxes span both columns of their own row.
    grid->addWidget(options, row++, 0, 1, 2);
    // Column 1 takes the extra width, and an empty stretching row after the last one keeps the
    // rows packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    // activated fires only on a user's choice, not when the binding sets the index, so
    // EsteiraChange runs only for real picks.
    connect(DBLookupComboBoxEsteira, &QComboBox::activated, this, [this] { guarded([this] { EsteiraChange(); }); });
    // Both coupled boxes share one handler, which is told which box was clicked; clicked is not
    // emitted by programmatic setChecked.
    for (QCheckBox *box : {DBCheckBoxEtiquetaQuantidade, DBCheckBoxQuantidadeProdutos})
        connect(box, &QCheckBox::clicked, this, [this, box] { guarded([this, box] { PreEtiquetaClick(box); }); });
    connect(DBCheckBoxImprimeErro, &QCheckBox::clicked, this, [this] { guarded([this] { ImprimeErroClick(); }); });
    // The hidden box takes the line's value when the line is shown or changes.
    connect(DBCheckBoxEsteiraAutomatizada, &QCheckBox::toggled, this, [this] { aplicaPreEtiquetas(); });
}

QCheckBox *AutomationPage::check(const QString &column)
{
    // The caption key and object name are "DBCheckBox_" plus the column, for example
    // "DBCheckBox_IMPRIME_ETIQUETA_ERRO".
    auto *box = new QCheckBox(pt(QStringLiteral("DBCheckBox_") + column), this);
    box->setObjectName(QStringLiteral("DBCheckBox_") + column);
    new ui::CheckBoxBinding(box, source_, column);
    return box;
}

QLineEdit *AutomationPage::edit(const char *name, const char *column, int chars, bool number)
{
    auto *line = new QLineEdit(this);
    line->setObjectName(QString::fromLatin1(name));
    line->setAlignment(number ? Qt::AlignRight : Qt::AlignLeft);
    // The width is chars times the width of '0', plus 14 for frame and padding; with a 7-pixel
    // digit, 8 chars gives 56 + 14 = 70 pixels.
    line->setFixedWidth(line->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 14);
    new ui::LineEditBinding(line, source_, QString::fromLatin1(column));
    return line;
}

db::Query *AutomationPage::record() const
{
    // This may be null, so every caller checks it before use.
    return source_->dataset();
}

QString AutomationPage::esteira() const
{
    db::Query *line = record();
    // It returns an empty string when there is no dataset or it is closed.
    return line && line->isActive() ? line->field(kSupplierColumn).asString() : QString();
}

bool AutomationPage::ligado(const QString &column) const
{
    db::Query *line = record();
    // Only the integer 1 counts as on; null, 0 or any other value reads as off.
    return line && line->isActive() && line->field(column).asInteger() == 1;
}

bool AutomationPage::editando() const
{
    db::Query *line = record();
    return line && (line->state() == db::DatasetState::Edit || line->state() == db::DatasetState::Insert);
}

void AutomationPage::altera(const QString &column, const db::Value &value)
{
    // In browse state the write is dropped, so recomputing the panel while a line is only being
    // shown never alters the record.
    if (editando())
        FieldLookup::store(*record(), column, value);
}

void AutomationPage::abreEsteiras()
{
    // Closing first makes open re-run the query even if the list was already active.
    Q_Esteira->close();
    Q_Esteira->open();
}

void AutomationPage::lembraEsteira()
{
    // This aligns the list's current row with the drop-down's, so the two name the same supplier
    // before vEsteira is captured.
    if (Q_Esteira->isActive() && DBLookupComboBoxEsteira->currentIndex() >= 0)
        Q_Esteira->setRecNo(DBLookupComboBoxEsteira->currentIndex());
    vEsteira = esteira();
    vControle = false;
}

void AutomationPage::atualizaPainelAutomacao(bool mostrando)
{
    const QString supplier = esteira();
    // On a change of supplier only a serial scale keeps its weighing time-out (an Aplipack
    // line is given its ping time-out anew). Opening a line leaves its stored time-out alone.
    if (!mostrando && ligado(kConveyorColumn) && supplier != kSerial)
        altera(QStringLiteral("TIMEOUT_PESAGEM"), {});
    const bool aplipack = supplier == kAplipack;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEditTimeout, LabelTimeoutPesagem, LabelTimeoutPing, LabelMilisegundos})
        w->setEnabled(true);
    LabelTimeoutPesagem->setVisible(!aplipack);
    LabelTimeoutPing->setVisible(aplipack);
    // Aplipack, Torfresma and WR Automação show a port, and only Aplipack also shows a host;
    // Asuan, Serial or none show neither.
    const bool port = aplipack || supplier == QLatin1String("Torfresma") || supplier == QString::fromUtf8("WR Automação");
    pnlPorta->setVisible(port);
    labelPorta_->setVisible(port);
    pnlHost->setVisible(aplipack);
    labelHost_->setVisible(aplipack);
    // Aplipack's alphanumeric flag is forced to 1 by resetaAutomacao, so the box is locked for it.
    DBCheckBoxIdAlfanumerico->setEnabled(!aplipack);
    aplicaPreEtiquetas();
    aplicaEtiquetaErro(mostrando);
}

void AutomationPage::EsteiraChange()
{
    if (esteira() == vEsteira)
        return;  // the same supplier chosen again
    // The panel is recomputed before the reset, so the time-out rule above runs on the new
    // supplier first.
    vControle = false;
    atualizaPainelAutomacao(false);
    // A saved line starts over with the new supplier; a new line has nothing to reset.
    if (record()->state() == db::DatasetState::Edit) {
        vControle = true;
        // The guard clears vControle however resetaAutomacao leaves, even by an exception.
        const auto done = qScopeGuard([this] { vControle = false; });
        resetaAutomacao();
    }
    // The supplier list follows the drop-down (and so remembers the supplier now chosen).
    Q_Esteira->setRecNo(DBLookupComboBoxEsteira->currentIndex());
}

void AutomationPage::resetaAutomacao()
{
    // Host, port, time-out, the three layout ids with their descriptions, and the line code all
    // become null.
    for (const char *column : {"HOST_AUTOMATIZACAO", "PORT_AUTOMATIZACAO", "TIMEOUT_PESAGEM", "ID_LAYOUT_PRE_ETQ_PRODUTO",
                               "ID_LAYOUT_PRE_ETQ_QUANTIDADE", "ID_LAYOUT_PRE_ETQ_ERRO", "DESCRICAO_ETQPROD", "DESCRICAO_ETQQTD",
                               "DESCRICAO_ETQERRO", "PRE_ETIQUETA_LINHAPRODUCAO"})
        altera(QString::fromLatin1(column), {});
    // These option flags are stored as 0 rather than null.
    for (const char *column : {"IMPRIME_ETIQUETA_ERRO", "PRE_ETIQUETA_SAIDA_PRODUCAO", "UTILIZA_PRE_ETQ_QUANTIDADE",
                               "PRE_ETIQUETA_QTD_PRODUTOS"})
        altera(QString::fromLatin1(column), db::Value::int32(0));
    // An Aplipack line always identifies its pre-labels alphanumerically.
    const bool aplipack = esteira() == kAplipack;
    // For example, switching to Aplipack stores 1 here, and any other supplier stores 0.
    altera(kAlphanumericColumn, db::Value::int32(aplipack ? 1 : 0));
    DBCheckBoxIdAlfanumerico->setEnabled(!aplipack);
    // The flags changed above, so the enabled states and the error-layout field are recomputed
    // from the new values.
    aplicaPreEtiquetas();
    aplicaEtiquetaErro(false);
}

void AutomationPage::PreEtiquetaClick(QCheckBox *clicked)
{
    // Clicks are ignored while the page itself is changing the coupled boxes.
    if (vControle)
        return;
    vControle = true;
    const auto done = qScopeGuard([this] { vControle = false; });
    // One piece count only: on the product pre-label or on a label of its own.
    altera(clicked == DBCheckBoxEtiquetaQuantidade ? kProductQuantityColumn : kQuantityLabelColumn, db::Value::int32(0));
    aplicaPreEtiquetas();
}

void AutomationPage::aplicaPreEtiquetas()
{
    // The quantity label exists only on a line with an automated conveyor.
    DBCheckBoxEtiquetaQuantidade->setEnabled(ligado(kConveyorColumn) && !ligado(kProductQuantityColumn));
    // Each piece-count box is disabled while the other's column is 1, so at most one can be
    // switched on.
    DBCheckBoxQuantidadeProdutos->setEnabled(!ligado(kQuantityLabelColumn));
}

void AutomationPage::ImprimeErroClick()
{
    aplicaEtiquetaErro(false);
}

void AutomationPage::aplicaEtiquetaErro(bool mostrando)
{
    const bool conveyor = ligado(kConveyorColumn);
    const bool printed = ligado(kErrorLabelColumn);
    // The error layout can be edited only while both the conveyor and error-label flags are 1.
    LayoutEtiquetaErro->setActive(conveyor && printed);
    // Stored layouts are cleared only on a user's change; showing a line whose printing is off
    // leaves them stored.
    if (conveyor && !printed && !mostrando) {
        altera(QStringLiteral("ID_LAYOUT_PRE_ETQ_ERRO"), {});
        altera(QStringLiteral("DESCRICAO_ETQERRO"), {});
    }
}

void AutomationPage::DesabilitaEtiquetaErro()
{
    // This deactivates the layout regardless of the flags; the next aplicaEtiquetaErro recomputes
    // the state from the record.
    LayoutEtiquetaErro->setActive(false);
}

}  // namespace korva
