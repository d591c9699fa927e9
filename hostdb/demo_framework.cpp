/*
 * Seeds the framework's demo registry: twelve cuts in korva_pcp.corte across the two companies,
 * inserted one bound row at a time, and then the F_CORTE restrictions of the two demo users. It
 * opens no transaction, so it runs inside whatever transaction the caller holds.
 */
#include "hostdb/demo_framework.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"


namespace korva::hostdb {

void fillFrameworkDemo(db::Connection &c)
{
    // One row per cut. Company is a korva_fis.empresa code. Species is a one-letter code, "B" on
    // company 1's rows and "S" on company 2's. Registered is an ISO date string, and only the
    // eighth cut is inactive.
    const struct {
        int id;
        int company;
        const char *description;
        const char *species;
        double averageWeight;
        const char *registered;
        int active;
    } cuts[] = {
        {1, 1, "Picanha", "B", 1.250, "2023-03-01", 1},      {2, 1, "Alcatra", "B", 4.800, "2023-03-01", 1},
        {3, 1, "Contrafilé", "B", 5.300, "2023-03-02", 1},   {4, 1, "Fraldinha", "B", 1.100, "2023-03-02", 1},
        {5, 1, "Maminha", "B", 1.400, "2023-03-05", 1},      {6, 1, "Cupim", "B", 2.600, "2023-04-10", 1},
        {7, 1, "Costela Janela", "B", 7.900, "2023-04-10", 1}, {8, 1, "Acém", "B", 9.700, "2023-05-15", 0},
        {9, 2, "Lombo Suíno", "S", 2.300, "2023-06-01", 1},  {10, 2, "Pernil", "S", 8.400, "2023-06-01", 1},
        {11, 2, "Paleta Suína", "S", 6.200, "2023-06-20", 1}, {12, 2, "Costelinha D'Água", "S", 1.800, "2023-07-03", 1},
    };
    for (const auto &cut : cuts) {
        // The date travels as text and to_date(:data, 'YYYY-MM-DD') turns it into a date, so a
        // string in any other shape fails this insert. Descriptions go through fromUtf8 because
        // several carry accents, such as "Contrafilé".
        c.execute(QStringLiteral("insert into korva_pcp.corte (id_corte, codigo_empresa, descricao, especie, peso_medio, "
                                 "data_cadastro, ativo) values (:id, :empresa, :descricao, :especie, :peso, "
                                 "to_date(:data, 'YYYY-MM-DD'), :ativo)"),
                  db::BindMap{
                      {QStringLiteral("ID"), db::Value::int32(cut.id)},
                      {QStringLiteral("EMPRESA"), db::Value::int32(cut.company)},
                      {QStringLiteral("DESCRICAO"), db::Value(QString::fromUtf8(cut.description))},
                      {QStringLiteral("ESPECIE"), db::Value(QString::fromLatin1(cut.species))},
                      {QStringLiteral("PESO"), db::Value::real(cut.averageWeight)},
                      {QStringLiteral("DATA"), db::Value(QString::fromLatin1(cut.registered))},
                      {QStringLiteral("ATIVO"), db::Value::int32(cut.active)},
                  });
    }
    // The operator may look at the cuts but not change them; the supervisor may not delete.
    c.execute(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                             "values ('OPERADOR', 'F_CORTE', 1, 1, 1)"));
    // The program name is written out in both inserts and must stay equal to kDemoCutProgram. Each
    // no_* flag set to 1 forbids that one operation, and a 0 leaves it open.
    c.execute(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                             "values ('SUPERVISOR', 'F_CORTE', 0, 0, 1)"));
}

}  // namespace korva::hostdb
