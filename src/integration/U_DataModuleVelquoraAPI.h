#pragma once
// U_DataModuleVelquoraAPI: the data module of the integration API client, the queries
// that read what is sent (slaughter schedule, carcass weighings, cattle receipt), the
// line settings that decide whether and how it is sent, the log rows to resend, and the
// call of the host's log procedure. Each client owns its own instance.

#include "platform/db/query.h"

#include <QObject>

namespace korva::integration {

class TDMVelquoraAPI : public QObject {
    Q_OBJECT
public:
    explicit TDMVelquoraAPI(const QString &databaseName = QStringLiteral("Data_Base"), QObject *parent = nullptr);

    // Cattle receipt of one purchase order (:ID_ORDEM_COMPRA_GADO).
    db::Query q_recebimento_gado;
    db::Query q_recebimento_gado_item;
    db::Query q_recebimento_curral;
    db::Query q_recebimento_balancao;
    db::Query q_recebimento_nota_produtor;
    db::Query q_recebimento_nota_produtor_item;
    db::Query Q_OrdemCompraGado;
    db::Query Q_recebimento_cnpj;
    // Slaughter schedule of a day (:data_abate).
    db::Query q_lote_abate;
    db::Query q_lote_abate_curral;
    // Carcass weighings of one slaughter lot (:id_lote_abate).
    db::Query q_carcaca_pesagem;
    db::Query q_carcaca_pesagem_lote;
    db::Query q_lote_abate_cnpj;
    // The line's integration settings and its open contingency period.
    db::Query Q_LinhaProducao;
    db::Query Q_LinhaProducaoOrdemCompra;
    db::Query Q_VelquoraApi_Contingencia;
    // One log row to resend (:id_integracao_log).
    db::Query q_log_integracao;
    // KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG with its nine parameters.
    db::Query Q_InsereLog;
};

}  // namespace korva::integration
