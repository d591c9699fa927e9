/*
 * Builds a production line's box number. It first looks up the line's factory code through a query
 * that swallows every failure. It then reads the company's numbering parameters, draws the next
 * box-number sequence value and writes it through the company's mask. When the company's print
 * flag is 1, it appends the factory code as three digits. Any failure after the factory-code
 * lookup is logged and leaves the number empty, while the factory code found earlier is still
 * returned.
 */
#include "labels/box_numbering.h"

#include "host/database_helpers.h"
#include "labels/number_mask.h"
#include "platform/core/failure_handler.h"
#include "platform/db/query.h"

#include <QDebug>

namespace korva::labels {

namespace {

QString factoryCode(const QString &databaseName, double line)
{
    // Any failure, from the connection to the query, gives an empty code instead of propagating,
    // so nextBoxNumber always gets either a code or empty text.
    try {
        db::Query q(databaseName);
        q.sql() = QStringList{QStringLiteral("select /*PRG #8214*/ lp.codigo_fabrica"),
                              QStringLiteral("  from korva_pcp.linha_producao lp"),
                              QStringLiteral(" where lp.id_linha_producao = :id_linha_producao")};
        q.param(QStringLiteral("id_linha_producao")).setAsFloat(line);
        q.open();
        // Only the first column of the first row is used; a line with no row gives empty text.
        return q.isEmpty() ? QString() : q.field(0).asString();
    } catch (...) {
        return {};  // the number is then made without it
    }
}

// The factory code as a number, as the three digits after the box number. Throws when the
// code is not an integer.
QString factorySuffix(const QString &code)
{
    bool ok = false;
    // Trimming keeps surrounding spaces from failing the conversion; an empty code, as from a
    // failed lookup, fails here and throws whenever the suffix is required.
    const qlonglong number = code.trimmed().toLongLong(&ok);
    if (!ok)
        throw Failure(QStringLiteral("'%1' is not a valid integer value").arg(code));
    // Mask "000" pads to at least three digits, so code 7 becomes "007"; a code of four or more
    // digits keeps them all, because render's first slot takes the extra digits.
    return formatWithMask(double(number), QStringLiteral("000"));
}

}  // namespace

BoxNumber nextBoxNumber(const QString &databaseName, double idLinhaProducao)
{
    BoxNumber result;
    // Fetched before the try so the factory code is returned even when numbering fails later.
    result.codigoFabrica = factoryCode(databaseName, idLinhaProducao);
    try {
        const db::Value company = BuscaValor(QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                             QStringLiteral("ID_LINHA_PRODUCAO"), {}, db::Value::real(idLinhaProducao));
        QString mask;
        int printsFactory = 0;
        {
            db::Query q(databaseName);
            q.sql() = QStringList{QStringLiteral("select /*PRG #8214*/ p.*, e.sif, p.imprime_empresa"),
                                  QStringLiteral("  from korva_pcp.parametro_numero_etiqueta p, korva_fis.empresa e"),
                                  QStringLiteral(" where p.codigo_empresa = e.codigo_empresa"),
                                  QStringLiteral("   and e.codigo_empresa = :codigo_empresa")};
            q.param(QStringLiteral("codigo_empresa")).setValue(company);
            q.open();
            // With no parameter row the mask stays empty and printsFactory stays 0, so the default
            // mask applies and no suffix is added.
            if (!q.isEmpty()) {
                mask = q.field(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
                printsFactory = q.field(QStringLiteral("IMPRIME_EMPRESA")).asInteger();
            }
        }
        const double sequence = ProximoSequencial(QStringLiteral("KORVA_PCP.SQ_NUMERO_CAIXA"));
        // For example, sequence 1234 with the default mask gives "00001234"; with print flag 1 and
        // factory code "7" the result is "00001234007".
        QString number = formatWithMask(sequence, mask.isEmpty() ? QStringLiteral("00000000") : mask);
        if (printsFactory == 1)
            number += factorySuffix(result.codigoFabrica);
        result.numero = number;
    } catch (...) {
        qWarning().noquote() << "Número de caixa não gerado para a linha" << idLinhaProducao << ":"
                             << failureMessage(std::current_exception());
    }
    return result;
}

}  // namespace korva::labels
