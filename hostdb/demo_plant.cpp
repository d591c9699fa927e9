/*
 * Builds the demo plant inside one transaction. It writes the base configuration, two companies
 * with generated logos, the branch link, three users and their program restrictions, and
 * error-message mappings. It then calls the area fillers in a fixed order and finally programs the
 * demo day. The fillers read rows inserted before them, such as companies, users and label
 * layouts, so that order must be kept. createDemoPlant deletes any database at the path, creates a
 * fresh host database, fills it, marks it and hands back the open connection.
 */
#include "hostdb/demo_plant.h"

#include "hostdb/demo_framework.h"
#include "hostdb/demo_lines.h"
#include "hostdb/demo_automation.h"
#include "hostdb/demo_devices.h"
#include "hostdb/demo_integration.h"
#include "hostdb/demo_labels.h"
#include "hostdb/demo_processes.h"
#include "hostdb/demo_production.h"
#include "hostdb/host_database.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace korva::hostdb {

namespace {

}  // namespace

// Draws a 120 × 60 picture: a filled circle crossed by a white bar, plus two rounded bars in a
// darker shade. Company 1 gets one colour and every other code another. The picture is encoded as
// BMP bytes for the companies' logotipo column.
QByteArray demoLogo(int company)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = company == 1 ? QColor(0xb0, 0x1c, 0x2e) : QColor(0x1f, 0x5f, 0x8b);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(6, 6, 48, 48));
    p.setBrush(Qt::white);
    p.drawRect(QRect(20, 27, 20, 6));
    p.setBrush(colour.darker(130));
    p.drawRoundedRect(QRect(62, 14, 52, 10), 3, 3);
    p.drawRoundedRect(QRect(62, 32, 36, 10), 3, 3);
    // Painting must end before the image is saved, or the encoded bytes may miss strokes.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The QBuffer writes straight into bytes, so the BMP encoding lands in the array that is
    // returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void fillDemoPlant(db::Connection &c)
{
    // Every filler below executes inside this one transaction, which is why none of them opens its
    // own. All the rows become permanent together at commit.
    db::Transaction tx(c);
    c.execute(QStringLiteral("insert into korva.config_korva (utiliza_rendimento, utiliza_ctb_custo, nome_instalacao) "
                             "values (0, 1, 'Planta de demonstração')"));

    const struct {
        int code;
        const char *name;
        const char *shortName;
        const char *taxNumber;
    } companies[] = {{1, "Frigorífico Demonstração Ltda", "Frigodemo", "12.345.678/0001-90"},
                     {2, "Frigodemo Filial Oeste", "Frigodemo Oeste", "12.345.678/0002-71"}};
    // Each company's logo is drawn from its own code, so the two logos differ only in colour.
    for (const auto &e : companies) {
        c.execute(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, logotipo) "
                                 "values (:codigo, :razao, :fantasia, :cgc, :logo)"),
                  db::BindMap{{QStringLiteral("CODIGO"), db::Value::int32(e.code)},
                          {QStringLiteral("RAZAO"), db::Value(QString::fromUtf8(e.name))},
                          {QStringLiteral("FANTASIA"), db::Value(QString::fromUtf8(e.shortName))},
                          {QStringLiteral("CGC"), db::Value(QString::fromUtf8(e.taxNumber))},
                          {QStringLiteral("LOGO"), db::Value::bytes(demoLogo(e.code))}});
    }
    // The western plant is a branch of the head company.
    c.execute(QStringLiteral("insert into korva_fis.filial (codigo_empresa, codigo_empresa_filial) values (1, 2)"));

    const struct {
        const char *user;
        const char *name;
    } users[] = {{"KORVA", "Administrador"}, {"SUPERVISOR", "Supervisor de Produção"}, {"OPERADOR", "Operador da Linha"}};
    // Demo users go in before any filler runs, so later inserts that select from korva.usuario see
    // them.
    for (const auto &u : users) {
        c.execute(QStringLiteral("insert into korva.usuario (usuario, nome) values (:u, :n)"),
                  db::BindMap{{QStringLiteral("U"), db::Value(QString::fromUtf8(u.user))},
                          {QStringLiteral("N"), db::Value(QString::fromUtf8(u.name))}});
    }
    // The operator runs the line but may not change the registry.
    for (const char *program : {"F_LINHAPRODUCAO", "F_PRODUCAOAUTOMATIZADA"}) {
        // "F_LINHAPRODUCAO" is written out here and must stay equal to kLinesProgram.
        c.execute(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                                 "values ('OPERADOR', :p, 1, 1, 1)"),
                  db::BindMap{{QStringLiteral("P"), db::Value(QString::fromUtf8(program))}});
    }
    c.execute(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                             "values ('SUPERVISOR', 'F_LINHAPRODUCAO', 0, 0, 1)"));

    // Each pattern is matched against database error text, and the patterns are SQLite's messages
    // for constraint failures and locking. The last pattern is a Portuguese phrase rather than a
    // SQLite message.
    const struct {
        const char *pattern;
        const char *message;
    } messages[] = {
        {"UNIQUE constraint failed", "Registro já cadastrado."},
        {"FOREIGN KEY constraint failed", "Registro relacionado a outros cadastros: a operação não pode ser concluída."},
        {"NOT NULL constraint failed", "Preencha todos os campos obrigatórios."},
        {"database is locked", "O banco de dados está ocupado por outra estação. Tente novamente em instantes."},
        {"não existe!", "Cadastro incompleto no sistema. Avise o suporte."},
    };
    for (const auto &m : messages) {
        c.execute(QStringLiteral("insert into korva.mensagem_erro (id_mensagem_erro, padrao, mensagem) "
                                 "values (korva.sq_mensagem_erro.nextval, :p, :m)"),
                  db::BindMap{{QStringLiteral("P"), db::Value(QString::fromUtf8(m.pattern))},
                          {QStringLiteral("M"), db::Value(QString::fromUtf8(m.message))}});
    }
    // Labels must come before the line registry, because automated lines store kDemoErrorLayout as
    // their error layout.
    fillDemoDevices(c);
    fillDemoLabels(c);
    fillDemoIntegration(c);
    fillFrameworkDemo(c);
    fillLinesDemo(c);      // first: the registry's lines take the first line numbers
    fillProcessesDemo(c);  // after the lines: their processes, inputs and indicators
    fillDemoAutomation(c); // one line per vendor, after the registry's
    fillDemoProduction(c);
    // This runs last among the inserts, after every registry row exists, using the current local
    // time.
    programDemoDay(c, localNow());
    tx.commit();
}

std::unique_ptr<db::Connection> createDemoPlant(const QString &path)
{
    // Removing first means each run starts from an empty database, not from leftovers of an
    // earlier plant.
    removeHostDatabase(path);
    auto connection = createHostDatabase(path);
    fillDemoPlant(*connection);
    // The demo mark is written only after fillDemoPlant has committed its transaction.
    markDemoPlant(*connection);
    return connection;
}

}  // namespace korva::hostdb
