/*
 * Seeds a database with the demo's automated lines. First it links every user to every company not
 * yet linked. Then, for each entry of kLinhas, it inserts a line row, grants the line to three
 * users and creates its pre-labels. Last, it sets the PLC tag settings of station ESTAC01. Each
 * line is found again through its description, so every description in kLinhas must match exactly
 * one row of the line table.
 */
#include "hostdb/demo_automation.h"

#include "hostdb/demo_labels.h"
#include "platform/db/bind_map.h"

namespace korva::hostdb {

namespace {

struct LinhaDemo {
    const char *descricao;
    const char *fornecedor;
    const char *host;
    // A zero port is bound as a null value, while an empty host is bound as an empty string.
    int porta;
    int timeout;
};

// The addresses are korva-sim's defaults: aplipack listens on 4001, torfresma and wr
// connect to the station on 4002 and 4003; the PLC's tag server is on 4850.
const LinhaDemo kLinhas[] = {
    {kDemoLinhaAplipack, "Aplipack", "127.0.0.1", 4001, 7000},
    {kDemoLinhaTorfresma, "Torfresma", "", 4002, 7000},
    {kDemoLinhaWR, "WR Automação", "", 4003, 7000},
    {kDemoLinhaAsuan, "Asuan", "", 0, 7000},
    {kDemoLinhaSerial, "Serial", "", 0, 3000},
};

}  // namespace

void fillDemoAutomation(db::Connection &c)
{
    // Every demo user works for the demo companies.
    c.execute(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) "
                             "select u.usuario, e.codigo_empresa from korva.usuario u, korva_fis.empresa e "
                             " where not exists (select 1 from korva.usuario_empresa x "
                             "                    where x.usuario = u.usuario and x.codigo_empresa = e.codigo_empresa)"));
    // Every insert for a line finds it again by description, so the same descricao value is bound
    // in each statement of this pass.
    for (const LinhaDemo &l : kLinhas) {
        const db::Value descricao(QString::fromUtf8(l.descricao));
        // The line's id comes from the sequence inside the statement, so it is never known here,
        // and the later inserts reach it through the daLinha subquery.
        c.execute(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, "
                                 "tipo_processo, ativa, codigo_fabrica, utiliza_esteira_automatizada, "
                                 "fornecedor_esteira_automat, host_automatizacao, port_automatizacao, timeout_pesagem, "
                                 "imprime_etiqueta_erro, id_layout_pre_etq_erro) "
                                 "values (korva_pcp.sq_linha_producao.nextval, :descricao, 1, 'D', 1, '001', 1, "
                                 ":fornecedor, :host, :porta, :timeout, 1, :erro)"),
                  db::BindMap{{QStringLiteral("DESCRICAO"), descricao},
                              {QStringLiteral("FORNECEDOR"), db::Value(QString::fromUtf8(l.fornecedor))},
                              {QStringLiteral("HOST"), db::Value(QString::fromUtf8(l.host))},
                              {QStringLiteral("PORTA"), l.porta ? db::Value::int32(l.porta) : db::Value()},
                              {QStringLiteral("TIMEOUT"), db::Value::int32(l.timeout)},
                              {QStringLiteral("ERRO"), db::Value::int32(kDemoErrorLayout)}});
        // The subquery returns the id of the line just inserted. A second row with the same
        // description would make it return more than one id.
        const QString daLinha = QStringLiteral("(select id_linha_producao from korva_pcp.linha_producao where descricao = :descricao)");
        for (const char *usuario : {"KORVA", "SUPERVISOR", "OPERADOR"}) {
            c.execute(QStringLiteral("insert into korva_pcp.usuario_linha_producao (id_usuario_linha_producao, "
                                     "id_linha_producao, usuario) values (korva_pcp.sq_usuario_linha_producao.nextval, ")
                          + daLinha + QStringLiteral(", :usuario)"),
                      db::BindMap{{QStringLiteral("DESCRICAO"), descricao},
                                  {QStringLiteral("USUARIO"), db::Value(QString::fromLatin1(usuario))}});
        }
        // Only the line whose vendor string equals the literal compared here gives its pre-labels
        // an id_alfa.
        const bool aplipack = qstrcmp(l.fornecedor, "Aplipack") == 0;
        for (int i = 0; i < kDemoPreEtiquetasPorLinha; ++i) {
            // The id is drawn in its own query because the label text is built from it.
            // rows.front() expects the query to return a row.
            const db::ResultSet proximo = c.select(QStringLiteral("select korva_pcp.sq_pre_etiqueta.nextval from dual"));
            const qint64 id = proximo.rows.front().front().toInt64();
            // With the flag set, id_alfa is the id padded with zeros to seven digits, so 42
            // becomes "0000042". Otherwise it is null.
            c.execute(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, id_linha_producao) "
                                     "values (:id, :alfa, ")
                          + daLinha + QStringLiteral(")"),
                      db::BindMap{{QStringLiteral("DESCRICAO"), descricao},
                                  {QStringLiteral("ID"), db::Value(double(id))},
                                  {QStringLiteral("ALFA"), aplipack ? db::Value(QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')))
                                                                    : db::Value()}});
        }
    }
    // The PLC of the "Asuan" line, as korva-sim opc serves it.
    c.execute(QStringLiteral("update korva_pcp.parametro_balanca set plc_comunicacao = 'OPC', "
                             "plc_tag_server = '127.0.0.1:4850', plc_tag_identificador = 'Esteira.DTR', "
                             "plc_tag_read_item1 = 'Esteira.Dados', plc_tag_write_item1 = 'Esteira.DSR' "
                             "where estacao = 'ESTAC01'"));
}

// Returns the lowest pre-label id of the named line. Without GROUP BY the aggregate yields one
// row, so the empty check only guards a result with no rows, and a line without pre-labels gives a
// row holding null.
int primeiraPreEtiquetaDemo(db::Connection &c, const QString &descricaoLinha)
{
    const db::ResultSet r = c.select(QStringLiteral("select min(pe.id_pre_etiqueta) from korva_pcp.pre_etiqueta pe "
                                                   "join korva_pcp.linha_producao l on l.id_linha_producao = pe.id_linha_producao "
                                                   "where l.descricao = :descricao"),
                                    db::BindMap{{QStringLiteral("DESCRICAO"), db::Value(descricaoLinha)}});
    // The 64-bit id is narrowed to int.
    return r.rows.empty() ? 0 : int(r.rows.front().front().toInt64());
}

}  // namespace korva::hostdb
