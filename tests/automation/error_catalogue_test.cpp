/*
 * Checks that erro::codigoDaMensagem takes the four digits after a leading "ERROR_" as the
 * message's code, once surrounding spaces are trimmed. It returns 0 when the text has no such
 * prefix, when letters follow it, when the code sits later in the text, or when the text is empty.
 */
#include "automation/error_catalogue.h"

#include <gtest/gtest.h>

using namespace korva::automation;

TEST(ErrorCatalogueTest, TheCodeOfAMessageIsTheFourCharactersAfterERROR_)
{
    const struct {
        const char *mensagem;
        int codigo;
    } casos[] = {
        {"ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)", 5},
        {"ERROR_0002: Não leitura de peso na balança", 2},
        {"ERROR_9999: Erro geral-no such table", 9999},
        {"  ERROR_0019: Layout ...", 19},  // trimmed first
        {"Gerado Lote Entrada", 0},
        {"ERROR_ABCD: letras", 0},
        {"Falha: ERROR_0004 no meio", 0},  // the code is read at positions 7 to 10 of the text
        {"", 0},
    };
    // The message is streamed into each failure so a mismatch shows which case broke.
    for (const auto &c : casos)
        EXPECT_EQ(erro::codigoDaMensagem(QString::fromUtf8(c.mensagem)), c.codigo) << c.mensagem;
}
