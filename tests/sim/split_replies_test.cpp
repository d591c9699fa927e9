/*
 * Checks how splitReplies cuts received text into separate replies. Replies that arrive glued
 * together with no separator are split where the next status code begins. Line ends also separate
 * replies and are dropped, and text made only of a line end gives an empty list.
 */
#include "split_replies.h"

#include <gtest/gtest.h>

using korva::sim::splitReplies;

TEST(SplitRepliesTest, RepliesThatArriveTogetherAreToldApart)
{
    const struct {
        const char *received;
        QStringList replies;
    } cases[] = {
        {"200: Transação OK", {QStringLiteral("200: Transação OK")}},
        {"200: Transação OK400: ERROR_9992: Erro na impressão da etiqueta testeira",
         {QStringLiteral("200: Transação OK"), QStringLiteral("400: ERROR_9992: Erro na impressão da etiqueta testeira")}},
        {"400: ERROR_0019: Layout de etiqueta com diferença no tamanho de caracteres permitidos.: 000012345\r\n",
         {QStringLiteral("400: ERROR_0019: Layout de etiqueta com diferença no tamanho de caracteres permitidos.: 000012345")}},
        {"500: ERROR_9999: Erro geral-conversão: 12a\n200: Transação OK",
         {QStringLiteral("500: ERROR_9999: Erro geral-conversão: 12a"), QStringLiteral("200: Transação OK")}},
        {"\r\n", {}},
    };
    // The whole list must match, in order, so an extra empty entry for a trailing line end would
    // fail.
    for (const auto &c : cases)
        EXPECT_EQ(splitReplies(QString::fromUtf8(c.received)), c.replies) << c.received;
}
