#pragma once
// ProcessamentoCiclo: the station's processing of each reading: the production cycle
// (CicloCaixa) run on the reading thread, with the window's choices of the run
// (EstacaoCiclo) and its outcomes answered through the thread: log lines, replies to the
// controller, the queued window steps and the window's error flags. The reading fields the
// thread and the cycle both keep (the pre-label's line and whether it prints error labels,
// the last record string) are handed over before and after each cycle.

#include "automation/ciclo_caixa.h"
#include "automation/processamento_caixa.h"

#include <memory>
#include <optional>

namespace korva::automation {

class ProcessamentoCiclo : public ProcessamentoCaixa {
public:
    ProcessamentoCiclo();
    ~ProcessamentoCiclo() override;

    void preparar(TThreadLeitura &leitura) override;
    bool processar(TThreadLeitura &leitura) override;
    void falhar(TThreadLeitura &leitura, const QString &mensagem) override;

    /// The run's station as handed to the cycle (set by preparar, completed at the first
    /// cycle).
    const EstacaoCiclo &estacao() const { return estacao_; }

private:
    class Saida;
    CicloCaixa &ciclo(TThreadLeitura &leitura);

    EstacaoCiclo estacao_;
    std::unique_ptr<Saida> saida_;
    std::unique_ptr<CicloCaixa> ciclo_;
};

}  // namespace korva::automation
