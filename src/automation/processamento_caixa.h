#pragma once
// ProcessamentoCaixa: what the reading thread does with each reading, between reading it
// (LeRetorno) and waiting for the next one: the checks and the registration of a box, its
// label, the error row and label of a rejected box or of a reading error, the replies to
// the controller and the window's steps. The thread owns the devices and the reading; the
// production cycle (ProcessamentoCiclo) is the processing every station uses.

#include <QString>

namespace korva::automation {

class TThreadLeitura;

class ProcessamentoCaixa {
public:
    virtual ~ProcessamentoCaixa() = default;
    /// On the user-interface thread, when the thread is made: takes what the window chose.
    virtual void preparar(TThreadLeitura &leitura) = 0;
    /// One cycle on the reading thread for what LeRetorno left: the record string in
    /// leitura.FRetorno and a reading error in leitura.vERRO (either may be empty). False
    /// when an unexpected failure ended the cycle: the thread ends.
    virtual bool processar(TThreadLeitura &leitura) = 0;
    /// The reading itself failed unexpectedly (ERROR_9999); the thread ends.
    virtual void falhar(TThreadLeitura &leitura, const QString &mensagem) = 0;
};

}  // namespace korva::automation
