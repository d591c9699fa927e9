/*
 * Reads the stored production line's company, production warehouse and that warehouse's name in
 * one query, and returns them together with the key.
 */
#include "lines/processes/line_context.h"

#include "platform/db/query.h"

namespace korva {

LinhaContexto LinhaContexto::daLinha(const db::Value &idLinha)
{
    LinhaContexto linha;
    linha.idLinha = idLinha;
    db::Query q;
    q.sql() = QStringList{
        QStringLiteral("SELECT L.CODIGO_EMPRESA, L.CODIGO_ALMOXARIFADO_PRODUCAO, A.NOME"),
        QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO L"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO_PRODUCAO"),
        QStringLiteral(" WHERE L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
    };
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
    q.open();
    // With no line of that key the three values stay default-constructed; the LEFT JOIN empties
    // only the warehouse name when the warehouse code has no match.
    if (!q.isEmpty()) {
        linha.codigoEmpresa = q.field(0).value();
        linha.almoxarifadoProducao = q.field(1).value();
        linha.nomeAlmoxarifadoProducao = q.field(2).value();
    }
    return linha;
}

}  // namespace korva
