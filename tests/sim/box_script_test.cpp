/*
 * Tests the box script language. parseScript turns each meaningful line into a ScriptStep that
 * carries its kind and its source line number. Comments and blank lines are skipped, but they
 * still count for numbering. A malformed line throws a ScriptError that gives the line and a
 * message. readScript does the same for a file and throws ScriptError when the file can't be read.
 * Each simulator's check() then validates a step list against that device.
 */
#include "aplipack_simulator.h"
#include "box_script.h"
#include "controller_client_simulator.h"
#include "plc_simulator.h"
#include "serial_line_simulator.h"

#include <gtest/gtest.h>

using namespace korva::sim;
using Kind = ScriptStep::Kind;

TEST(BoxScriptTest, EachLineBecomesOneStepInOrder)
{
    const QList<ScriptStep> steps = parseScript(QStringLiteral(
        "# roteiro de teste\r\n"
        "\n"
        "caixa produto=12345 etiqueta=123456 pecas=12 peso=10,250\n"
        "CAIXA produto=1 etiqueta=2 peso=0.5 temperatura=C tipo=2 peças=3\n"
        "texto   \\x02ABC \\\\ def\\r\n"
        "falha  no   read\n"
        "pausa 1500\n"
        "espera resposta\n"
        "espera entrada\n"
        "ritmo livre\n"
        "balança 9,9\n"
        "retira\n"));
    // Twelve source lines yield ten steps because the comment and the blank line are dropped.
    ASSERT_EQ(steps.size(), 10);
    EXPECT_EQ(steps[0].kind, Kind::Box);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].box.recordString(), QStringLiteral("0000123450000123456R1012%10250g"));
    // The keyword is case-insensitive, and "peças" is accepted with its accent. A weight of 0.5
    // becomes "500g". temperatura=C replaces the default "R", and tipo=2 replaces the default "1"
    // that follows it.
    EXPECT_EQ(steps[1].box.recordString(), QStringLiteral("0000000010000000002C2003%500g"));
    EXPECT_EQ(steps[2].kind, Kind::Text);
    EXPECT_EQ(steps[2].text, QStringLiteral("\x02" "ABC \\ def\r"));
    EXPECT_EQ(steps[3].kind, Kind::Fault);
    // The words of a fault are uppercased and joined by single spaces.
    EXPECT_EQ(steps[3].text, QStringLiteral("NO READ"));
    EXPECT_EQ(steps[4].kind, Kind::Pause);
    EXPECT_EQ(steps[4].milliseconds, 1500);
    EXPECT_EQ(steps[5].kind, Kind::WaitReply);
    EXPECT_EQ(steps[6].kind, Kind::WaitInput);
    EXPECT_EQ(steps[7].kind, Kind::Pace);
    EXPECT_EQ(steps[7].pacing, Pacing::Free);
    EXPECT_EQ(steps[8].kind, Kind::Scale);
    // The comma is read as a decimal mark, and "balança" is accepted with its cedilla.
    EXPECT_DOUBLE_EQ(steps[8].weight, 9.9);
    EXPECT_EQ(steps[9].kind, Kind::Withdraw);
    EXPECT_EQ(steps[9].line, 12);
}

TEST(BoxScriptTest, AMalformedLineIsNamedByItsNumber)
{
    const struct {
        const char *line;
        const char *message;
    } cases[] = {
        {"caixa produto=1 etiqueta=2", "produto, etiqueta e peso"},
        {"caixa produto=1 etiqueta=2 peso=10kg", "peso \"10kg\""},
        {"caixa produto=1 etiqueta=2 peso=1 pecas=doze", "peças \"doze\""},
        {"caixa produto=1 etiqueta=2 peso=1 cor=azul", "campo desconhecido"},
        {"caixa produto etiqueta=2 peso=1", "sem valor"},
        {"texto", "texto vazio"},
        {"texto abc\\q", "escape"},
        {"falha", "sem marca"},
        {"pausa um", "não é um número"},
        {"pausa -5", "não é um número"},
        {"espera caixa", "espera resposta"},
        {"ritmo rapido", "resposta, entrada ou livre"},
        {"balanca", "peso em kg"},
        {"retira agora", "não leva argumentos"},
        {"envia tudo", "passo desconhecido \"envia\""},
    };
    for (const auto &c : cases) {
        try {
            parseScript(QStringLiteral("# primeira\ncaixa produto=1 etiqueta=2 peso=1\n") + QString::fromUtf8(c.line));
            ADD_FAILURE() << "aceito: " << c.line;
        } catch (const ScriptError &e) {
            EXPECT_EQ(e.line(), 3) << c.line;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.line << " -> " << e.what();
        }
    }
}

TEST(BoxScriptTest, AMissingFileIsAScriptError)
{
    // A path that doesn't exist throws instead of returning an empty list.
    EXPECT_THROW(readScript(QStringLiteral("/nao/existe/roteiro.txt")), ScriptError);
}

// The example scripts shipped with korva-sim stay playable by their simulator.
TEST(BoxScriptTest, ExampleScriptsFitTheirSimulators)
{
    AplipackSimulator aplipack({});
    ControllerClientSimulator torfresma(Controller::Torfresma, {});
    ControllerClientSimulator wr(Controller::WrAutomacao, {});
    SerialLineSimulator serial({});
    PlcSimulator opc({});
    // Each example is checked through the common Simulator interface, whose check() throws
    // ScriptError when a step doesn't suit that device.
    const std::pair<const char *, const Simulator *> examples[] = {
        {"aplipack", &aplipack}, {"torfresma", &torfresma}, {"wr", &wr}, {"serial", &serial}, {"opc", &opc}};
    for (const auto &[name, simulator] : examples) {
        // The file name is the simulator's name plus ".txt" inside the KORVA_SIM_SCRIPTS folder.
        const QString file = QStringLiteral(KORVA_SIM_SCRIPTS "/%1.txt").arg(QLatin1String(name));
        try {
            const QList<ScriptStep> steps = readScript(file);
            EXPECT_FALSE(steps.isEmpty()) << name;
            simulator->check(steps);
        } catch (const ScriptError &e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}
