/*
 * Builds the contingency window and carries out its two switches. FormShow loads the line's most
 * recent contingency period. If there is none, or the last one is already closed, it appends a new
 * period that is not yet stored and offers going off-line. If a period is still open, it edits
 * that period, lists its pending log rows and offers going on-line. bModoClick picks the switch
 * from femContingencia, which FormShow and both switches keep in step with the screen. Each switch
 * stores the period and the line's mode in one transaction, commits the dataset's cached updates
 * only after the database commit, and the on-line switch also replays every pending call through
 * the window's own API client.
 */
#include "integration/U_LinhaProducaoDetalheVelquoraAPIContingencia.h"

#include "host/child_rows.h"
#include "host/database_helpers.h"
#include "platform/core/failure_handler.h"
#include "platform/db/database.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/memo_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/text_binding.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korva::integration {

namespace {

// Initial window size; the log panel's fixed height is worked out from kHeight further down.
constexpr int kWidth = 1029;
constexpr int kHeight = 419;
const QString kNavy = QStringLiteral("color: #000080;");

// Right-aligned caption for column 0 of the field grid, beside the value it names.
QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Bold navy value display; its text comes from a TextBinding set up at the end of the constructor,
// never from the user.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(kNavy);
    return label;
}

}  // namespace

// Builds the datasets first, then the tool bar button and the three stacked panels, then the field
// bindings, and creates the API client last on the same "Data_Base" alias.
TF_LinhaProducaoDetalheVelquoraAPIContingencia::TF_LinhaProducaoDetalheVelquoraAPIContingencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_LinhaProducaoDetalheVelquoraAPIContingencia"));
    setWindowTitle(QStringLiteral("Velquora API - Contingência"));
    // No system menu and no title bar buttons: the window is left with "&Sair" or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(kWidth, kHeight);

    // Data
    QVelquoraAPIContingencia = new db::Query(QStringLiteral("Data_Base"), this);
    QVelquoraAPIContingencia->setObjectName(QStringLiteral("QVelquoraAPIContingencia"));
    // Cached-update statements for the period row; the modify and delete find the row by the OLD_
    // id it was read with, not by the id currently in the field.
    UpdateVelquoraAPIContingencia.modifySql = QStringList{QStringLiteral(
        "update KORVA_PCP.VELQUORAAPI_CONTINGENCIA set ID_VELQUORAAPI_CONTINGENCIA = :ID_VELQUORAAPI_CONTINGENCIA, "
        "ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO, DATA_INICIO = :DATA_INICIO, MOTIVO = :MOTIVO, "
        "USUARIO_CONTINGENCIA = :USUARIO_CONTINGENCIA, DATA_FIM = :DATA_FIM, USUARIO_ONLINE = :USUARIO_ONLINE "
        "where ID_VELQUORAAPI_CONTINGENCIA = :OLD_ID_VELQUORAAPI_CONTINGENCIA")};
    UpdateVelquoraAPIContingencia.insertSql = QStringList{QStringLiteral(
        "insert into KORVA_PCP.VELQUORAAPI_CONTINGENCIA (ID_VELQUORAAPI_CONTINGENCIA, ID_LINHA_PRODUCAO, DATA_INICIO, "
        "MOTIVO, USUARIO_CONTINGENCIA, DATA_FIM, USUARIO_ONLINE) values (:ID_VELQUORAAPI_CONTINGENCIA, :ID_LINHA_PRODUCAO, "
        ":DATA_INICIO, :MOTIVO, :USUARIO_CONTINGENCIA, :DATA_FIM, :USUARIO_ONLINE)")};
    UpdateVelquoraAPIContingencia.deleteSql = QStringList{QStringLiteral(
        "delete from KORVA_PCP.VELQUORAAPI_CONTINGENCIA where ID_VELQUORAAPI_CONTINGENCIA = :OLD_ID_VELQUORAAPI_CONTINGENCIA")};
    child_rows::prepara(
        *QVelquoraAPIContingencia, UpdateVelquoraAPIContingencia,
        {QStringLiteral("SELECT l.id_linha_producao || '-' || l.descricao descricao_linha, c.ID_VELQUORAAPI_CONTINGENCIA,"),
         QStringLiteral("       c.ID_LINHA_PRODUCAO, c.DATA_INICIO, c.MOTIVO, c.USUARIO_CONTINGENCIA, c.DATA_FIM, c.USUARIO_ONLINE"),
         QStringLiteral("  FROM KORVA_PCP.VELQUORAAPI_CONTINGENCIA c"),
         QStringLiteral(" INNER JOIN KORVA_PCP.LINHA_PRODUCAO l ON l.id_linha_producao = c.id_linha_producao"),
         QStringLiteral(" INNER JOIN (SELECT MAX(mc.id_velquoraapi_contingencia) id_velquoraapi_contingencia"),
         QStringLiteral("               FROM KORVA_PCP.VELQUORAAPI_CONTINGENCIA mc"),
         QStringLiteral("              WHERE mc.id_linha_producao = :id_linha_producao) m"),
         QStringLiteral("    ON m.id_velquoraapi_contingencia = c.id_velquoraapi_contingencia"),
         QStringLiteral(" WHERE c.id_linha_producao = :id_linha_producao")});
    DSVelquoraAPIContingencia = new ui::DataSource(QVelquoraAPIContingencia, this);

    // Lists one period's calls still to resend: only rows whose situation contains OFFLINE or
    // FALHA in any case. Rows logged as Executada or Resolvido therefore drop out once the list is
    // reopened.
    QLogsContingencia = new db::Query(QStringLiteral("Data_Base"), this);
    QLogsContingencia->setObjectName(QStringLiteral("QLogsContingencia"));
    QLogsContingencia->setReadOnly(true);
    // Oldest first by the logging time (a text, read as a date); the id only orders calls
    // logged within the same second.
    QLogsContingencia->sql().setText(QStringLiteral(
        "SELECT i.id_integracao_log, i.id_integracao_recurso, i.timestamp_log, i.identificador,\n"
        "       nvl(i.chave_caracter, i.chave) chave, i.situacao, i.json_envio, i.json_retorno, i.mensagem_retorno\n"
        "  FROM korva_mat.integracao_log i\n"
        " INNER JOIN korva_mat.integracao_recurso r ON r.id_integracao_recurso = i.id_integracao_recurso\n"
        " WHERE i.id_velquoraapi_contingencia = :id_velquoraapi_contingencia\n"
        "   AND (upper(i.situacao) LIKE '%OFFLINE%' OR upper(i.situacao) LIKE '%FALHA%')\n"
        " ORDER BY to_date( i.timestamp_log, 'DD/MM/YYYY HH24:MI:SS'), i.id_integracao_log"));

    // Writes the line's integration mode; the switches pass 1 for off-line and 0 for on-line.
    qAtualizaLinhaProducao = new db::Query(QStringLiteral("Data_Base"), this);
    qAtualizaLinhaProducao->sql().setText(QStringLiteral(
        "UPDATE korva_pcp.linha_producao SET modo_operacao_integracao = :modo_operacao_integracao "
        "WHERE id_linha_producao = :id_linha_producao"));

    // Tool bar: the switch on offer, after "&Sair"
    bModo = Panel_ToolBar->addButton(QStringLiteral("bModo"), QStringLiteral("Ativar Modo Offline"));
    bModo->setFixedWidth(149);
    QFont bold = bModo->font();
    bold.setBold(true);
    bModo->setFont(bold);
    bModo->setStyleSheet(kNavy);

    // Top panel: the period
    pnlContingencia = new QWidget(this);
    pnlContingencia->setObjectName(QStringLiteral("pnlContingencia"));
    pnlContingencia->setFixedHeight(163);
    auto *top = new QVBoxLayout(pnlContingencia);
    top->setContentsMargins(0, 0, 0, 0);
    pnlOnLine = new QLabel(pnlContingencia);
    pnlOnLine->setObjectName(QStringLiteral("pnlOnLine"));
    pnlOnLine->setFixedHeight(24);
    pnlOnLine->setAlignment(Qt::AlignCenter);
    top->addWidget(pnlOnLine);
    auto *fields = new QGridLayout;
    fields->setContentsMargins(12, 8, 12, 8);
    fields->setHorizontalSpacing(10);
    DBTextIDLinhaProducao = valueLabel(QStringLiteral("DBTextIDLinhaProducao"), pnlContingencia);
    DBTexDataContingencia = valueLabel(QStringLiteral("DBTexDataContingencia"), pnlContingencia);
    DBMMotivoContingencia = new QPlainTextEdit(pnlContingencia);
    DBMMotivoContingencia->setObjectName(QStringLiteral("DBMMotivoContingencia"));
    DBMMotivoContingencia->setFixedSize(638, 43);
    DBMMotivoContingencia->setTabChangesFocus(true);
    auto *lblLinha = captionLabel(QStringLiteral("Linha de Produção"), pnlContingencia);
    auto *lblData = captionLabel(QStringLiteral("Data"), pnlContingencia);
    auto *lblMotivo = captionLabel(QStringLiteral("Motivo"), pnlContingencia);
    lblMotivo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblMotivo->setBuddy(DBMMotivoContingencia);
    fields->addWidget(lblLinha, 0, 0);
    fields->addWidget(DBTextIDLinhaProducao, 0, 1);
    fields->addWidget(lblData, 1, 0);
    fields->addWidget(DBTexDataContingencia, 1, 1);
    fields->addWidget(lblMotivo, 2, 0);
    fields->addWidget(DBMMotivoContingencia, 2, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    top->addLayout(fields);
    top->addStretch();
    mainLayout()->addWidget(pnlContingencia);

    // Middle: the pending logs
    pnlGridLogs = new QWidget(this);
    pnlGridLogs->setObjectName(QStringLiteral("pnlGridLogs"));
    // 419 - 37 - 163 - 16 = 203 pixels: the window height less the top panel (163), the progress
    // bar (16) and a further 37.
    pnlGridLogs->setFixedHeight(kHeight - 37 - 163 - 16);
    auto *middle = new QVBoxLayout(pnlGridLogs);
    middle->setContentsMargins(4, 0, 4, 4);
    grpLogsPendentes = new QGroupBox(QStringLiteral("Logs Pendentes"), pnlGridLogs);
    grpLogsPendentes->setObjectName(QStringLiteral("grpLogsPendentes"));
    auto *group = new QVBoxLayout(grpLogsPendentes);
    cxGridLogs = new ui::DatasetGrid(grpLogsPendentes);
    cxGridLogs->setObjectName(QStringLiteral("cxGridLogs"));
    cxGridLogs->setReadOnly(true);
    cxGridLogs->setDataset(QLogsContingencia);
    cxGridLogs->addColumn(QStringLiteral("ID_INTEGRACAO_LOG"), QStringLiteral("Id"), 60);
    cxGridLogs->addColumn(QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 120);
    cxGridLogs->addColumn(QStringLiteral("TIMESTAMP_LOG"), QStringLiteral("Data/Hora do envio"), 150);
    cxGridLogs->addColumn(QStringLiteral("IDENTIFICADOR"), QStringLiteral("Identificador"), 230);
    cxGridLogs->addColumn(QStringLiteral("CHAVE"), QStringLiteral("Chave"), 80);
    cxGridLogs->addColumn(QStringLiteral("MENSAGEM_RETORNO"), QStringLiteral("Mensagem Retorno"), 160);
    cxGridLogs->addColumn(QStringLiteral("JSON_ENVIO"), QStringLiteral("JSON (Enviado)"), 100);
    cxGridLogs->addColumn(QStringLiteral("JSON_RETORNO"), QStringLiteral("JSON (Retorno)"), 100);
    cxGridLogs->addColumn(QStringLiteral("ID_INTEGRACAO_RECURSO"), QStringLiteral("ID_INTEGRACAO_RECURSO"), 60);
    // Column 8 is the ninth one added, ID_INTEGRACAO_RECURSO: kept in the dataset but hidden from
    // the user.
    cxGridLogs->setColumnVisible(8, false);
    cxGridLogs->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    group->addWidget(cxGridLogs);
    middle->addWidget(grpLogsPendentes);
    mainLayout()->addWidget(pnlGridLogs);

    // Bottom: progress of the resends
    pnlprogresso = new QWidget(this);
    pnlprogresso->setObjectName(QStringLiteral("pnlprogresso"));
    pnlprogresso->setFixedHeight(16);
    auto *bottom = new QHBoxLayout(pnlprogresso);
    bottom->setContentsMargins(0, 0, 0, 0);
    prsb_processamentol_logs = new QProgressBar(pnlprogresso);
    prsb_processamentol_logs->setObjectName(QStringLiteral("prsb_processamentol_logs"));
    prsb_processamentol_logs->setTextVisible(false);
    bottom->addWidget(prsb_processamentol_logs);
    mainLayout()->addWidget(pnlprogresso);

    // Bindings
    new ui::TextBinding(DBTextIDLinhaProducao, DSVelquoraAPIContingencia, QStringLiteral("descricao_linha"));
    // The memo is the only bound field the user types into, and only while the period is new;
    // FormShow makes it read-only for an open period.
    new ui::TextBinding(DBTexDataContingencia, DSVelquoraAPIContingencia, QStringLiteral("DATA_INICIO"));
    new ui::MemoBinding(DBMMotivoContingencia, DSVelquoraAPIContingencia, QStringLiteral("MOTIVO"));

    // Connects: the window closes after a switch only once the click, and any message it
    // shows, has ended.
    connect(bModo, &QAbstractButton::clicked, this, [this] {
        // guarded runs the switch; afterwards the window closes only if the switch set
        // fecharAoTerminar_, and exchange clears the flag so the next click starts from false.
        guarded([&] { bModoClick(); });
        if (std::exchange(fecharAoTerminar_, false))
            close();
    });

    // The client the resends go through; it has its own data module on the same alias.
    velquoraapi = std::make_unique<tVelquoraApi>(QStringLiteral("Data_Base"));
}

TF_LinhaProducaoDetalheVelquoraAPIContingencia::~TF_LinhaProducaoDetalheVelquoraAPIContingencia() = default;

// Banner at the top: green "API Online" or red "API Offline".
void TF_LinhaProducaoDetalheVelquoraAPIContingencia::mostrarStatus(bool online)
{
    pnlOnLine->setText(online ? QStringLiteral("API Online") : QStringLiteral("API Offline"));
    pnlOnLine->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: white; background-color: %1;")
                                 .arg(online ? QStringLiteral("green") : QStringLiteral("red")));
}

// Rebinds the log list to the current period's id; closing first makes the open run again with the
// new value.
void TF_LinhaProducaoDetalheVelquoraAPIContingencia::abrirLogs()
{
    QLogsContingencia->close();
    QLogsContingencia->param(QStringLiteral("id_velquoraapi_contingencia"))
        .setAsFloat(QVelquoraAPIContingencia->field(QStringLiteral("ID_VELQUORAAPI_CONTINGENCIA")).asFloat());
    QLogsContingencia->open();
}

// Reads fIdLinhaProducao and fdescricaoLinhaProducao, so the opener must set both before the
// window is shown.
void TF_LinhaProducaoDetalheVelquoraAPIContingencia::FormShow()
{
    TF_Single_Form5::FormShow();
    db::Query &periodo = *QVelquoraAPIContingencia;
    periodo.close();
    periodo.param(QStringLiteral("id_linha_producao")).setAsInteger(fIdLinhaProducao);
    periodo.open();

    // A closed latest period counts as on-line; only a DATA_FIM that is still null means the line
    // is in contingency.
    if (periodo.isEmpty() || !periodo.field(QStringLiteral("DATA_FIM")).isNull()) {
        // On-line: a new period, stored only if the user switches the line off-line.
        periodo.append();
        // The new row gets its key, start time, user and line now, but nothing is written until
        // ativarModoOffline stores it.
        periodo.field(QStringLiteral("ID_VELQUORAAPI_CONTINGENCIA"))
            .setValue(child_rows::proximaChave(QStringLiteral("korva_pcp.sq_velquoraapi_contingencia")));
        periodo.field(QStringLiteral("DATA_INICIO")).setAsDateTime(DataHoraServidor());
        periodo.field(QStringLiteral("descricao_linha")).setAsString(fdescricaoLinhaProducao);
        periodo.field(QStringLiteral("USUARIO_CONTINGENCIA")).setAsString(UsuarioBanco());
        periodo.field(QStringLiteral("ID_LINHA_PRODUCAO")).setAsInteger(fIdLinhaProducao);
        // Hiding the list shrinks the window by the list's height, 203 pixels; the isHidden check
        // keeps a second show from shrinking it again.
        if (!pnlGridLogs->isHidden()) {
            pnlGridLogs->hide();
            mainLayout()->activate();  // the window's minimum height no longer holds the list
            resize(width(), height() - pnlGridLogs->height());
        }
        mostrarStatus(true);
        QLogsContingencia->close();
        bModo->setText(QStringLiteral("Ativar Modo Offline"));
        DBMMotivoContingencia->setReadOnly(false);
        DBMMotivoContingencia->setFocus();
        femContingencia = false;
    } else {
        // An open period is only put into edit here; ativarModoOnline fills its end time and user.
        periodo.edit();
        pnlGridLogs->show();
        mostrarStatus(false);
        abrirLogs();
        bModo->setText(QStringLiteral("Ativar Modo Online"));
        DBMMotivoContingencia->setReadOnly(true);
        femContingencia = true;
    }
}

// femContingencia tells which way to switch: true means the open period is to be closed.
void TF_LinhaProducaoDetalheVelquoraAPIContingencia::bModoClick()
{
    if (femContingencia)
        ativarModoOnline();
    else
        ativarModoOffline();
}

void TF_LinhaProducaoDetalheVelquoraAPIContingencia::atualizarModoLinha(int modo)
{
    qAtualizaLinhaProducao->param(QStringLiteral("modo_operacao_integracao")).setAsInteger(modo);
    qAtualizaLinhaProducao->param(QStringLiteral("id_linha_producao")).setAsInteger(fIdLinhaProducao);
    qAtualizaLinhaProducao->execSql();
}

void TF_LinhaProducaoDetalheVelquoraAPIContingencia::ativarModoOffline()
{
    // A blank reason stops the switch before any transaction starts, and the window stays open
    // because fecharAoTerminar_ is still false.
    if (DBMMotivoContingencia->toPlainText().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Informe o motivo de contingência!"), ui::MessageType::Warning, ui::mbOK, this);
        DBMMotivoContingencia->setFocus();
        return;
    }
    db::Query &periodo = *QVelquoraAPIContingencia;
    try {
        db::Transaction tx(db::Database::byAlias(QStringLiteral("Data_Base")).connection(), db::Transaction::Mode::JoinOrBegin);
        // Stores the appended period and then marks the line off-line, both inside the same
        // transaction.
        child_rows::gravaJa(periodo);
        fecharAoTerminar_ = true;
        atualizarModoLinha(1);
        tx.commit();
        periodo.commitUpdates();  // only now: a rollback leaves the period to be stored again
        femContingencia = true;
    } catch (...) {
        // After a failure the state stays on-line, so the next click tries going off-line again.
        femContingencia = false;
        throw;
    }
}

void TF_LinhaProducaoDetalheVelquoraAPIContingencia::ativarModoOnline()
{
    db::Query &periodo = *QVelquoraAPIContingencia;
    try {
        db::Transaction tx(db::Database::byAlias(QStringLiteral("Data_Base")).connection(), db::Transaction::Mode::JoinOrBegin);
        // Enters edit only if the period is not already in edit, which is how FormShow leaves it.
        if (!child_rows::editando(periodo))
            periodo.edit();
        periodo.field(QStringLiteral("DATA_FIM")).setAsDateTime(DataHoraServidor());
        periodo.field(QStringLiteral("USUARIO_ONLINE")).setAsString(UsuarioBanco());
        // The period is stored with its end time before the resends, so it sits in the same
        // transaction as the log rows they write.
        child_rows::gravaJa(periodo);

        // Walks the list loaded by FormShow. The bar counts every row whether its resend worked or
        // not, so with 5 rows it always ends at 5 of 5.
        db::Query &logs = *QLogsContingencia;
        logs.first();
        prsb_processamentol_logs->setRange(0, logs.recordCount());
        prsb_processamentol_logs->setValue(0);
        while (!logs.eof()) {
            try {
                velquoraapi->resolverIntegracao(logs.field(QStringLiteral("id_integracao_log")).asInteger());
            } catch (const std::exception &) {
                // A resend that failed shows only in the count of what is left pending.
            }
            prsb_processamentol_logs->setValue(prsb_processamentol_logs->value() + 1);
            logs.next();
        }

        // The reopened list decides the outcome: whatever it still holds counts as pending. For
        // example, 1 row gives "existe 1 log pendente" and 3 rows give "existem 3 logs pendentes",
        // and either one aborts the switch.
        abrirLogs();
        if (const int pendentes = logs.recordCount(); pendentes > 0) {
            throw Failure(pendentes == 1
                              ? QStringLiteral("Não foi possível ativar o modo Online, existe %1 log pendente").arg(pendentes)
                              : QStringLiteral("Não foi possível ativar o modo Online, existem %1 logs pendentes").arg(pendentes));
        }
        // The line goes back to mode 0 and the state flips before the commit; if anything throws,
        // the handler below sets femContingencia back to true.
        atualizarModoLinha(0);
        femContingencia = false;
        tx.commit();
        periodo.commitUpdates();
    } catch (...) {
        femContingencia = true;
        // The resends' log rows went with the rollback: the list shows what is pending now.
        try {
            abrirLogs();
        } catch (const std::exception &) {
            // the failure being passed on is the one to report
        }
        throw;
    }
    // Reached only after both commits; the window then closes once the message is dismissed and
    // the click handler ends.
    ui::MessageDlg(QStringLiteral("Operação Relizada com Sucesso!"), ui::MessageType::Information, ui::mbOK, this);
    fecharAoTerminar_ = true;
}

}  // namespace korva::integration
