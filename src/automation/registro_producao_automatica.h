#pragma once
// RegistroProducaoAutomatica: one row of the automated production log
// (korva_pcp.producao_automatica), the outcome of a reading: a registered box, a rejected
// one, a failure of the station's set-up or of its cycle. Null values stay null.

#include "platform/db/value.h"

namespace korva::automation {

struct RegistroProducaoAutomatica {
    db::Value id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao, string_plc, mensagem_erro,
        id_tabela_pcp;
};

/// Inserts the row with a new id from the log's sequence, on the calling thread's
/// connection; returns the id.
int gravarProducaoAutomatica(const RegistroProducaoAutomatica &registro);

}  // namespace korva::automation
