/*
 * Reads the number in characters 6 to 9 of a trimmed error message, or 0 when there is none.
 */
#include "automation/error_catalogue.h"

namespace korva::automation::erro {

int codigoDaMensagem(const QString &mensagem)
{
    const QString texto = mensagem.trimmed();
    if (!texto.contains(QLatin1String("ERROR")))
        return 0;
    bool ok = false;
    const int codigo = texto.mid(6, 4).toInt(&ok);
    return ok ? codigo : 0;
}

}  // namespace korva::automation::erro
