#include "hostdb/demo_lines.h"

#include "hostdb/demo_labels.h"
#include "platform/db/connection.h"

#include <QStringList>

namespace korva::hostdb {

namespace {

// Executes each statement in list order on the same connection, without binds.
void run(db::Connection &c, const QStringList &statements)
{
    // Each statement runs separately, so a later one sees the rows of the earlier ones. The
    // company-access insert covers only users already in korva.usuario at that point. The line
    // workers inserted further down the list are not given company rows by it.
    for (const QString &sql : statements)
        c.execute(sql);
}

// Company 1 is the head company, company 2 its western branch.
const QStringList kRegistry = {
    // The companies the demo users work for (kept when another area granted them already).
    QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) select u.usuario, e.codigo_empresa "
                   "from korva.usuario u, korva_fis.empresa e where (u.usuario <> 'OPERADOR' or e.codigo_empresa = 1) "
                   "and not exists (select 1 from korva.usuario_empresa x where x.usuario = u.usuario "
                   "and x.codigo_empresa = e.codigo_empresa)"),

    QStringLiteral("insert into korva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) values "
                   "(1, 'Desossa de Bovinos', 1), (2, 'Abate de Bovinos', 1), (3, 'Industrializados', 1), "
                   "(4, 'Abate de Suínos', 1), (5, 'Desossa Antiga', 0)"),

    QStringLiteral("insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values "
                   "(10, 1, 'Câmara Fria de Produção', 1), (11, 1, 'Almoxarifado de Insumos', 1), "
                   "(12, 1, 'Expedição', 1), (13, 1, 'Depósito Desativado', 0), "
                   "(20, 2, 'Câmara Fria Oeste', 1), (21, 2, 'Insumos Oeste', 1)"),
    QStringLiteral("insert into korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao) "
                   "values (100, 10, 'Câmara 1 - Rua A'), (101, 10, 'Câmara 1 - Rua B'), (102, 10, 'Túnel de Congelamento'), "
                   "(110, 11, 'Prateleira de Embalagens'), (200, 20, 'Câmara Oeste - Rua 1')"),

    QStringLiteral("insert into korva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, operacao, classificacao, "
                   "codigo_especie, especie_relacionada) values "
                   "(1, 'Entrada por Produção', 'E', null, 'PRD', 'OP'), "
                   "(2, 'Retorno de Matéria-Prima ao Estoque', 'E', null, 'RMP', 'OP'), "
                   "(3, 'Requisição para Produção', 'S', 'R', 'REQ', 'OP'), "
                   "(4, 'Requisição de Embalagens', 'S', 'R', 'REQ', 'OP'), "
                   "(5, 'Transferência entre Almoxarifados', 'S', null, 'TRF', 'TR'), "
                   "(6, 'Devolução de Cliente', 'E', null, 'DEV', 'NF')"),

    // Grouping accounts have children; only last-level ones take postings.
    QStringLiteral("insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, "
                   "codigo_conta_contabil_pai, visivel_financeiro, ativa) values "
                   "(1, 1, 3, 'Custos', null, 1, 1), "
                   "(2, 1, 3101, 'Custos de Produção', 1, 1, 1), "
                   "(3, 1, 31010001, 'Mão de Obra Direta', 2, 1, 1), "
                   "(4, 1, 31010002, 'Custos Indiretos de Fabricação', 2, 1, 1), "
                   "(5, 1, 31010003, 'Consumo de Embalagens', 2, 1, 1), "
                   "(6, 1, 31010004, 'Consumo de Insumos', 2, 1, 1), "
                   "(7, 1, 1130, 'Estoques', null, 1, 1), "
                   "(8, 1, 11300001, 'Produtos Acabados', 7, 1, 1), "
                   "(9, 1, 11300002, 'Produtos em Elaboração', 7, 1, 1), "
                   "(10, 1, 21100001, 'Salários a Pagar', null, 1, 1), "
                   "(11, 1, 31019999, 'Custos a Classificar (desativada)', 2, 1, 0), "
                   "(20, 2, 4101, 'Custos da Filial', null, 1, 1), "
                   "(21, 2, 41010001, 'Mão de Obra Filial Oeste', 20, 1, 1), "
                   "(22, 2, 41010002, 'Consumo de Insumos Filial Oeste', 20, 1, 1)"),
    QStringLiteral("insert into korva_fis.historico (id_historico, codigo_historico, descricao) values "
                   "(1, 101, 'Apropriação de mão de obra'), (2, 102, 'Rateio de custos indiretos'), "
                   "(3, 103, 'Transferência para produto acabado'), (4, 104, 'Consumo de insumos na produção'), "
                   "(5, 105, 'Produção em elaboração')"),

    QStringLiteral("insert into korva_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, "
                   "operacao) values (1, 1, '1001', 'Lote de reprocesso da desossa', 'P', 'RP'), "
                   "(2, 1, '1002', 'Lote de reclassificação', 'P', 'RC'), "
                   "(3, 2, '2001', 'Lote de reprocesso Oeste', 'P', 'RP')"),
    QStringLiteral("insert into korva_pcp.procedencia (id_procedencia, descricao) values "
                   "(1, 'Abate próprio'), (2, 'Compra de terceiros'), (3, 'Transferência entre unidades')"),
    QStringLiteral("insert into korva_pcp.turno_producao (id_turno_producao, descricao) values "
                   "(1, 'Manhã'), (2, 'Tarde'), (3, 'Noite')"),

    // Line workers: database users who are employees of a company.
    QStringLiteral("insert into korva.usuario (usuario, nome) values ('JPRADO', 'Joana Prado'), "
                   "('MSILVA', 'Marcos Silva'), ('ACOSTA', 'Ana Costa'), ('RLIMA', 'Rafael Lima'), ('TSOUZA', 'Tiago Souza')"),
    QStringLiteral("insert into korva_rh.funcionario (codigo_funcionario, nome, username, ativo) values "
                   "(1, 'Joana Prado', 'JPRADO', 1), (2, 'Marcos Silva', 'MSILVA', 1), (3, 'Ana Costa', 'ACOSTA', 1), "
                   "(4, 'Rafael Lima', 'RLIMA', 1), (5, 'Tiago Souza', 'TSOUZA', 1), (6, 'Supervisor de Produção', "
                   "'SUPERVISOR', 1), (7, 'Carla Mendes', null, 1)"),
    QStringLiteral("insert into korva_rh.funcionario_empresa (codigo_funcionario, codigo_empresa) values "
                   "(1, 1), (2, 1), (3, 1), (4, 2), (5, 2), (6, 1), (6, 2), (7, 1)"),

    QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, tipo, ativo, novo_layout) values "
                   "(501, 'Etiqueta de Entrada da Desossa', 'E', 1, 0), "
                   "(502, 'Pré-Etiqueta de Produto 100x50', 'P', 1, 1), "
                   "(503, 'Pré-Etiqueta de Quantidade', 'P', 1, 1), "
                   "(504, 'Etiqueta de Erro da Esteira', 'P', 1, 1), "
                   "(505, 'Etiqueta Antiga (inativa)', 'E', 0, 0)"),
};

// One production line to insert. Warehouse, cost-object and company fields hold codes of rows the
// registry inserts.
struct DemoLine {
    int company;
    const char *description;
    const char *type;
    // Set only on type "M" entries and stored as null elsewhere.
    const char *slaughter;  // TIPO_ABATE, for type M
    const char *plant;      // CODIGO_FABRICA
    int active;
    int productionWarehouse;
    int inputsWarehouse;
    int costObject;
    // A null pointer means the line has no automated conveyor. Its text also selects the line's
    // host, port, timeout and alphanumeric pre-label flag.
    const char *supplier;   // FORNECEDOR_ESTEIRA_AUTOMAT
};

const DemoLine kLines[] = {
    {1, "Desossa Bovinos 1", "D", nullptr, "001", 1, 10, 11, 1, "Torfresma"},
    {1, "Desossa Bovinos 2", "D", nullptr, "001", 1, 10, 11, 1, "Aplipack"},
    {1, "Abate Bovinos", "M", "B", "001", 1, 10, 11, 2, nullptr},
    {1, "Miúdos Bovinos", "M", "B", "001", 1, 10, 11, 2, nullptr},
    {1, "Tendal de Resfriamento", "T", nullptr, "001", 1, 10, 11, 2, nullptr},
    {1, "Charqueada", "I", nullptr, "001", 1, 12, 11, 3, "Serial"},
    {1, "Embutidos - Beneficiamento Externo", "B", nullptr, "001", 1, 12, 11, 3, nullptr},
    {1, "Desossa Antiga", "D", nullptr, "001", 0, 10, 11, 5, nullptr},
    {2, "Desossa Suínos Oeste", "D", nullptr, "002", 1, 20, 21, 4, "WR Automação"},
    {2, "Abate Suínos Oeste", "M", "S", "002", 1, 20, 21, 4, nullptr},
    {2, "Tendal Oeste", "T", nullptr, "002", 1, 20, 21, 4, nullptr},
    {2, "Defumados Oeste", "I", nullptr, "002", 0, 20, 21, 3, nullptr},
};

}  // namespace

void fillLinesDemo(db::Connection &c)
{
    // The registry runs before any line, because the lines refer to its warehouses, cost objects,
    // accounts, history and movement type.
    run(c, kRegistry);
    for (const DemoLine &l : kLines) {
        // A null supplier becomes an empty string and so counts as not automated; an empty string
        // would count the same. For example, the second entry is automated, gets port 4001 with
        // the loopback host, alphanumeric pre-labels and error layout kDemoErrorLayout, and uses
        // shifts as a company 1 "D" line.
        const QString supplier = l.supplier ? QString::fromUtf8(l.supplier) : QString();
        const bool automated = !supplier.isEmpty();
        // Company 1 gets SIF "1234", "Unidade Central" and labor debit account 3; any other
        // company gets "4321", "Unidade Oeste" and account 21. Accounts 3 and 21 are each the
        // direct-labor account of their company's chart. Credit account 10 and history 1 apply to
        // all lines. Only the supplier "Serial" gets a weighing timeout of 5000. The three network
        // suppliers get ports 4001, 4002 and 4003. Only company 1 "D" lines use shifts.
        c.execute(
            QStringLiteral(
                "insert into korva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, codigo_objeto_custo, "
                "tipo_processo, ativa, tipo_abate, codigo_almoxarifado_producao, codigo_almoxarifado_insumo, sif, "
                "dias_producao, reabertura_producao, codigo_fabrica, dias_futuro_data_etiqueta, local_producao, "
                "tipo_movimentacao_requisicao, utiliza_esteira_automatizada, fornecedor_esteira_automat, "
                "host_automatizacao, port_automatizacao, timeout_pesagem, pre_etiqueta_idalfanumerico, "
                "conta_debito_mao_obra, conta_credito_mao_obra, id_historico_mao_obra, utiliza_turno_producao, "
                "id_layout_pre_etq_erro) "
                "values (korva_pcp.sq_linha_producao.nextval, :descricao, :empresa, :objeto, :tipo, :ativa, :abate, "
                ":producao, :insumo, :sif, 1, 2, :fabrica, 0, :local, :requisicao, :automatizada, :fornecedor, :host, "
                ":porta, :timeout, :alfa, :debito, :credito, :historico, :turno, :erro)"),
            db::BindMap{
                {QStringLiteral("DESCRICAO"), db::Value(QString::fromUtf8(l.description))},
                {QStringLiteral("EMPRESA"), db::Value::int32(l.company)},
                {QStringLiteral("OBJETO"), db::Value::int32(l.costObject)},
                {QStringLiteral("TIPO"), db::Value(QString::fromLatin1(l.type))},
                {QStringLiteral("ATIVA"), db::Value::int32(l.active)},
                {QStringLiteral("ABATE"), l.slaughter ? db::Value(QString::fromLatin1(l.slaughter)) : db::Value()},
                {QStringLiteral("PRODUCAO"), db::Value::int32(l.productionWarehouse)},
                {QStringLiteral("INSUMO"), db::Value::int32(l.inputsWarehouse)},
                {QStringLiteral("SIF"), db::Value(l.company == 1 ? QStringLiteral("1234") : QStringLiteral("4321"))},
                {QStringLiteral("FABRICA"), db::Value(QString::fromLatin1(l.plant))},
                {QStringLiteral("LOCAL"), db::Value(l.company == 1 ? QStringLiteral("Unidade Central") : QStringLiteral("Unidade Oeste"))},
                {QStringLiteral("REQUISICAO"), db::Value::int32(3)},
                {QStringLiteral("AUTOMATIZADA"), db::Value::int32(automated ? 1 : 0)},
                {QStringLiteral("FORNECEDOR"), automated ? db::Value(supplier) : db::Value()},
                {QStringLiteral("HOST"), supplier == QLatin1String("Aplipack") ? db::Value(QStringLiteral("127.0.0.1")) : db::Value()},
                {QStringLiteral("PORTA"), supplier == QLatin1String("Aplipack")    ? db::Value::int32(4001)
                                          : supplier == QLatin1String("Torfresma") ? db::Value::int32(4002)
                                          : supplier == QLatin1String("WR Automação") ? db::Value::int32(4003)
                                                                                    : db::Value()},
                {QStringLiteral("TIMEOUT"), supplier == QLatin1String("Serial") ? db::Value::int32(5000) : db::Value()},
                {QStringLiteral("ALFA"), db::Value::int32(supplier == QLatin1String("Aplipack") ? 1 : 0)},
                {QStringLiteral("DEBITO"), l.company == 1 ? db::Value::int32(3) : db::Value::int32(21)},
                {QStringLiteral("CREDITO"), db::Value::int32(10)},
                {QStringLiteral("HISTORICO"), db::Value::int32(1)},
                {QStringLiteral("TURNO"), db::Value::int32(l.company == 1 && l.type[0] == 'D' ? 1 : 0)},
                // Error labels are printed by default: a conveyor line needs their layout.
                {QStringLiteral("ERRO"), automated ? db::Value::int32(kDemoErrorLayout) : db::Value()},
            });
    }
    // The users of the first deboning line: a manager and operators in their shifts.
    run(c, {QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario, "
                           "tipo_usuario, turno1, turno2, turno3, turno4) values "
                           "(korva_pcp.sq_usuario_linha_producao.nextval, 1, 'SUPERVISOR', 'G', 0, 0, 0, 0)"),
            QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario, "
                           "tipo_usuario, turno1, turno2, turno3, turno4) values "
                           "(korva_pcp.sq_usuario_linha_producao.nextval, 1, 'JPRADO', 'O', 1, 0, 0, 0)"),
            QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, id_linha_producao, usuario, "
                           "tipo_usuario, turno1, turno2, turno3, turno4) values "
                           "(korva_pcp.sq_usuario_linha_producao.nextval, 1, 'MSILVA', 'O', 0, 1, 0, 0)")});
}

}  // namespace korva::hostdb
