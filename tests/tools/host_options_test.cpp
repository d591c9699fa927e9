// korva-host's command line: what it accepts, and how it names what it refuses.
#include "host_options.h"

#include <gmock/gmock.h>
#include <vector>

using korva::host::HostOptions;
using ::testing::HasSubstr;

namespace {

// Turns C string literals into the QStringList that HostOptions::parse takes, decoding each as
// UTF-8 so accented arguments survive.
QStringList args(const std::vector<const char *> &words)
{
    QStringList list;
    for (const char *w : words)
        list << QString::fromUtf8(w);
    return list;
}

}  // namespace

TEST(HostOptions, EveryOptionInBothSpellings)
{
    HostOptions o;
    QString error;
    // Mixes both spellings ("--company=2" and "--language 3"). The user " operador " comes back
    // trimmed and upper-cased, and the value of --iniciar is trimmed but keeps its case. The words
    // left after the options ("cortes", "linhas") become the windows, in order.
    ASSERT_TRUE(HostOptions::parse(args({"--demo", "--db", "planta.db", "--user", " operador ", "--company=2", "--language", "3",
                                         "--modeless", "--close-after=0", "--screenshots", "fotos", "--iniciar", " Esteira WR ", "cortes",
                                         "linhas"}),
                                   o, error))
        << error.toStdString();
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.database, QStringLiteral("planta.db"));
    EXPECT_EQ(o.user, QStringLiteral("OPERADOR"));
    EXPECT_EQ(o.company, 2);
    EXPECT_EQ(o.language, 3);
    EXPECT_TRUE(o.modeless);
    EXPECT_EQ(o.closeAfterMs, 0);
    EXPECT_EQ(o.screenshots, QStringLiteral("fotos"));
    EXPECT_EQ(o.iniciar, QStringLiteral("Esteira WR"));
    EXPECT_EQ(o.windows, (QStringList{QStringLiteral("cortes"), QStringLiteral("linhas")}));
    EXPECT_FALSE(o.help);

    // Parsing an empty line into the same object must give every default again (user KORVA,
    // company 1, language 1, no close delay, no windows). So parse overwrites fields rather than
    // merging them with the values from the call before.
    ASSERT_TRUE(HostOptions::parse({}, o, error));
    EXPECT_EQ(o.user, QStringLiteral("KORVA"));
    EXPECT_EQ(o.company, 1);
    EXPECT_EQ(o.language, 1);
    EXPECT_FALSE(o.closeAfterMs.has_value());
    EXPECT_TRUE(o.windows.isEmpty());
    // Help wins over anything else on the line.
    ASSERT_TRUE(HostOptions::parse(args({"--language", "9", "-h"}), o, error));
    EXPECT_TRUE(o.help);
}

// Each case must fail and its error must contain the text given. "--db --demo" shows that a word
// that looks like an option is not taken as the value of the option before it.
TEST(HostOptions, EachMistakeIsNamed)
{
    const struct {
        std::vector<const char *> arguments;
        const char *error;
    } cases[] = {
        {{"--close-after", "-5"}, "--close-after -5: o tempo deve ser um número inteiro de milissegundos, 0 ou mais"},
        {{"--close-after", "abc"}, "--close-after abc: o tempo deve ser um número inteiro de milissegundos"},
        {{"--language", "4"}, "--language 4: o idioma deve ser 1 (português), 2 (espanhol) ou 3 (inglês)"},
        {{"--language=pt"}, "--language pt: o idioma deve ser"},
        {{"--company", "0"}, "--company 0: o código da empresa deve ser um número inteiro de 1 em diante"},
        {{"--company", "um"}, "--company um: o código da empresa"},
        {{"--db"}, "falta o valor de --db"},
        {{"--db", "--demo"}, "falta o valor de --db"},
        {{"--user", " "}, "--user precisa de um valor não vazio"},
        {{"--demo=sim"}, "a opção --demo não leva valor"},
        {{"--sim", "wr", "--iniciar", "Esteira WR"}, "use --sim ou --iniciar, não os dois"},
        {{"--iniciar", " "}, "--iniciar precisa de um valor não vazio"},
        {{"--janela", "cortes"}, "opção desconhecida: --janela"},
        {{"-x"}, "opção desconhecida: -x"},
        {{"cortes", "estoque"}, "janela desconhecida \"estoque\" (janelas: cortes, linhas, producao)"},
    };
    // A fresh HostOptions for each case, so that no value left by an earlier case can hide a
    // failure.
    for (const auto &c : cases) {
        HostOptions o;
        QString error;
        const QStringList arguments = args(c.arguments);
        EXPECT_FALSE(HostOptions::parse(arguments, o, error)) << arguments.join(u' ').toStdString();
        EXPECT_THAT(error.toStdString(), HasSubstr(c.error));
    }
}

TEST(HostOptions, TheDefaultDatabaseIsInTheUsersDataFolder)
{
    // The default path is built from XDG_DATA_HOME, so the test sets a known value and puts the
    // old one back at the end.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/dados");
    HostOptions o;
    // Without --demo or --db the path is korva/plant.db under the data folder. --demo switches the
    // file name to demo-plant.db, and an explicit --db wins over both.
    EXPECT_EQ(o.databasePath(), QStringLiteral("/srv/dados/korva/plant.db"));
    o.demo = true;
    EXPECT_EQ(o.databasePath(), QStringLiteral("/srv/dados/korva/demo-plant.db"));
    o.database = QStringLiteral("/outra/planta.db");
    EXPECT_EQ(o.databasePath(), QStringLiteral("/outra/planta.db"));
    // The help text shows the default path as resolved at run time, not a fixed string.
    EXPECT_THAT(HostOptions::helpText().toStdString(), HasSubstr("/srv/dados/korva/plant.db"));
    // isNull tells an unset variable from one set to an empty value, so the environment ends as it
    // was found.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
