/*
 * Answers the production line process rules with queries bound to the line's key through
 * prepareForLine: the next sequence number, whether a process is already on the line, and whether
 * the line may be closed. It also gives the weighing code of a text and the closing message. Each
 * method opens its own queries and keeps no state.
 */
#include "lines/processes/process_rules.h"

#include "platform/db/query.h"

namespace korva {

namespace {

/// Sets the statement and binds the line's key.
void prepareForLine(db::Query &q, const QStringList &sql, const db::Value &idLinha)
{
    q.sql() = sql;
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
}

}  // namespace

int ProcessRules::proximaSequencia(const db::Value &idLinha)
{
    db::Query q;
    prepareForLine(q,
                {QStringLiteral("SELECT nvl(max(l.sequencia),0) + 1 proxima_sequencia FROM korva_pcp.linha_producao_processo l"),
                 QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao")},
                idLinha);
    q.open();
    // nvl around max gives one row even for a line without processes, so the first sequence is 1;
    // with sequences up to 4 the next is 5.
    return q.field(0).asInteger();
}

QString ProcessRules::codigoPesagem(const QString &texto)
{
    // Only the first five letters count, in any case: "Automática" gives "A", and anything else,
    // empty text included, gives "M".
    return texto.left(5).toUpper() == QLatin1String("AUTOM") ? QStringLiteral("A") : QStringLiteral("M");
}

bool ProcessRules::processoCadastrado(const db::Value &idLinha, const db::Value &idProcesso)
{
    db::Query q;
    prepareForLine(q,
                {QStringLiteral("SELECT 1 contador FROM korva_pcp.linha_producao_processo l"),
                 QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao AND l.id_processo = :id_processo")},
                idLinha);
    q.param(QStringLiteral("ID_PROCESSO")).setValue(idProcesso);
    q.open();
    return !q.isEmpty();
}

bool ProcessRules::permiteFechar(const db::Value &idLinha)
{
    // Exemption: the first manual-entry, automatic-exit process by sequence (a fixed
    // choice where several exist) is the line's last step.
    db::Query isencao;
    prepareForLine(isencao,
                {QStringLiteral("SELECT 1 entrada_manual_saida_auto,"),
                 QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM korva_pcp.linha_producao_processo p"),
                 QStringLiteral("                          WHERE p.id_linha_producao = l.id_linha_producao"),
                 QStringLiteral("                            AND p.sequencia > l.sequencia) THEN 1 ELSE 0 END possui_proxima_etapa"),
                 QStringLiteral("  FROM korva_pcp.linha_producao_processo l"),
                 QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao"),
                 QStringLiteral("   AND l.pesagem_entrada = 'M' AND l.pesagem_saida = 'A'"),
                 QStringLiteral(" ORDER BY l.sequencia, l.id_linha_producao_processo")},
                idLinha);
    isencao.open();
    // Only the first row by sequence is read: when that manual-entry, automatic-exit process has
    // no process with a higher sequence, the line may close without the check below.
    if (!isencao.isEmpty() && isencao.field(QStringLiteral("POSSUI_PROXIMA_ETAPA")).asInteger() == 0)
        return true;

    db::Query saida;
    prepareForLine(saida,
                {QStringLiteral("SELECT l.pesagem_saida, l.agrupar, l.sequencia FROM korva_pcp.linha_producao_processo l"),
                 QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao AND l.pesagem_saida = 'A'"),
                 QStringLiteral(" ORDER BY l.sequencia")},
                idLinha);
    saida.open();
    // A line with no automatic-exit process has nothing to check and may close.
    if (saida.isEmpty())
        return true;
    db::Query seguinte;
    prepareForLine(seguinte,
                {QStringLiteral("SELECT l.pesagem_entrada FROM korva_pcp.linha_producao_processo l"),
                 QStringLiteral(" WHERE l.id_linha_producao = :id_linha_producao AND l.agrupar = :agrupar"),
                 QStringLiteral("   AND l.sequencia > :sequencia"),
                 QStringLiteral(" ORDER BY l.sequencia")},
                idLinha);
    // Only the first automatic-exit process by sequence is checked; its group and sequence pick
    // the later processes of the same group.
    seguinte.param(QStringLiteral("AGRUPAR")).setValue(saida.field(QStringLiteral("AGRUPAR")).value());
    seguinte.param(QStringLiteral("SEQUENCIA")).setValue(saida.field(QStringLiteral("SEQUENCIA")).value());
    seguinte.open();
    // Closing is allowed only when the nearest later process of that group has automatic entry;
    // e.g. an automatic exit at sequence 2 in a group whose next process, at 3, has entry 'M'
    // gives false even if one at 5 has 'A'.
    return !seguinte.isEmpty() && seguinte.field(0).asString() == QLatin1String("A");
}

const QString &ProcessRules::mensagemFechamento()
{
    static const QString text = QStringLiteral(
        "Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter um processo seguinte "
        "agrupado, cuja a Pesagem de Entrada seja Automática.");
    return text;
}

}  // namespace korva
