/*
 * Tests the schema that a newly created host database holds, with no demo data in it. One database
 * is created for the whole suite and shared through static members. Each test resets HostSession
 * on entry and exit, and a test that writes calls begin() first, so TearDown rolls its rows back
 * and the next test finds the schema empty again. The checks cover tables, views, columns and
 * sequences the subsystems name, what the views return, column defaults, and what deleting a
 * production line removes or refuses.
 */
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "platform/db/error.h"
#include "../support/temp_database.h"

#include <gtest/gtest.h>

using namespace korva;
using korva::hostdb::HostSession;
using korva::test::TempDatabase;

namespace {

// One new host database for the whole suite; tests that write roll their rows back.
class HostSchemaTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. release() hands the connection to the raw static
    // pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite()
    {
        file = new TempDatabase;
        connection = hostdb::createHostDatabase(file->path()).release();
    }
    static void TearDownTestSuite()
    {
        // The connection is deleted before the file, so the file outlives every use of the
        // database.
        delete connection;
        delete file;
    }
    void SetUp() override { HostSession::reset(); }
    // Rolls back only when begin() ran. Tests that only read open no transaction.
    void TearDown() override
    {
        if (inTransaction)
            connection->rollback();
        HostSession::reset();
    }

    // Must be called before a test's first write. Without it, the rows stay in the shared database
    // and later tests see them.
    void begin()
    {
        connection->startTransaction();
        inTransaction = true;
    }
    // exec and select run straight on the shared connection, so inside begin() they see the
    // transaction's uncommitted rows.
    static void exec(const char *sql) { connection->execute(QString::fromUtf8(sql)); }
    static db::ResultSet select(const QString &sql) { return connection->select(sql); }
    // Returns the first column of the first row as an integer. Besides counts, it is used to read
    // a single column value.
    static qint64 count(const char *sql) { return select(QString::fromUtf8(sql)).rows.at(0).at(0).toInt64(); }

    static TempDatabase *file;
    static db::Connection *connection;
    // Belongs to each test object, since every test gets a new fixture instance, so one test's
    // flag never reaches the next.
    bool inTransaction = false;
};

TempDatabase *HostSchemaTest::file = nullptr;
db::Connection *HostSchemaTest::connection = nullptr;

}  // namespace

// Every table and view the line registry, the automated production station and the
// labelling read or write, with columns their statements name.
TEST_F(HostSchemaTest, HoldsTheObjectsTheSubsystemsUse)
{
    const struct {
        const char *object;
        const char *columns;
    } objects[] = {
        {"korva.config_korva", "utiliza_rendimento, utiliza_ctb_custo"},
        {"korva.usuario_empresa", "usuario, codigo_empresa"},
        {"korva.empresas_permitidas", "codigo_empresa"},
        {"all_users", "username"},
        {"korva_fis.empresa", "codigo_empresa, razao_social, cgc, sif"},
        {"korva_fis.filial", "codigo_empresa, codigo_empresa_filial"},
        {"korva_fis.conta_contabil", "codigo_conta_contabil, conta, descricao, codigo_empresa, visivel_financeiro, ativa"},
        {"korva_fis.historico", "id_historico, codigo_historico, descricao"},
        {"korva_rh.funcionario", "codigo_funcionario, username"},
        {"korva_rh.funcionario_empresa", "codigo_funcionario, codigo_empresa"},
        {"korva_ger.objeto_custo", "codigo_objeto_custo, descricao, ativo"},
        {"korva_mat.almoxarifado", "codigo_almoxarifado, nome, codigo_empresa, ativo"},
        {"korva_mat.v_almoxarifado", "codigo_almoxarifado, nome, codigo_empresa"},
        {"korva_mat.endereco_almoxarifado", "id_endereco_almoxarifado, codigo_almoxarifado, descricao"},
        {"korva_mat.tipo_movimentacao",
         "codigo_tipo_movimentacao, descricao, especie_relacionada, operacao, classificacao, codigo_especie"},
        {"korva_mat.familia", "codigo_familia, nome"},
        {"korva_mat.grupo", "codigo_familia, codigo_grupo, nome, ativo"},
        {"korva_mat.material", "codigo_material, codigo_almoxarifado, id_layout_exp"},
        {"korva_mat.integracao_api", "id_integracao_api, nome, url, usuario, senha"},
        {"korva_mat.integracao_recurso", "id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure"},
        {"korva_mat.integracao_log",
         "id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, chave_caracter, situacao, "
         "json_envio, json_retorno, mensagem_retorno, resolve_integracao, id_resolve_integracao, "
         "id_velquoraapi_contingencia"},
        {"korva_pec.destino_abate",
         "id_destino_abate, sigla, utiliza_separacao_lote, qtde_maxima_kg_lote, formatacao_lote, tempo_parada_lote, "
         "coleta_primeira_caixa_lote, coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote, coleta_ultima_caixa_lote, "
         "utiliza_coleta_lote, id_familia, controle_lote_por_op, utiliza_controle_peca, mercado_interno, tipo_destino"},
        {"korva_pec.ordem_compra_gado", "id_ordem_compra_gado, codigo_empresa, id_linha_producao, id_ordem_compra_integracao"},
        {"korva_pec.recebimento_gado", "id_recebimento_gado, id_ordem_compra_gado, id_pesagem_gado, uf_placa, data_fechamento"},
        {"korva_pec.item_recebimento_gado", "id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade, id_raca"},
        {"korva_pec.pesagem_gado", "id_pesagem_gado"},
        {"korva_pec.nota_fiscal_produtor", "id_nota_fiscal_produtor, id_ordem_compra_gado"},
        {"korva_pec.item_nota_fiscal_produtor", "id_item_nota_fiscal_produtor, id_nota_fiscal_produtor"},
        {"korva_pec.lote_abate",
         "id_lote_abate, data, sequencia, numero_lote, id_ordem_compra_gado, qtde_graxa_vaca, data_encerramento, "
         "usuario_encerramento"},
        {"korva_pec.lote_abate_curral", "id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, quantidade_emergencia"},
        {"korva_pec.carcaca_pesagem", "id_carcaca_pesagem, id_lote_abate, carcaca1, peso2, tara, nome_terminal"},
        {"korva_ven.layout_exp",
         "id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout, layout_etiqueta, "
         "layout_etiqueta_300dpi, layout_etiqueta_600dpi"},
        {"korva_ven.layout_exp_registro", "id_layout_exp_registro, id_layout_exp, ordem, fixo"},
        {"korva_ven.layout_exp_campo",
         "id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio"},
        {"korva_ven.linha", "codigo_linha, origem"},
        {"korva_ven.embalagem", "id_embalagem, peso_embalagem, utiliza_embalagem_plastica, peso_embalagem_plastica"},
        {"korva_ven.produto",
         "sequencial_produto, codigo_produto, descricao, codigo_unidade_medida, tipo_unidade_medida, permite_peso_padrao, "
         "tipo_peso_padrao, peso_liquido, peso_bruto, tipo_classificacao, utiliza_gancheira, tara_gancheira, "
         "tara_carretilha, variacao_peso_padrao_minimo, variacao_peso_padrao_maximo, dias_validade, "
         "calcula_validade_sobre, tara_producao, dias_congelamento, qtde_pecas_cabeca, codigo_grupo_produto, "
         "codigo_familia_composicao"},
        {"korva_ven.ordem_venda", "id_ordem_venda, id_destino_abate"},
        {"korva_pcp.parametro_balanca", "id_parametro_balanca, estacao, nome_alias, resolucao_impressora_zebra, porta_impressora_1"},
        {"korva_pcp.processo", "id_processo, descricao"},
        {"korva_pcp.turno_producao", "id_turno_producao"},
        {"korva_pcp.parametro_lote", "id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao"},
        {"korva_pcp.procedencia", "id_procedencia, descricao"},
        {"korva_pcp.linha_producao",
         "id_linha_producao, codigo_empresa, tipo_processo, ativa, codigo_fabrica, dias_producao, reabertura_producao, "
         "dias_futuro_data_etiqueta, editar_modificar_tara, tp_mov_entrada_retorno_des, inicio_producao_conjunta, "
         "local_recebimento_animais, lote_abate_etiqueta_op_destino, conta_credito_custos_indiretos, "
         "id_historico_produto_elabora, permite_fechar_op_elaboracao, utiliza_integ_api_velquora, "
         "modo_operacao_integracao, fornecedor_esteira_automat, port_automatizacao, timeout_pesagem, "
         "id_layout_pre_etq_erro, pre_etiqueta_idalfanumerico, codigo_almoxarifado_mp"},
        {"korva_pcp.usuario_linha_producao",
         "id_usuario_linha_producao, id_linha_producao, usuario, tipo_usuario, turno1, turno4"},
        {"korva_pcp.linha_producao_processo",
         "id_linha_producao_processo, id_linha_producao, id_processo, sequencia, pesagem_entrada, pesagem_saida, agrupar, "
         "imprimir_etiqueta, codigo_almoxarifado, gerar_resultado_custo"},
        {"korva_pcp.linha_producao_proc_terminal",
         "id_linha_producao_proc_term, id_linha_producao_processo, tipo, id_parametro_balanca"},
        {"korva_pcp.linha_proc_terminal_produto",
         "id_linha_proc_terminal_produto, sequencial_produto, id_linha_producao_proc_term"},
        {"korva_pcp.linha_producao_contabil",
         "id_linha_producao_contabil, id_linha_producao, codigo_familia, codigo_grupo, codigo_conta_debito"},
        {"korva_pcp.v_indicador", "id_indicador, descricao_indicador, descricao_tipo, tipo"},
        {"korva_pcp.linha_producao_indicador", "id_linha_producao_indicador, id_indicador, id_linha_producao"},
        {"korva_pcp.linha_producao_indicador_item",
         "id_linha_producao_indicador_it, id_linha_producao_indicador, descricao_segmento, limite_inicial, limite_final, cor"},
        {"korva_pcp.velquoraapi_contingencia",
         "id_velquoraapi_contingencia, id_linha_producao, data_inicio, motivo, usuario_contingencia, data_fim, usuario_online"},
        {"korva_pcp.parametros",
         "codigo_empresa, id_tabela_pcp, producao, reprocessamento, reclassificacao, hora_inicio_dia, "
         "informar_layout_reprocesso, tara_carretilha, tara_gancheira, habilitado_ue, utiliza_controle_producao"},
        {"korva_pcp.parametro_numero_etiqueta", "codigo_empresa, formato_numero_caixa, imprime_empresa"},
        {"korva_pcp.tabela_pcp", "id_tabela_pcp, id_linha_producao, data_programacao, situacao, prioridade, producao_conjunta"},
        {"korva_pcp.historico_horas_tabela_pcp", "id_tabela_pcp, situacao"},
        {"korva_pcp.item_tabela_pcp",
         "id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, quantidade_produzida, quantidade_produzir, "
         "tolerancia, id_processo, prioridade_producao, qtd_minima_pecas, qtd_maxima_pecas, limite_minimo_peso, "
         "tara_ordem_producao, data_etiqueta, id_layout_exp_reprocesso, exige_etiqueta_interna"},
        {"korva_pcp.entrada_materia_prima", "id_entrada_materia_prima, id_item_tabela_pcp, quantidade_cabecas, data_entrada"},
        {"korva_pcp.pre_etiqueta",
         "id_pre_etiqueta, id_alfa, id_linha_producao, amostra, data_coleta_amostra, peso_liquido, tara, pecas, "
         "id_lote_separacao, data_criacao, sequencia_etiqueta, amostra_automatica, user_separacao_amostra, "
         "data_separacao_amostra, ultima_etiqueta_lote, id_tabela_pcp"},
        {"korva_pcp.lote_separacao",
         "id_lote_separacao, codigo_empresa, data_lote, sequencial_produto, sequencia_lote, peso_limite_lote, "
         "peso_produzido, total_amostras, situacao"},
        {"korva_pcp.lote_entrada",
         "id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento, "
         "data_validade, quantidade, tipo_embalagem, tara_total, estorno, segunda_via, reprocessamento, reimpressao, "
         "producao, liberado, codigo_almoxarifado, tara_embalagem, tara_caixa, data_etiqueta, usuario_criacao, "
         "id_idioma, data_impressa, sexo, origem, nome_terminal, id_tabela_pcp, id_item_tabela_pcp, "
         "id_parametro_lote, id_linha_producao, codigo_sif, utiliza_processo_producao, peso_recipiente, qtde_vara, "
         "tara_total_vara, id_ordem_venda, data_abate, peso_padrao_real, id_processo, id_lote_anterior"},
        {"korva_pcp.producao_automatica",
         "id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao, data_criacao, "
         "usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, origem_automatica"},
    };
    for (const auto &o : objects) {
        // where 1 = 0 returns no rows, but the statement still fails if the object or any listed
        // column is missing. This checks the names only, not data or types.
        const QString sql = QStringLiteral("select %1 from %2 where 1 = 0").arg(QString::fromUtf8(o.columns), QString::fromUtf8(o.object));
        // The object name is streamed into the failure to show which one is missing.
        EXPECT_NO_THROW(select(sql)) << o.object;
    }

    const char *sequences[] = {
        "korva_pcp.sq_linha_producao",           "korva_pcp.sq_usuario_linha_producao",
        "korva_pcp.sq_linha_producao_processo",  "korva_pcp.sq_linha_producao_proc_term",
        "korva_pcp.sq_linha_proc_terminal_produto", "korva_pcp.sq_linha_producao_contabil",
        "korva_pcp.sq_linha_producao_indicador", "korva_pcp.sq_linha_producao_indicador_it",
        "korva_pcp.sq_velquoraapi_contingencia", "korva_pcp.sq_producao_automatica",
        "korva_pcp.sq_lote_entrada",             "korva_pcp.sq_numero_caixa",
        "korva_pcp.sq_lote_separacao",           "korva_pcp.sq_pre_etiqueta",
        "korva_pcp.sq_entrada_materia_prima",    "korva_mat.sq_integracao_log",
    };
    for (const char *sequence : sequences) {
        const QString sql = QStringLiteral("select %1.nextval from dual").arg(QString::fromUtf8(sequence));
        // nextval fails for a missing sequence. These calls run outside any transaction and
        // advance each sequence by one.
        EXPECT_NO_THROW(select(sql)) << sequence;
    }
}

TEST_F(HostSchemaTest, ViewsShowTheRowsOfTheirBaseTables)
{
    // Everything below is rolled back in TearDown.
    begin();
    // Company 1 is needed by the warehouse view's join and by usuario_empresa further down.
    exec("insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorífico')");
    exec("insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (10, 1, 'Câmara 1', 1)");
    exec("insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values (11, 1, 'Desativado', 0)");
    // The view pairs each warehouse with its company's name. Warehouse 11 is inactive and must not
    // appear.
    auto warehouses = select(QStringLiteral("select codigo_almoxarifado, nome, razao_social from korva_mat.v_almoxarifado"));
    ASSERT_EQ(warehouses.rows.size(), 1u);  // inactive warehouses cannot be chosen
    EXPECT_EQ(warehouses.rows[0][0].toInt64(), 10);
    EXPECT_EQ(warehouses.rows[0][2].toText(), QStringLiteral("Frigorífico"));

    exec("insert into korva_pcp.indicador (id_indicador, descricao, tipo) values (1, 'Rendimento', 1)");
    exec("insert into korva_pcp.indicador (id_indicador, descricao, tipo) values (2, 'Peso da caixa', 2)");
    // Indicator 3 sets ativo to 0. Indicators 1 and 2 leave the column out and must still appear
    // in the view.
    exec("insert into korva_pcp.indicador (id_indicador, descricao, tipo, ativo) values (3, 'Antigo', 2, 0)");
    auto indicators = select(QStringLiteral(
        "select id_indicador, descricao_indicador, tipo, descricao_tipo from korva_pcp.v_indicador order by id_indicador"));
    ASSERT_EQ(indicators.rows.size(), 2u);
    EXPECT_EQ(indicators.rows[0][1].toText(), QStringLiteral("Rendimento"));
    // descricao_tipo is derived from tipo: 1 gives Segmento and 2 gives Faixa Peso.
    EXPECT_EQ(indicators.rows[0][3].toText(), QStringLiteral("Segmento"));
    EXPECT_EQ(indicators.rows[1][3].toText(), QStringLiteral("Faixa Peso"));

    // The companies follow the session's user.
    exec("insert into korva.usuario (usuario, nome) values ('OPERADOR', 'Operador')");
    exec("insert into korva.usuario (usuario, nome) values ('KORVA', 'Administrador')");
    exec("insert into korva.usuario_empresa (usuario, codigo_empresa) values ('OPERADOR', 1)");
    // The user is set in lower case, yet the view still finds OPERADOR's company 1, so exactly one
    // company is counted.
    HostSession::setUser(QStringLiteral("operador"));
    EXPECT_EQ(count("select count(*) from korva_fis.empresa e where e.codigo_empresa in "
                    "(select p.codigo_empresa from korva.empresas_permitidas p)"),
              1);
    // KORVA has no usuario_empresa rows, so the view lists no companies for that user.
    HostSession::setUser(QStringLiteral("korva"));
    EXPECT_EQ(count("select count(*) from korva.empresas_permitidas"), 0);
    // Both users inserted into korva.usuario show up in all_users.
    EXPECT_EQ(count("select count(*) from all_users where username in ('OPERADOR', 'KORVA')"), 2);
}

// Columns the insert statements leave out take the values the subsystems rely on, and a
// line takes its own settings along when it is deleted, never its production history.
TEST_F(HostSchemaTest, DefaultsAndWhatALineOwns)
{
    begin();
    exec("insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorífico')");
    // The insert leaves modo_operacao_integracao out, and the check below expects its default to
    // be 0.
    exec("insert into korva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, codigo_fabrica) "
         "values (7, 1, 'Desossa', '7')");
    // The line's insert leaves the integration mode out: a new line is on-line.
    EXPECT_EQ(count("select modo_operacao_integracao from korva_pcp.linha_producao where id_linha_producao = 7"), 0);
    // The station's log insert leaves its origin out: the station's grid shows rows of origin 1.
    exec("insert into korva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, data_criacao, mensagem_erro) "
         "values (1, 0, sysdate, 'ERROR_9994')");
    EXPECT_EQ(count("select origem_automatica from korva_pcp.producao_automatica where id_producao_automatica = 1"), 1);

    exec("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) values (1, 1, 'EST01')");
    exec("insert into korva_pcp.processo (id_processo, descricao) values (1, 'Desossa')");
    exec("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario) "
         "values (1, 7, 'OPERADOR')");
    exec("insert into korva_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao, id_processo, "
         "sequencia) values (1, 7, 1, 1)");
    exec("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, id_linha_producao_processo, "
         "tipo, id_parametro_balanca) values (1, 1, 'E', 1)");
    exec("insert into korva_pcp.indicador (id_indicador, descricao, tipo) values (1, 'Peso', 2)");
    exec("insert into korva_pcp.linha_producao_indicador (id_linha_producao_indicador, id_indicador, id_linha_producao) "
         "values (1, 1, 7)");
    exec("insert into korva_pcp.linha_producao_indicador_item (id_linha_producao_indicador_it, "
         "id_linha_producao_indicador, limite_inicial, limite_final, cor) values (1, 1, 0, 10, 255)");
    // An indicator is on a line once.
    EXPECT_THROW(exec("insert into korva_pcp.linha_producao_indicador (id_linha_producao_indicador, id_indicador, "
                      "id_linha_producao) values (2, 1, 7)"),
                 db::Error);

    exec("insert into korva_pcp.velquoraapi_contingencia (id_velquoraapi_contingencia, id_linha_producao, data_inicio, "
         "motivo) values (1, 7, sysdate, 'Queda do link')");
    EXPECT_THROW(exec("delete korva_pcp.linha_producao where id_linha_producao = 7"), db::Error);
    exec("delete korva_pcp.velquoraapi_contingencia");
    // With the contingency gone the delete succeeds. It takes the line's users, its terminals
    // (through its process) and its indicator items (through its indicator) with it, as the zero
    // sum shows.
    exec("delete korva_pcp.linha_producao where id_linha_producao = 7");
    EXPECT_EQ(count("select (select count(*) from korva_pcp.usuario_linha_producao) + "
                    "(select count(*) from korva_pcp.linha_producao_proc_terminal) + "
                    "(select count(*) from korva_pcp.linha_producao_indicador_item) from dual"),
              0);
    // The automatic-production row inserted earlier is still there after the delete.
    EXPECT_EQ(count("select count(*) from korva_pcp.producao_automatica"), 1);
}
