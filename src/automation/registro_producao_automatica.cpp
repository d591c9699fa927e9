/*
 * Writes one automated production row by fetching a new id from the log's sequence and then
 * inserting the row with it. Each value is bound as given, so nulls stay null.
 */
#include "automation/registro_producao_automatica.h"

#include "automation/cycle_queries.h"
#include "platform/db/query.h"

namespace korva::automation {

int gravarProducaoAutomatica(const RegistroProducaoAutomatica &r)
{
    db::Query id;
    id.sql() = ciclo_sql::ProximoIdProducaoAutomatica();
    id.open();
    // The id is read before the insert so the same id is both bound and returned.
    const int novo = id.field(0).asInteger();

    db::Query insere;
    insere.sql() = ciclo_sql::Q_InsereProducao_Automatica();
    insere.param(QStringLiteral("id_producao_automatica")).setAsInteger(novo);
    insere.param(QStringLiteral("id_linha_producao")).setValue(r.id_linha_producao);
    insere.param(QStringLiteral("id_pre_etiqueta")).setValue(r.id_pre_etiqueta);
    insere.param(QStringLiteral("id_lote_entrada")).setValue(r.id_lote_entrada);
    insere.param(QStringLiteral("data_producao")).setValue(r.data_producao);
    insere.param(QStringLiteral("string_plc")).setValue(r.string_plc);
    insere.param(QStringLiteral("mensagem_erro")).setValue(r.mensagem_erro);
    insere.param(QStringLiteral("id_tabela_pcp")).setValue(r.id_tabela_pcp);
    insere.execSql();
    return novo;
}

}  // namespace korva::automation
