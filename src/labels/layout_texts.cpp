/*
 * Formats layout ids and the operator message that lists the parameters of a data query that
 * returned no row.
 */
#include "labels/layout_texts.h"

#include "platform/core/format_settings.h"

namespace korva::labels {

QString layoutIdText(double idLayout)
{
    return formatFloat(idLayout);
}

QString unprintedLabelText(double idLayout, const std::vector<db::Param> &params)
{
    QString text = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + layoutIdText(idLayout)
        + QStringLiteral(") ! Parametros: ");
    for (const db::Param &p : params)
        text += p.name() + QStringLiteral(" = ") + p.value().toText() + u'\r';
    return text + QStringLiteral("Total parametros: ") + QString::number(params.size());
}

}  // namespace korva::labels
