#pragma once
// EtiquetaCaixa: the labels the reading thread hands to the labelling module. The box label
// of an accepted box (GeraEtiqueta) and the error label of a rejected one (ImpressaoErro):
// each fills a label job record from the box's fields, starts the label run and waits until
// it has ended before the thread reads the next box.

#include "automation/estado_ciclo.h"
#include "labels/U_GeraEtiquetaProducao.h"

#include <stop_token>

namespace korva::automation {

class OrdemProduto;

class EtiquetaCaixa {
public:
    EtiquetaCaixa(EstadoCiclo &estado, const EstacaoCiclo &estacao, OrdemProduto &ordem, SaidaCiclo &saida)
        : e(estado), estacao(estacao), ordem(ordem), saida(saida)
    {
    }

    /// The record of the box label.
    labels::TEtiqueta registroCaixa(int quantidade, const QString &numeroCaixa);
    /// Prints the box label and waits for it. Nothing happens for a box without product.
    /// Throws when the label could not be handed over or was not printed (the cycle then
    /// records ERROR_9992).
    void GeraEtiqueta(int quantidade, const QString &numeroCaixa, std::stop_token parada);

    /// The record of the error label: `texto` in the box-number field, language 14 for 0.
    labels::TEtiqueta registroErro(int quantidade, const QString &texto, double idioma);
    /// Prints the error label and waits for it; false when anything failed.
    bool ImpressaoErro(int quantidade, const QString &texto, double idioma, std::stop_token parada);

    /// The tare printed on the box label: the box tare without the trolley, the hook and the
    /// plastic inside, with the outer packaging of plastic boxes; every term and each
    /// running result to 3 decimals.
    static double taraEtiqueta(double p_tara, double carretilha, double gancheira, double agregado, double taraAgregada);

private:
    EstadoCiclo &e;
    const EstacaoCiclo &estacao;
    OrdemProduto &ordem;
    SaidaCiclo &saida;
};

/// Rounds half away from zero to `casas` decimals, as weights are rounded.
double arredonda(double valor, int casas);

}  // namespace korva::automation
