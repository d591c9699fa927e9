/*
 * Answers the indicator rules with single database queries: the statement listing the indicators a
 * row may take, the start of the next range, and the overlap test of a range. Each query is built,
 * bound and opened inside its method, so nothing is kept between calls. sqlDisponiveis only
 * returns the text, and its caller binds :ID_LINHA_PRODUCAO and :ID_INDICADOR.
 */
#include "lines/processes/indicator_rules.h"

#include "platform/db/query.h"

namespace korva {

// The line's other indicators are left out. A NULL current indicator (a new row) must
// leave out all of them: "<> NULL" is never true, so it is tested on its own.
QStringList IndicatorRules::sqlDisponiveis()
{
    return {
        QStringLiteral("SELECT VI.ID_INDICADOR, VI.DESCRICAO_INDICADOR, VI.TIPO FROM KORVA_PCP.V_INDICADOR VI"),
        QStringLiteral(" WHERE VI.ID_INDICADOR NOT IN (SELECT LPI.ID_INDICADOR FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR LPI"),
        QStringLiteral("                                WHERE LPI.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("                                  AND (:ID_INDICADOR IS NULL OR LPI.ID_INDICADOR <> :ID_INDICADOR))"),
        QStringLiteral(" ORDER BY VI.ID_INDICADOR ASC"),
    };
}

double IndicatorRules::inicioProximaFaixa(const db::Value &idIndicadorLinha)
{
    db::Query q;
    q.sql() = QStringList{QStringLiteral("SELECT (MAX(LIMITE_FINAL) + 0.001) PROXIMA_FAIXA FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM LPII"),
                          QStringLiteral(" WHERE LPII.ID_LINHA_PRODUCAO_INDICADOR = :ID_LINHA_PRODUCAO_INDICADOR")};
    q.param(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).setValue(idIndicadorLinha);
    q.open();
    // MAX over no items still gives one row, holding NULL, so both the empty and the NULL case
    // fall back to 0; with items ending at 10 and 25.5 the result is 25.501.
    return q.isEmpty() || q.field(0).isNull() ? 0.0 : q.field(0).asFloat();
}

QString IndicatorRules::faixaSobreposta(const db::Value &idIndicadorLinha, const db::Value &idItem, const db::Value &inicial,
                                        const db::Value &final)
{
    const QString others = QStringLiteral(
        "FROM KORVA_PCP.LINHA_PRODUCAO_INDICADOR_ITEM LPII WHERE LPII.ID_LINHA_PRODUCAO_INDICADOR = :ID_LINHA_PRODUCAO_INDICADOR "
        "AND LPII.ID_LINHA_PRODUCAO_INDICADOR_IT <> :ID_LINHA_PRODUCAO_INDICADOR_IT AND ");
    db::Query q;
    // Each half lists one row per other item of the same indicator row, leaving out the item being
    // edited by its key; RETORNO 2 marks an item whose initial limit falls inside the new range, 1
    // an item whose final limit does.
    q.sql() = QStringList{
        QStringLiteral("SELECT RETORNO FROM ("),
        QStringLiteral("SELECT 2 RETORNO ") + others + QStringLiteral("LPII.LIMITE_INICIAL BETWEEN :LIMITE_INICIAL AND :LIMITE_FINAL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 1 RETORNO ") + others + QStringLiteral("LPII.LIMITE_FINAL BETWEEN :LIMITE_INICIAL AND :LIMITE_FINAL"),
        QStringLiteral(") ORDER BY RETORNO DESC"),  // the first set's rows first
    };
    q.param(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).setValue(idIndicadorLinha);
    q.param(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT")).setValue(idItem);
    q.param(QStringLiteral("LIMITE_INICIAL")).setValue(inicial);
    q.param(QStringLiteral("LIMITE_FINAL")).setValue(final);
    q.open();
    if (q.isEmpty())
        return {};
    // Only the first row counts, and the descending order puts any start inside the range first;
    // e.g. a new range 10 to 20 against an item 15 to 30 gives 2 and "Final", against an item 5 to
    // 12 gives 1 and "Inicial".
    return q.field(0).asInteger() == 1 ? QStringLiteral("Inicial") : QStringLiteral("Final");
}

}  // namespace korva
