/*
 * Runs the production cycle for each reading on the reading thread and carries its outcomes back
 * through the thread. preparar copies the window's choices into estacao_. The first cycle
 * completes them and builds the CicloCaixa with a Saida that forwards logs, controller replies and
 * window steps to the thread. Before each cycle the shared reading fields go into the cycle's
 * state, and afterwards they come back together with vERRO.
 */
#include "automation/processamento_ciclo.h"

#include "automation/TThreadLeitura.h"

namespace korva::automation {

class ProcessamentoCiclo::Saida : public SaidaCiclo {
public:
    explicit Saida(TThreadLeitura &leitura) : leitura(leitura) {}

    void Log(const QString &texto) override { leitura.Log(texto); }
    void Sincronizar() override { leitura.executarSincronizar(); }
    void responderControlador(const QString &texto) override { leitura.responderControlador(texto); }
    void codigoSIF(const QString &sif) override
    {
        // Window fields change only inside campos().alterar, never directly from the reading
        // thread.
        leitura.janela().campos().alterar([&sif](HandOffFields::Campos &c) { c.codigoSIF = sif; });
    }
    void Aguardando() override { leitura.enfileirarAguardando(); }
    void ExecutaBotaoAtualizar() override { leitura.enfileirarAtualizacao(); }
    void erroThread(bool reiniciaThread) override
    {
        leitura.janela().campos().alterar([reiniciaThread](HandOffFields::Campos &c) {
            c.vErroThread = true;
            c.vReiniciaThread = reiniciaThread;
        });
    }

private:
    TThreadLeitura &leitura;
};

ProcessamentoCiclo::ProcessamentoCiclo() = default;
ProcessamentoCiclo::~ProcessamentoCiclo() = default;

void ProcessamentoCiclo::preparar(TThreadLeitura &leitura)
{
    EstacaoJanela &janela = leitura.janela();
    estacao_.vEsteira = leitura.vEsteira;
    estacao_.idLinhaJanela = leitura.linha.id_linha_producao;
    estacao_.empresaLinhaJanela = leitura.linha.codigo_empresa;
    estacao_.nomeEstacao = janela.nomeEstacao();
    estacao_.portaImpressora = janela.portaImpressora();
    estacao_.processo = janela.processoAtual();
}

CicloCaixa &ProcessamentoCiclo::ciclo(TThreadLeitura &leitura)
{
    if (!ciclo_) {
        // Made on the reading thread: what the window set when it started the run.
        estacao_.utiliza_rendimento = leitura.utiliza_rendimento;
        estacao_.idioma = leitura.idioma;
        estacao_.reiniciaThread = leitura.janela().reiniciaThreadMarcado();
        saida_ = std::make_unique<Saida>(leitura);
        ciclo_ = std::make_unique<CicloCaixa>(estacao_, *saida_);
    }
    // These fields are copied in on every cycle, not only at creation, so each cycle starts from
    // the thread's current values.
    EstadoCiclo &e = ciclo_->estado();
    e.vLinhaProducao = leitura.vLinhaProducao;
    e.vImprimiEtiquetaErro = leitura.vImprimiEtiquetaErro;
    e.FStringAnterior = leitura.FStringAnterior;
    return *ciclo_;
}

bool ProcessamentoCiclo::processar(TThreadLeitura &leitura)
{
    CicloCaixa &c = ciclo(leitura);
    const bool continua = c.processar(leitura.FRetorno, leitura.vERRO, leitura.parada());
    const EstadoCiclo &e = c.estado();
    leitura.vLinhaProducao = e.vLinhaProducao;
    leitura.vImprimiEtiquetaErro = e.vImprimiEtiquetaErro;
    leitura.FStringAnterior = e.FStringAnterior;
    leitura.vERRO = e.vERRO;
    return continua;
}

// Clears the last cycle's fields and hands over the record string before the exception path, so
// the error is built for this reading. The resulting vERRO goes back to the thread.
void ProcessamentoCiclo::falhar(TThreadLeitura &leitura, const QString &mensagem)
{
    CicloCaixa &c = ciclo(leitura);
    c.LimpaVariaveis();
    c.estado().FRetorno = leitura.FRetorno;
    c.caminhoExcecao(mensagem);
    leitura.vERRO = c.estado().vERRO;
}

}  // namespace korva::automation
