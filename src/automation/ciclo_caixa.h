#pragma once
// CicloCaixa: what the reading thread does with each box once its record string is read.
// It checks the box (product, pre-label, box already produced, line, weight, pieces, order
// and product, traceable pieces, lot and sampling), registers an accepted box (its
// lote_entrada row, its success row in producao_automatica and the order item's state, in
// one transaction that is committed before the label is printed), prints its label and
// answers the controller; a rejected box gets an error row, an error label when its line
// asks for one, and the error reply. An unexpected failure writes an ERROR_9999 row and
// ends the cycle.
//
//   CicloCaixa ciclo(estacao, saida);
//   while (!parada.stop_requested())
//       if (!ciclo.processar(LeRetorno(), erroDaLeitura, parada)) break;   // the thread ends
//
// It never touches a widget or a device: the reading thread reads the box and hands every
// outcome to the window through SaidaCiclo. Its statements run on the calling thread's own
// connection.

#include "automation/estado_ciclo.h"
#include "automation/etiqueta_caixa.h"
#include "automation/ordem_produto.h"
#include "automation/registro_producao_automatica.h"
#include "automation/separacao_lote.h"

#include <stop_token>

namespace korva::automation {

class CicloCaixa {
public:
    CicloCaixa(EstacaoCiclo estacao, SaidaCiclo &saida, std::uint32_t semente = std::random_device{}());

    /// One cycle for the record string read (empty: nothing read; `erroLeitura` then tells
    /// a reading error to record). False when an unexpected failure ended the cycle: the
    /// thread must end.
    bool processar(const QString &registro, const QString &erroLeitura = {}, std::stop_token parada = {});

    /// The checks and the registration of the box whose record string is estado().FRetorno
    /// (a reading thread that logs, answers and records errors itself calls this instead of
    /// processar): true when the box was registered, also when its label then failed and
    /// left ERROR_9992 (with its row) in vERRO; a rejection is left in vERRO. Throws on an
    /// unexpected failure, after the box's writes were rolled back.
    bool verificarERegistrar(std::stop_token parada);
    /// The error label of the rejected box, when its line prints them; `idProducaoAutomatica`
    /// is its error row's. False when none was printed.
    bool ImpressaoErro(int idProducaoAutomatica, std::stop_token parada);

    /// Clears the per-box fields.
    void LimpaVariaveis();
    /// The next box number of the box's line ("" when it cannot be made).
    QString GeraNumeroCaixa();

    EstadoCiclo &estado() { return e; }
    const EstacaoCiclo &estacao() const { return estacao_; }
    SeparacaoLote &separacao() { return lote; }

    /// The message of the success row of a registered box.
    static QString mensagemSucesso() { return QStringLiteral("Gerado Lote Entrada"); }

    /// An unexpected failure ended the cycle (also one of the reading before it): its log
    /// line, the "500: " reply, the window's error flags and the ERROR_9999 row.
    void caminhoExcecao(const QString &mensagem);

private:
    RegistroProducaoAutomatica linhaDeErro(const QString &mensagem, int idLinha) const;

    void verificar();
    void lerRegistro();
    void verificarPreEtiqueta();
    /// Opens the box's line row (Q_LinhaProducao) for that line.
    void abrirLinha(int idLinha);
    void verificarPeso();
    /// Traceable pieces: the box's pieces against what the raw material taken into
    /// production for its item can still give (ERROR_0017).
    void verificarPecasRastreaveis();
    void registrar();
    void caminhoErro(std::stop_token parada);
    bool respondeControlador() const;
    bool guardaAnterior() const;

    EstacaoCiclo estacao_;
    SaidaCiclo &saida;
    EstadoCiclo e;
    OrdemProduto ordem;
    SeparacaoLote lote;
    EtiquetaCaixa etiqueta;
};

}  // namespace korva::automation
