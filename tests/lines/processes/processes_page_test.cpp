// The page of a line's processes: the process list and the stations of the current
// process, adding, changing and deleting through the process editor, and the check that
// decides whether the line's window may close.
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/processes_page.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/speed_button.h"
#include "processes_fixture.h"

#include <QComboBox>
#include <QLineEdit>

using namespace korva;
using namespace korva::test;

namespace {

// One process of a case, in the form addProcess takes: entry weighing code, exit weighing code,
// group.
struct Step {
    const char *entry;
    const char *exit;
    const char *group;
};

struct CloseCase {
    const char *name;
    std::vector<Step> processes;  // in sequence 1, 2, ...
    bool closes;
};

// The page is shown but not opened; each test calls abre after writing its rows.
class ProcessesPageTest : public ProcessesTest {
protected:
    void SetUp() override
    {
        ProcessesTest::SetUp();
        ASSERT_TRUE(showActive(page));
    }
    ProcessesPage page;
};

}  // namespace

TEST_F(ProcessesPageTest, CloseCheckFollowsTheAutomaticExitsOfTheLine)
{
    const QString warning = QStringLiteral("Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter "
                                           "um processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.");
    // An automatic exit needs the next process by sequence, in the same group, to have an
    // automatic entry: case 3 has a manual entry next, case 5 has an automatic one but in group B.
    // A manual-entry, automatic-exit step that comes last exempts the line (case 6); {A, A, A}
    // alone is refused because its entry is automatic.
    const CloseCase cases[] = {
        {"no processes", {}, true},
        {"manual weighing only", {{"M", "M", "A"}, {"M", "M", "A"}}, true},
        {"automatic exit followed by a manual entry", {{"M", "A", "A"}, {"M", "M", "A"}}, false},
        {"automatic exit followed by an automatic entry", {{"M", "A", "A"}, {"A", "M", "A"}}, true},
        {"the automatic entry that follows is in another group", {{"M", "A", "A"}, {"A", "M", "B"}}, false},
        {"manual entry, automatic exit as the last step", {{"M", "M", "A"}, {"M", "A", "A"}}, true},
        {"automatic exit without a next step", {{"A", "A", "A"}}, false},
        // Of several manual-entry, automatic-exit steps the first by sequence decides the
        // exemption: it has a next step, so the automatic exits are checked.
        {"two manual-entry, automatic-exit steps", {{"M", "A", "A"}, {"M", "A", "A"}}, false},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty line; the sequence number also serves as the process id.
        exec(QStringLiteral("delete from korva_pcp.linha_producao_processo where id_linha_producao = %1").arg(line));
        int sequence = 0;
        for (const Step &s : c.processes) {
            ++sequence;
            addProcess(sequence, sequence, QString::fromLatin1(s.entry), QString::fromLatin1(s.exit), QString::fromLatin1(s.group));
        }
        page.abre(line);
        const size_t asked = modals.asked().size();
        // A refusal shows the warning exactly once, and an allowed close asks nothing.
        if (!c.closes)
            modals.answerMessage(QMessageBox::Ok, warning);
        EXPECT_EQ(page.permiteFechar(), c.closes);
        EXPECT_EQ(modals.asked().size(), asked + (c.closes ? 0 : 1));
    }
}

TEST_F(ProcessesPageTest, ANewProcessTakesTheNextSequenceAfterGapsAndTheLineDefaults)
{
    const struct {
        std::vector<int> sequences;
        QString next;
    } cases[] = {{{}, QStringLiteral("1")}, {{1, 2, 5}, QStringLiteral("6")}};
    for (const auto &c : cases) {
        exec(QStringLiteral("delete from korva_pcp.linha_producao_processo where id_linha_producao = %1").arg(line));
        int process = 0;
        for (int sequence : c.sequences)
            addProcess(++process, sequence);
        page.abre(line);
        // The new row comes with the line's id, MANUAL weighing both ways, group A, the line's
        // production warehouse kWarehouse with its name, IMPRIMIR_ETIQUETA 0 and
        // GERAR_RESULTADO_CUSTO 1.
        modals.inWindow<TF_LinhaProducaoDetalheProcesso>([&](TF_LinhaProducaoDetalheProcesso &d) {
            EXPECT_EQ(d.DBEditSequencia->text(), c.next);
            EXPECT_EQ(d.DBEditLinha->text(), QString::number(line));
            EXPECT_EQ(d.DBComboEntrada->currentText(), QStringLiteral("MANUAL"));
            EXPECT_EQ(d.DBComboSaida->currentText(), QStringLiteral("MANUAL"));
            EXPECT_EQ(d.DBEditAgrupar->text(), QStringLiteral("A"));
            EXPECT_EQ(d.MainTable->field(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), kWarehouse);
            EXPECT_EQ(d.MainTable->field(QStringLiteral("DESCRICAO_ALMOXARIFADO")).asString(), QStringLiteral("Câmara de Testes"));
            EXPECT_EQ(d.MainTable->field(QStringLiteral("IMPRIMIR_ETIQUETA")).asInteger(), 0);
            EXPECT_EQ(d.MainTable->field(QStringLiteral("GERAR_RESULTADO_CUSTO")).asInteger(), 1);
            d.B_Sair->click();
        });
        modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja gravar"));
        page.B_IncluiProcesso->click();
        // Leaving without saving adds no row to the list.
        EXPECT_EQ(page.Q_Processos->recordCount(), int(c.sequences.size()));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(ProcessesPageTest, TheStationsShownFollowTheCurrentProcess)
{
    const int first = addProcess(1, 1);
    const int second = addProcess(2, 2);
    exec(QStringLiteral("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, id_linha_producao_processo, "
                        "tipo, id_parametro_balanca) values (901, %1, 'E', 1), (902, %2, 'S', 2), (903, %2, 'E', 1)")
             .arg(first)
             .arg(second));
    page.abre(line);
    // On the first process: entry station 1 from row 901, and no exit station.
    EXPECT_EQ(rows(*page.Q_TerminaisEntrada, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(page.Q_TerminaisSaida->isEmpty());
    // Selecting grid row 1 moves Q_Processos to record 1, the second process, and both station
    // lists follow it: entry 1 from row 903 and exit 2 from row 902.
    page.DBGridProcessos->setCurrentIndex(page.DBGridProcessos->model()->index(1, 0));
    EXPECT_EQ(page.Q_Processos->recNo(), 1);
    EXPECT_EQ(rows(*page.Q_TerminaisEntrada, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(*page.Q_TerminaisSaida, QStringLiteral("ID_PARAMETRO_BALANCA")), QStringList{QStringLiteral("2")});
}

TEST_F(ProcessesPageTest, DeletingAProcessAsksAndTakesItsStationsAlong)
{
    const int process = addProcess(1, 1);
    exec(QStringLiteral("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, id_linha_producao_processo, "
                        "tipo, id_parametro_balanca) values (901, %1, 'E', 1)")
             .arg(process));
    page.abre(line);
    // No keeps the row; the same click answered Yes deletes it.
    modals.answerMessage(QMessageBox::No, QStringLiteral("Deseja excluir registro?"));
    page.B_ExcluiProcesso->click();
    EXPECT_EQ(page.Q_Processos->recordCount(), 1);
    modals.answerMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir registro?"));
    page.B_ExcluiProcesso->click();
    EXPECT_TRUE(page.Q_Processos->isEmpty());
    // With no process left, B_AlteraProcesso is disabled.
    EXPECT_FALSE(page.B_AlteraProcesso->isEnabled());
    // The process's station row 901 was deleted along with it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.linha_producao_proc_terminal")), 0);
}
