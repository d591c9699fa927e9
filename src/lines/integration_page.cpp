/*
 * Builds the integration page: a check box bound to UTILIZA_INTEG_API_VELQUORA, a lookup row for
 * the API, and a group holding the read-only mode buttons and the manage button. Showing the page
 * enables the API controls from the check box field and reads the mode again from the database.
 * Clicking the check box re-applies the enabling. Choosing an API stores its id and runs the exit
 * check, which fills or clears DESCRICAO_API. The manage button opens the contingency window
 * modally and shows the mode it reports.
 */
#include "lines/integration_page.h"

#include "host/database_helpers.h"
#include "integration/U_LinhaProducaoDetalheVelquoraAPIContingencia.h"
#include "lines/field_lookup.h"
#include "lines/line_texts.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/check_box_binding.h"
#include "platform/ui/data_source.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/speed_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

namespace {

using line_texts::pt;

const QString kUsesApiColumn = QStringLiteral("UTILIZA_INTEG_API_VELQUORA");
const QString kModeColumn = QStringLiteral("MODO_OPERACAO_INTEGRACAO");

}  // namespace

IntegrationPage::IntegrationPage(ui::DataSource *source, QWidget *parent) : QWidget(parent), source_(source)
{
    setObjectName(QStringLiteral("IntegrationPage"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(10, 8, 10, 8);
    page->setSpacing(6);

    // The same key gives the control's object name and its Portuguese caption through pt.
    DBCheckBoxUtilizaApi = new QCheckBox(pt(QStringLiteral("DBCheckBox_") + kUsesApiColumn), this);
    DBCheckBoxUtilizaApi->setObjectName(QStringLiteral("DBCheckBox_") + kUsesApiColumn);
    new ui::CheckBoxBinding(DBCheckBoxUtilizaApi, source, kUsesApiColumn);
    page->addWidget(DBCheckBoxUtilizaApi);

    auto *apiRow = new QWidget(this);
    auto *grid = new QGridLayout(apiRow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    // The user types ID_INTEGRACAO_API, and the label beside it shows DESCRICAO_API.
    Api = new FieldLookup(QStringLiteral("Api"), source, QStringLiteral("ID_INTEGRACAO_API"), QStringLiteral("DESCRICAO_API"), apiRow);
    Api->setEditChars(6);
    auto *label = new QLabel(pt(QStringLiteral("LabelApi")), apiRow);
    label->setObjectName(QStringLiteral("LabelApi"));
    label->setBuddy(Api->edit());
    grid->addWidget(label, 0, 0);
    grid->addWidget(Api, 0, 1);
    grid->setColumnStretch(1, 1);
    page->addWidget(apiRow);

    GroupModoOperacao = new QGroupBox(pt(QStringLiteral("GroupModoOperacao")), this);
    GroupModoOperacao->setObjectName(QStringLiteral("GroupModoOperacao"));
    auto *modeRow = new QHBoxLayout(GroupModoOperacao);
    // Item 0 is Online and item 1 Offline, the indexes exibeModo sets.
    DBRadioGroupModoOperacao = new ui::RadioGroup(QString(), {QStringLiteral("Online"), QStringLiteral("Offline")}, GroupModoOperacao);
    DBRadioGroupModoOperacao->setObjectName(QStringLiteral("DBRadioGroupModoOperacao"));
    DBRadioGroupModoOperacao->setColumns(2);
    // Read only: the buttons show the mode and take no clicks.
    for (int item = 0; item < 2; ++item) {
        DBRadioGroupModoOperacao->button(item)->setAttribute(Qt::WA_TransparentForMouseEvents);
        DBRadioGroupModoOperacao->button(item)->setFocusPolicy(Qt::NoFocus);
    }
    modeRow->addWidget(DBRadioGroupModoOperacao);
    B_GerenciarIntegracao = new ui::SpeedButton(QStringLiteral("B_GerenciarIntegracao"), pt(QStringLiteral("B_GerenciarIntegracao")),
                                                QString(), GroupModoOperacao);
    B_GerenciarIntegracao->setAutoRaise(false);
    B_GerenciarIntegracao->setMinimumHeight(26);
    modeRow->addWidget(B_GerenciarIntegracao);
    modeRow->addStretch(1);
    page->addWidget(GroupModoOperacao);
    page->addStretch(1);

    // The dialog lists id and name; default search field 2, operator 1.
    Api->setLookup([] { return QString::fromUtf8("SELECT id_integracao_api \"Código\", nome \"Descrição\" FROM korva_mat.integracao_api"); },
                   2, 1, [this](const db::Value &value) {
                       // Running the exit check right after storing keeps the id and its
                       // description in step.
                       FieldLookup::store(*record(), QStringLiteral("ID_INTEGRACAO_API"), value);
                       Api->check();
                   });
    Api->setExitCheck([this] {
        const db::Value key = record()->field(QStringLiteral("ID_INTEGRACAO_API")).value();
        // An empty key (Null, blank or "0") clears the description to Null; otherwise the API's
        // nome is read by its id.
        FieldLookup::store(*record(), QStringLiteral("DESCRICAO_API"),
                           FieldLookup::isEmptyKey(key) ? db::Value()
                                                        : BuscaValor(QStringLiteral("korva_mat.integracao_api"), QStringLiteral("nome"),
                                                                     QStringLiteral("id_integracao_api"), QString(), key));
    });
    // clicked fires only on user clicks, not when a record loads, so showEvent also applies the
    // setting.
    connect(DBCheckBoxUtilizaApi, &QCheckBox::clicked, this, [this] { guarded([this] { aplicaUtilizaApi(); }); });
    connect(B_GerenciarIntegracao, &QAbstractButton::clicked, this, [this] { guarded([this] { B_GerenciarIntegracaoClick(); }); });
}

db::Query *IntegrationPage::record() const
{
    return source_->dataset();
}

void IntegrationPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    guarded([this] {
        // The enabling comes first; mostraModo only sets the radio item and does not change
        // enabling.
        aplicaUtilizaApi();
        mostraModo();
    });
}

void IntegrationPage::aplicaUtilizaApi()
{
    db::Query *line = record();
    // No record, an inactive dataset or any value other than 1 turns the API controls off.
    const bool on = line && line->isActive() && line->field(kUsesApiColumn).asInteger() == 1;
    Api->setActive(on);
    GroupModoOperacao->setEnabled(on);
}

void IntegrationPage::mostraModo()
{
    db::Query *line = record();
    if (!line || !line->isActive())
        return;
    // The contingency window writes the mode straight to the database, so a line read
    // before it switched would still show the old mode.
    db::Value mode = line->field(kModeColumn).value();
    // A line being inserted has no stored row, so its record value is kept; the record value is
    // also kept when the query returns nothing.
    if (line->state() != db::DatasetState::Insert) {
        db::Query stored;
        stored.sql() = QStringList{QStringLiteral("select modo_operacao_integracao from korva_pcp.linha_producao "
                                                  "where id_linha_producao = :id_linha_producao")};
        stored.param(QStringLiteral("id_linha_producao")).setValue(line->field(QStringLiteral("ID_LINHA_PRODUCAO")).value());
        stored.open();
        if (!stored.isEmpty())
            mode = stored.field(0).value();
    }
    // Only 1 shows Offline; 0, 2 or Null all show Online.
    exibeModo(mode.toInt64() == 1 ? 1 : 0);
}

void IntegrationPage::exibeModo(int mode)
{
    DBRadioGroupModoOperacao->setItemIndex(mode);
}

void IntegrationPage::B_GerenciarIntegracaoClick()
{
    db::Query &line = *record();
    auto contingency = std::make_unique<integration::TF_LinhaProducaoDetalheVelquoraAPIContingencia>(window());
    contingency->fIdLinhaProducao = line.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger();
    contingency->fdescricaoLinhaProducao =
        line.field(QStringLiteral("ID_LINHA_PRODUCAO")).asString() + QLatin1Char('-') + line.field(QStringLiteral("DESCRICAO")).asString();
    contingency->ShowModal();
    // The mode shown comes from what the window reports; the record's mode field is not changed
    // here.
    exibeModo(contingency->femContingencia ? 1 : 0);
}

}  // namespace korva
