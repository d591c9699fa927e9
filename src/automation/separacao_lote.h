#pragma once
// SeparacaoLote: the lot separation and sampling step of a box (the last check before it is
// registered). For destinations that group boxes into separation lots of limited weight it
// chooses the box's lot (continuing the current one or closing it and opening the next),
// keeps an order from producing while another order of the destination is unfinished,
// marks sample boxes (first, last, when the order completes, and positions drawn when the
// lot opened) and writes the box's weights into its pre-label. A sample box is rejected
// with ERROR_0020 so that it leaves the line; the lot and pre-label rows stay written.

#include "automation/estado_ciclo.h"

#include <random>
#include <vector>

namespace korva::automation {

class SeparacaoLote {
public:
    /// The generator is seeded once, when the reading thread starts.
    explicit SeparacaoLote(std::uint32_t semente = std::random_device{}()) : aleatorio_(semente) {}

    /// Runs the step for the box (Peso_Gravar is its net weight). Rejections go to vERRO.
    void executar(EstadoCiclo &e);

    /// The sample positions of a lot that expects `caixas` boxes, `amostras` of them drawn,
    /// after `primeira` (1 when the first box is a sample anyway): each drawn from its own
    /// window of `caixas / amostras` positions, at least two after the previous one. Throws
    /// when `amostras` is 0.
    static std::vector<int> sortearPosicoes(int caixas, int amostras, int primeira, std::mt19937 &aleatorio);

    /// The positions drawn when this thread last opened a lot (empty when it opened none).
    const std::vector<int> &posicoes() const { return posicoes_; }
    int sequencia() const { return sequencia_; }
    bool ultimaCaixa() const { return ultimaCaixa_; }

private:
    std::mt19937 aleatorio_;
    std::vector<int> posicoes_;
    int sequencia_ = 0;
    bool ultimaCaixa_ = false;
};

}  // namespace korva::automation
