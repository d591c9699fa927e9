#pragma once
// EstacaoJanela: the automated production window as its reading thread sees it. The
// thread never touches a widget: it reads what the window chose when the run started, and
// hands every screen change to the user-interface thread as a step queued on contexto().
// Every call below, except the plain values, is made on the user-interface thread.

#include "automation/estado_ciclo.h"
#include "automation/hand_off_fields.h"

#include <QObject>
#include <QString>

namespace korva::automation {

/// The current row of the window's line lookup (Q_Empresa) when the run started.
struct LinhaEscolhida {
    int id_linha_producao = 0;  // 0: "TODAS"
    int codigo_empresa = 0;
    QString descricao;
    QString FORNECEDOR_ESTEIRA_AUTOMAT;
    int imprime_etiqueta_erro = 0;
    int timeout_pesagem = 0;
    QString host_automatizacao;
    int port_automatizacao = 0;
};

class EstacaoJanela {
public:
    virtual ~EstacaoJanela() = default;

    /// The object the thread's queued steps run on (the window).
    virtual QObject *contexto() = 0;
    /// The hand-off fields under the window's lock (any thread).
    virtual HandOffFields &campos() = 0;
    virtual LinhaEscolhida linhaEscolhida() const = 0;
    virtual QString nomeEstacao() const = 0;
    /// The window's codControleConexao.
    virtual int codControleConexao() const = 0;
    /// The state of cbReiniciaThread.
    virtual bool reiniciaThreadMarcado() const = 0;
    /// The station's label printer (PORTA_IMPRESSORA_1 of its parameters).
    virtual QString portaImpressora() const = 0;
    /// The current row of the line's process list, when the line has one.
    virtual std::optional<ProcessoAtual> processoAtual() const = 0;

    /// The progress text (FEdit).
    virtual void mostrarProgresso(const QString &texto) = 0;
    /// Monitoragem: a line of the monitoring log.
    virtual void Monitoragem(const QString &texto) = 0;
    /// Empties the monitoring log (a new thread starts it afresh).
    virtual void limparMonitoragem() = 0;
    virtual void ExecutaBotaoAtualizar() = 0;
    virtual void ControlaExecucao(bool iniciar) = 0;
    /// The thread's termination handler.
    virtual void ExecutarDepoisThread() = 0;
};

}  // namespace korva::automation
