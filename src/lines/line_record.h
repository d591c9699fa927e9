#pragma once
// The production line record: the list query over KORVA_PCP.LINHA_PRODUCAO with its
// descriptive joins, the statements that write it, and the defaults of a new line. The
// list window owns the dataset; the detail window edits that same dataset.

#include "platform/db/query.h"

#include <QStringList>

namespace korva::line_record {

/// The stored columns, in table order (MODO_OPERACAO_INTEGRACAO included).
const QStringList &storedColumns();
/// The list query: every stored column and the display columns, wrapped in an outer
/// "select * from ( ... )" for the framework's filter and sort clauses; parameter :ativa.
QStringList listSql();
/// Update, insert and delete of the line (the integration mode is written by neither).
db::UpdateSql updateSql();
/// The defaults of a new line, the key from KORVA_PCP.SQ_LINHA_PRODUCAO included.
void setDefaults(db::Query &line);

}  // namespace korva::line_record
