/*
 * Connects a FieldLookup to the export layouts of KORVA_VEN.LAYOUT_EXP. Its dialog lists the
 * active layouts, or only new-format ones when listed is NewOnly. A chosen id is stored into
 * keyColumn and the exit check is run. The exit check clears descriptionColumn for an empty key,
 * fills it for any active layout, and otherwise warns and throws Abort.
 */
#include "lines/layout_lookup.h"

#include "host/database_helpers.h"
#include "lines/field_lookup.h"
#include "platform/core/failure_handler.h"
#include "platform/ui/message_dialog.h"

namespace korva {

void wireLayoutLookup(FieldLookup *lookup, const QString &keyColumn, const QString &descriptionColumn, LayoutFormat listed)
{
    // The query text is fixed when wiring, and the builder returns that same text on every click.
    QString sql = QString::fromUtf8("SELECT L.ID_LAYOUT_EXP \"Código\" , L.DESCRICAO \"Descrição\" FROM KORVA_VEN.LAYOUT_EXP L "
                                    "WHERE L.ATIVO = 1");
    if (listed == LayoutFormat::NewOnly)
        sql += QStringLiteral(" AND L.NOVO_LAYOUT = 1");
    // Default search field 2, operator 3.
    lookup->setLookup([sql] { return sql; }, 2, 3, [lookup, keyColumn](const db::Value &value) {
        FieldLookup::store(*lookup->dataset(), keyColumn, value);
        lookup->check();
    });
    lookup->setExitCheck([lookup, keyColumn, descriptionColumn] {
        db::Query &line = *lookup->dataset();
        const db::Value key = line.field(keyColumn).value();
        if (FieldLookup::isEmptyKey(key)) {
            // {} is a Null value, so the description is cleared.
            FieldLookup::store(line, descriptionColumn, {});
            return;
        }
        // Typed by hand, any active layout will do: the format matters only for the list.
        const db::Value description = BuscaValor(QStringLiteral("KORVA_VEN.LAYOUT_EXP L"), QStringLiteral("DESCRICAO"),
                                                 QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("ATIVO = 1"), key);
        if (description.isNull()) {
            ui::MessageDlg(QString::fromUtf8("Etiqueta não Cadastrada no Sistema!"), ui::MessageType::Warning, ui::mbOK,
                           lookup->window());
            // Abort follows the warning and leaves the description column as it was.
            throw Abort();
        }
        FieldLookup::store(line, descriptionColumn, description);
    });
}

}  // namespace korva
