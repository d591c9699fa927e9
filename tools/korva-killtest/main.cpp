// korva-killtest: see kill_test.h. Exit status: 0 sound, 1 a box doubled or without its
// success row, no box registered, or the run could not go on; 2 wrong command line.

#include "kill_test.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace korva;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-killtest"));
    // Only the four options and help are defined; any positional argument is refused below.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mata uma estação de produção automatizada com SIGKILL em momentos aleatórios, sobre um fluxo\n"
        "contínuo de caixas do korva-sim (linha Torfresma da planta de demonstração, impressora\n"
        "simulada), e a inicia de novo; a caixa em curso na morte é enviada outra vez. No fim confere\n"
        "no banco que nenhuma pré-etiqueta foi registrada duas vezes e que toda caixa (lote_entrada)\n"
        "tem sua linha de sucesso. Usa korva-host e korva-sim da própria pasta.\n"
        "Saída: 0 tudo certo, 1 caixa duplicada ou sem linha de sucesso, nenhuma caixa registrada ou\n"
        "falha ao rodar, 2 linha de comando errada."));
    parser.addHelpOption();
    const QCommandLineOption mortes(QStringLiteral("mortes"), QStringLiteral("Quantas vezes matar a estação. Padrão: 100."),
                                    QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption espera(QStringLiteral("espera-maxima"),
                                    QStringLiteral("A morte vem de 0 a este tempo depois da primeira resposta da estação, em ms. "
                                                   "Padrão: 1500."),
                                    QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption semente(QStringLiteral("semente"), QStringLiteral("Semente dos momentos das mortes. Padrão: 1."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption pasta(QStringLiteral("pasta"),
                                   QStringLiteral("Pasta onde ficam o banco e a saída da estação (padrão: uma temporária, "
                                                  "apagada no fim)."),
                                   QStringLiteral("pasta"));
    parser.addOptions({mortes, espera, semente, pasta});
    // parse is used instead of process so that errors end with status 2 and the hint to --help.
    // process would exit with Qt's own status.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "korva-killtest: %s\nVeja korva-killtest --help.\n", qPrintable(parser.errorText()));
        return 2;
    }
    // Checked by hand because parse only records help and does not print it.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "korva-killtest: argumento inesperado: %s\n", qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    // Reads an option as a whole number within [minimo, maximo], ignoring surrounding spaces. On
    // failure it prints the option's first name and its range.
    auto inteiro = [&parser](const QCommandLineOption &o, long long minimo, long long maximo, long long &valor) {
        bool ok = false;
        valor = parser.value(o).trimmed().toLongLong(&ok);
        if (ok && valor >= minimo && valor <= maximo)
            return true;
        std::fprintf(stderr, "korva-killtest: --%s deve ser um número inteiro de %lld a %lld\n", qPrintable(o.names().first()),
                     minimo, maximo);
        return false;
    };
    long long n = 0, ms = 0, s = 0;
    // The bounds match the target types. The seed may go up to 2^32 − 1 to fit std::uint32_t, and
    // the other two fit int.
    if (!inteiro(mortes, 1, 100000, n) || !inteiro(espera, 0, 600000, ms) || !inteiro(semente, 0, 4294967295LL, s))
        return 2;

    tools::KillTest::Options options;
    options.kills = int(n);
    options.maxDelayMs = int(ms);
    options.seed = std::uint32_t(s);
    options.folder = parser.value(pasta);
    // korva-host and korva-sim are taken from the folder of this executable.
    options.binFolder = QCoreApplication::applicationDirPath();
    const tools::KillTest::Result r = tools::KillTest(options).run();
    // The failure is printed, but the counts still follow, since run fills in whatever it reached.
    if (!r.failure.isEmpty())
        std::fprintf(stderr, "korva-killtest: %s\n", qPrintable(r.failure));
    std::printf("korva-killtest: %d mortes, %lld pré-etiquetas registradas duas vezes, %lld caixas sem linha de sucesso "
                "(%lld caixas registradas, %d etiquetas na impressora)\n",
                r.kills, r.doubled, r.withoutSuccess, r.boxes, r.labels);
    // Zero boxes is not sound even without a failure, because there was nothing to check. This
    // line explains the status 1 that follows.
    if (r.failure.isEmpty() && r.boxes == 0)
        std::fprintf(stderr, "korva-killtest: nenhuma caixa registrada: nada foi conferido\n");
    // 0 only when there was no failure, nothing doubled, nothing lacked its success row, and at
    // least one box was registered.
    return r.sound() ? 0 : 1;
}
