/*
 * Inserts the demo scales and their station parameters. It adds two scale models, then a
 * serial-configured parameter row for ESTAC01 with one serial and one networked item, then a
 * parameter row for ESTAC02 with one networked item, and last sets the reader's end string on
 * ESTAC01. The item rows refer to parameter and scale ids by literal number, so they depend on the
 * order of the statements.
 */
#include "hostdb/demo_devices.h"

namespace korva::hostdb {

// Scale texts of the demo scales: the stability character ('E' stable, 'O' moving), a
// blank, the weight in kg with three decimals, " kg"; for example "E 012.345 kg". Serial
// scales frame each text with STX ... CR; the network scale sends STX + 12 characters.
void fillDemoDevices(db::Connection &c)
{
    // The item rows name id_parametro_balanca 1 and 2 and id_balanca 1 and 2 literally, so they
    // expect the sequences to hand out 1 and 2 to the rows inserted above. A parameter row refers
    // to its scale by model name in the balanca column.
    const QStringList statements = {
        QStringLiteral("insert into korva_pcp.balanca (id_balanca, descricao, nome_modelo_balanca, rotina) "
                       "values (korva_pcp.sq_balanca.nextval, 'Indicador de pesagem serial', 'Indicador serial', 'G')"),
        QStringLiteral("insert into korva_pcp.balanca (id_balanca, descricao, nome_modelo_balanca, rotina) "
                       "values (korva_pcp.sq_balanca.nextval, 'Indicador de pesagem em rede', 'Indicador rede', 'G')"),

        QStringLiteral("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, "
                       "porta, bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, inicio_string, fim_string, "
                       "posicoes_estab, caracter_estab, caracter_zerada, posicoes_peso, tamanho_string, numero_decimais, "
                       "utiliza_estabilizacao_balanca, quantidade_verificacao_peso, sleep, "
                       "porta_leitor, tipo_leitor, bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, "
                       "paridade_leitor, controle_fluxo_leitor, porta_impressora_1, terminal_sem_porta_serial) "
                       "values (korva_pcp.sq_parametro_balanca.nextval, 1, 'ESTAC01', 'Indicador serial', "
                       "'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum', 2, 13, 1, 'E', 'Z', 3, 7, 3, 1, 3, 0, "
                       "'COM2', 'Serial', 9600, 8, 1, 'Nenhum', 'Nenhum', '127.0.0.1:9100', 0)"),
        QStringLiteral("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
                       "id_balanca, descricao, padrao, comunicacao, porta, detectar_porta_serial) "
                       "values (korva_pcp.sq_parametro_balanca_item.nextval, 1, 1, 'Balança da linha', 1, 'S', 'COM1', 0)"),
        QStringLiteral("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
                       "id_balanca, descricao, padrao, comunicacao, ip, ip_porta, tamanho_buffer, porta) "
                       "values (korva_pcp.sq_parametro_balanca_item.nextval, 1, 2, 'Balança de conferência', 0, 'I', "
                       "'127.0.0.1', 4001, 12, '')"),

        QStringLiteral("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, "
                       "inicio_string, fim_string, posicoes_estab, caracter_estab, caracter_zerada, posicoes_peso, "
                       "tamanho_string, numero_decimais, utiliza_estabilizacao_balanca, quantidade_verificacao_peso, sleep, "
                       "porta_impressora_1, terminal_sem_porta_serial) "
                       "values (korva_pcp.sq_parametro_balanca.nextval, 1, 'ESTAC02', 'Indicador rede', "
                       "2, 13, 1, 'E', 'Z', 3, 7, 3, 1, 3, 0, '127.0.0.1:9101', 0)"),
        QStringLiteral("insert into korva_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
                       "id_balanca, descricao, padrao, comunicacao, ip, ip_porta, tamanho_buffer) "
                       "values (korva_pcp.sq_parametro_balanca_item.nextval, 2, 2, 'Balança da linha', 1, 'I', "
                       "'127.0.0.1', 4002, 12)"),
    };
    // The statements run one by one in list order, since each item row's literal ids point at the
    // rows inserted before it.
    for (const QString &sql : statements)
        c.execute(sql);

    // The reader ends each pre-label text with a carriage return.
    const db::Value cr(QStringLiteral("\r"));
    // The carriage return is passed as a bind rather than written into the SQL text. The lookup
    // returns the value for the name CR and a null pointer for any other name, and cr must outlive
    // the call because a pointer to it is returned.
    c.execute(QStringLiteral("update korva_pcp.parametro_balanca set string_fim_leitor = :cr where estacao = 'ESTAC01'"),
              [&cr](const QString &name) { return name == QLatin1String("CR") ? &cr : nullptr; });
}

}  // namespace korva::hostdb
