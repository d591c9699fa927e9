/*
 * Registers one integration API under id kDemoIntegrationApi on a loopback URL, then three
 * resources that point back to it. Each resource row keeps its URL path in the column named
 * stored_procedure.
 */
#include "hostdb/demo_integration.h"

#include "platform/db/bind_map.h"

namespace korva::hostdb {

void fillDemoIntegration(db::Connection &c)
{
    c.execute(QStringLiteral("insert into korva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) "
                             "values (:id, 'VELQUORAAPI', 'http://127.0.0.1:8085', 'frigodemo', 'demo-integracao')"),
              db::BindMap{{QStringLiteral("ID"), db::Value::int32(kDemoIntegrationApi)}});
    // The resource ids are fixed literals. Every resource binds API to the same constant the API
    // row was inserted with, so the two stay linked only while both use kDemoIntegrationApi.
    const struct {
        int id;
        const char *name;
        const char *path;
    } resources[] = {{1, "EscalaAbate", "/api/escala-abate"},
                     {2, "PesagemAbate", "/api/pesagem-abate"},
                     {3, "Recebimento", "/api/recebimento"}};
    for (const auto &r : resources) {
        c.execute(QStringLiteral("insert into korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
                                 "nome_recurso, stored_procedure) values (:id, :api, :nome, :caminho)"),
                  db::BindMap{{QStringLiteral("ID"), db::Value::int32(r.id)},
                              {QStringLiteral("API"), db::Value::int32(kDemoIntegrationApi)},
                              {QStringLiteral("NOME"), db::Value(QString::fromUtf8(r.name))},
                              {QStringLiteral("CAMINHO"), db::Value(QString::fromUtf8(r.path))}});
    }
}

}  // namespace korva::hostdb
