/*
 * Registers a reading as a box on the automated production log, with the record string as read and
 * a fixed message, through the thread.
 */
#include "automation/processamento_caixa.h"

#include "automation/TThreadLeitura.h"
#include "devices/Rotinas.h"

namespace korva::automation {

QString RegistroLeitura::mensagem()
{
    return QStringLiteral("Leitura registrada");
}

bool RegistroLeitura::processarCaixa(TThreadLeitura &leitura)
{
    // The pre-label number of the record string (positions 10-19), when it is one.
    const double preEtiqueta = devices::TextoParaNumero(leitura.FRetorno.mid(9, 10), 0);
    TThreadLeitura::RegistroProducao r;
    // The pre-label's line wins when it is set. The pre-label id is filled only when the number is
    // above zero.
    r.id_linha_producao = db::Value(leitura.vLinhaProducao != 0 ? leitura.vLinhaProducao : leitura.linha.id_linha_producao);
    if (preEtiqueta > 0)
        r.id_pre_etiqueta = db::Value(preEtiqueta);
    r.string_plc = db::Value(leitura.FRetorno);
    r.mensagem_erro = db::Value(mensagem());
    leitura.gravarProducaoAutomatica(r);
    return true;
}

}  // namespace korva::automation
