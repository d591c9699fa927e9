// korva-host run as a person runs it, on a machine without a display.
#include "../support/temp_database.h"
#include "tool_process.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gmock/gmock.h>
#include <sqlite3.h>

using namespace korva::test;
using ::testing::HasSubstr;
using ::testing::Not;

// A first demo run creates the plant, opens a session and shows the line list. It also saves a
// screenshot named after the window's form, which must be a real image more than 100 pixels wide.
TEST(KorvaHost, TheDemoShowsTheLineListThenOtherWindowsInTurnOnThePlantItKept)
{
    TempDatabase file;
    const QString shots = QDir(file.folder()).filePath(QStringLiteral("imagens"));
    // "--close-after 0" closes each window as soon as it has been shown, so the program ends on
    // its own.
    const ToolRun run = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("--close-after"),
                                   QStringLiteral("0"), QStringLiteral("--screenshots"), shots});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("planta de demonstração criada"));
    EXPECT_THAT(run.out, HasSubstr("DBSync: sessão ligada (usuário KORVA, empresa 1, idioma 1)"));
    EXPECT_THAT(run.out, HasSubstr("janela linhas (TF_LinhaProducao) fechada"));
    EXPECT_THAT(run.out, HasSubstr("LibExit: biblioteca finalizada"));
    const QImage shot(QDir(shots).filePath(QStringLiteral("F_LinhaProducao.png")));
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 100);

    // The plant stays; the windows asked for open one after the other.
    const ToolRun lines = korvaHost({QStringLiteral("--db"), file.path(), QStringLiteral("--user"), QStringLiteral("operador"),
                                     QStringLiteral("--language"), QStringLiteral("3"), QStringLiteral("--close-after"),
                                     QStringLiteral("0"), QStringLiteral("producao"), QStringLiteral("linhas")});
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_THAT(lines.out, Not(HasSubstr("criada")));
    // The user given as "operador" is upper-cased in the session, and language 3 comes through to
    // the session.
    EXPECT_THAT(lines.out, HasSubstr("usuário OPERADOR, empresa 1, idioma 3"));
    EXPECT_THAT(lines.out, HasSubstr("janela producao (TF_ProducaoAutomatizada) fechada"));
    EXPECT_THAT(lines.out, HasSubstr("janela \"Production Line\" (F_LinhaProducao) fechada"));
    EXPECT_THAT(lines.out, HasSubstr("janela linhas (TF_LinhaProducao) fechada"));
    // A run with nothing to report leaves no line starting with the program's name on standard
    // error.
    EXPECT_THAT(lines.err, Not(HasSubstr("korva-host:")));
}

// A demo plant made by a build with other tables is made again for the demo; a plant
// database that is not the demo plant is never replaced, whatever its age.
TEST(KorvaHost, AnOutdatedDemoPlantIsMadeAgainAndNoOtherPlantIs)
{
    const auto stampOf = [](const QString &path) {
        auto connection = korva::hostdb::openHostDatabase(path);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(connection->nativeHandle(), "PRAGMA user_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int stamp = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return stamp;
    };
    // Sets the stamp to 1, which this test treats as a schema older than schemaStamp().
    const auto makeOutdated = [](korva::db::Connection &connection) {
        sqlite3_exec(connection.nativeHandle(), "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    };

    TempDatabase demo;
    // A demo plant whose stamp is made old must be recreated by a --demo run, and afterwards
    // carries the current stamp.
    makeOutdated(*korva::hostdb::createDemoPlant(demo.path()));
    const ToolRun run = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), demo.path(), QStringLiteral("--close-after"),
                                   QStringLiteral("0")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("planta de demonstração de uma versão anterior do esquema: criada de novo"));
    EXPECT_EQ(stampOf(demo.path()), korva::hostdb::schemaStamp());

    TempDatabase plant;
    // A plain host database with the same old stamp must be left alone even when --demo is asked.
    // Nothing is recreated, and the stamp stays 1.
    makeOutdated(*korva::hostdb::createHostDatabase(plant.path()));
    const ToolRun other = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), plant.path(), QStringLiteral("--close-after"),
                                     QStringLiteral("0")});
    EXPECT_THAT(other.out, Not(HasSubstr("criada")));
    EXPECT_EQ(stampOf(plant.path()), 1);
}

// With --modeless the window is reported open and the host keeps running until the window closes.
// The title is Portuguese under the default language 1.
TEST(KorvaHost, AWindowShownWithoutWaitingKeepsTheHostRunningUntilItCloses)
{
    TempDatabase file;
    const ToolRun run = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("--modeless"),
                                   QStringLiteral("--close-after"), QStringLiteral("0")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("janela linhas (TF_LinhaProducao) aberta"));
    EXPECT_THAT(run.out, HasSubstr("janela \"Linha de Produção\" (F_LinhaProducao) fechada"));
    EXPECT_THAT(run.out, HasSubstr("LibExit: biblioteca finalizada"));
}

// Usage errors end with status 2, give the reason and the help hint on standard error, and write
// nothing to standard output.
TEST(KorvaHost, AWrongCommandLineIsRefusedBeforeAnythingElseIsDone)
{
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--close-after"), QStringLiteral("-5")}, "--close-after -5: o tempo deve ser"},
        {{QStringLiteral("--language"), QStringLiteral("4")},
         "--language 4: o idioma deve ser 1 (português), 2 (espanhol) ou 3 (inglês)"},
        {{QStringLiteral("--demo"), QStringLiteral("estoque")}, "janela desconhecida \"estoque\""},
    };
    for (const auto &c : cases) {
        const ToolRun run = korvaHost(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "");  // not even the notice about closing windows
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, HasSubstr("Veja korva-host --help."));
    }
    // --help succeeds, writes only the program's own usage text and puts nothing on standard
    // error.
    const ToolRun help = korvaHost({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Uso: korva-host [opções] [janelas...]"));
    EXPECT_THAT(help.out, Not(HasSubstr("Displays")));
    EXPECT_THAT(help.err, Not(HasSubstr("korva-host")));
}

TEST(KorvaHost, WhatTheDatabaseCannotServeIsAFailureThatNamesIt)
{
    TempDatabase file;
    const QString missing = QDir(file.folder()).filePath(QStringLiteral("nao-existe.db"));
    const QString text = QDir(file.folder()).filePath(QStringLiteral("notas.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uma linha de texto\n");
    }
    // Creates a demo plant in file.path() first, so that the user and company cases below run
    // against a database that really exists.
    ASSERT_EQ(korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("cortes"),
                         QStringLiteral("--close-after"), QStringLiteral("0")})
                  .status,
              0);
    // The cases cover a missing file, a text file that is not SQLite, an unknown user (upper-cased
    // in the message) and an unregistered company 9.
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        {{QStringLiteral("--db"), missing}, "o banco da planta " + missing.toStdString() + " (de --db) não existe"},
        {{QStringLiteral("--db"), text}, "O arquivo " + text.toStdString() + " não é um banco de dados SQLite."},
        {{QStringLiteral("--db"), file.path(), QStringLiteral("--user"), QStringLiteral("ninguem")},
         "usuário NINGUEM não cadastrado ou inativo"},
        {{QStringLiteral("--db"), file.path(), QStringLiteral("--company"), QStringLiteral("9")}, "empresa 9 não cadastrada"},
    };
    for (const auto &c : cases) {
        const ToolRun run = korvaHost(c.arguments);
        // Failures of the database end with status 1, unlike usage errors (status 2). They carry
        // no hint to use --db, and the library is never reported loaded.
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, Not(HasSubstr("use --db")));
        EXPECT_THAT(run.out, Not(HasSubstr("biblioteca carregada")));
    }
}
