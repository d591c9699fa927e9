// korva-host run as a person runs it, on a machine without a display.
#include "../support/temp_database.h"

#include <QProcess>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

struct HostRun {
    int status = -1;
    std::string out, err;
};

HostRun korvaHost(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KORVA_HOST_EXE), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

}  // namespace

TEST(KorvaHost, DemoLoadsTheLibraryBindsAndReportsAWindowThatIsNotThereYet)
{
    korva::test::TempDatabase file;
    const HostRun run = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("linhas")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("planta de demonstração criada"));
    EXPECT_THAT(run.out, HasSubstr("biblioteca carregada"));
    EXPECT_THAT(run.out, HasSubstr("DBSync: sessão ligada (usuário KORVA, empresa 1, idioma 1)"));
    EXPECT_THAT(run.err, HasSubstr("Ex_F_LinhaProducao falhou: A janela TF_LinhaProducao não está disponível nesta "
                                   "versão da biblioteca."));
    EXPECT_THAT(run.out, HasSubstr("LibExit: biblioteca finalizada"));

    // The plant stays: a second run uses it and, without windows, succeeds.
    const HostRun again = korvaHost({QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("--user"),
                                 QStringLiteral("operador"), QStringLiteral("--language"), QStringLiteral("3")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, ::testing::Not(HasSubstr("criada")));
    EXPECT_THAT(again.out, HasSubstr("usuário OPERADOR, empresa 1, idioma 3"));
}

TEST(KorvaHost, RefusesWhatItCannotServe)
{
    korva::test::TempDatabase file;
    const struct {
        QStringList arguments;
        int status;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--db"), file.path()}, 1, "não encontrado (use --db ou --demo)"},
        {{QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("--user"), QStringLiteral("ninguem")},
         1, "usuário NINGUEM não cadastrado ou inativo"},
        {{QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("estoque")}, 2, "janela desconhecida"},
        {{QStringLiteral("--demo"), QStringLiteral("--db"), file.path(), QStringLiteral("--language"), QStringLiteral("4")}, 2,
         "idioma"},
    };
    for (const auto &c : cases) {
        const HostRun run = korvaHost(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}
