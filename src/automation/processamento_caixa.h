#pragma once
// ProcessamentoCaixa: what the reading thread does with the record string of each box it
// read, between reading it and answering the controller: the checks and the registration
// of an accepted box, and the error label of a rejected one. The thread owns the cycle
// around it (reading, the error row, replies, screen steps) and the devices; a processing
// step plugs in without changing either.
//
// RegistroLeitura, the step in use until the checks arrive, records what was read: one
// producao_automatica row with the record string.

#include <QString>

namespace korva::automation {

class TThreadLeitura;

class ProcessamentoCaixa {
public:
    virtual ~ProcessamentoCaixa() = default;
    /// Checks and registers the box whose record string is leitura.FRetorno, on the
    /// reading thread. A rejection leaves its error text in leitura.vERRO. True when the
    /// box was registered: the controller is then told so, also when a later step (its
    /// label) failed and left an error in vERRO. Failures raised here end the thread with
    /// ERROR_9999.
    virtual bool processarCaixa(TThreadLeitura &leitura) = 0;
    /// The error label of a rejected box whose line asks for one; the id is the error row's.
    /// Best-effort: it fails silently.
    virtual void ImpressaoErro(TThreadLeitura &leitura, const QString &idProducaoAutomatica)
    {
        (void)leitura;
        (void)idProducaoAutomatica;
    }
};

class RegistroLeitura : public ProcessamentoCaixa {
public:
    /// The message of the row that records a reading.
    static QString mensagem();
    bool processarCaixa(TThreadLeitura &leitura) override;
};

}  // namespace korva::automation
