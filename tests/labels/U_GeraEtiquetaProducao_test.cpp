/*
 * Tests the production label run against a simulated printer sink and against file ports, starting
 * it through the fixture's run helper or through TGeraEtiquetaTesteira::CriarEtq and then
 * inspecting the returned LabelJob. Recording fakes of the progress gauge, status bar and
 * confirmation panel all append to one shared Screen. A test can then compare the exact order of
 * window updates and check that they all arrived on the UI thread. The panel's whileShown hook
 * lets a test act while a run waits at its confirmation, which is how stopping, waiting and the
 * print lock are exercised. The second group prints line-oriented layouts to a port file and
 * checks padding, trimming, encoding and error messages.
 */
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/print_file.h"
#include "labels/print_lock.h"
#include "labels_fixture.h"
#include "printer_sink.h"

#include <QDir>
#include <thread>

using namespace korva;
using namespace korva::test;
using namespace std::chrono_literals;

namespace {

// Compares against the thread that owns the application object, so a QCoreApplication must exist
// whenever a recorder is called.
bool onUiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What the run did to the window's controls, in order.
struct Screen {
    QStringList events;
    // Sticky: one call made off the UI thread leaves this false for the rest of the test, whatever
    // later calls do.
    bool allOnUiThread = true;
    void add(const QString &event)
    {
        events << event;
        allOnUiThread = allOnUiThread && onUiThread();
    }
};

// Keeps the last position so progress() reads back what the run set; the maximum is only recorded,
// never stored.
class RecordingGauge : public labels::ProgressGauge {
public:
    explicit RecordingGauge(Screen &s) : screen(s) {}
    void setMaxValue(int maximum) override { screen.add(QStringLiteral("máximo %1").arg(maximum)); }
    void setProgress(int position) override
    {
        value = position;
        screen.add(QStringLiteral("posição %1").arg(position));
    }
    int progress() const override { return value; }
    Screen &screen;
    int value = 0;
};

// Records the reset to simple text as a fixed marker and every status text verbatim, so tests can
// expect run texts such as "Etiquetas : 1 de 0" directly.
class RecordingStatus : public labels::StatusBar {
public:
    explicit RecordingStatus(Screen &s) : screen(s) {}
    void clearPanelsToSimpleText() override { screen.add(QStringLiteral("texto simples")); }
    void setSimpleText(const QString &text) override { screen.add(text); }
    Screen &screen;
};

class RecordingPanel : public labels::ConfirmationPanel {
public:
    explicit RecordingPanel(Screen &s) : screen(s) {}
    // Records the showing first and runs the hook afterwards, so whatever the hook does happens
    // while the run waits at its confirmation and is listed after "confirmação".
    void showAndRepaint() override
    {
        screen.add(QStringLiteral("confirmação"));
        if (whileShown)
            whileShown();
    }
    void hidePanel() override { screen.add(QStringLiteral("fim da confirmação")); }
    Screen &screen;
    // Empty by default, in which case showing the panel only records the event.
    std::function<void()> whileShown;
};

class LabelThreadTest : public LabelsTest {
protected:
    void SetUp() override
    {
        LabelsTest::SetUp();
        // The sink must be listening before any job is built, since numbered aims every job at
        // sink.portName().
        ASSERT_TRUE(sink.start()) << sink.errorString().toStdString();
        // Prints the box number: each label is one job at the sink.
        addTemplateLayout(200, QStringLiteral("select :NUMERO_CAIXA numero from dual"), QStringLiteral("<<NUMERO>>"));
        addLine(11, QStringLiteral("7"));
    }
    // Decodes each job's bytes as UTF-8 and trims them, so trailing line endings or blanks do not
    // affect comparisons; the list keeps the order in which the sink received the jobs.
    QStringList printed() const
    {
        QStringList texts;
        for (const sim::PrintJob &j : sink.jobs())
            texts << QString::fromUtf8(j.data).trimmed();
        return texts;
    }
    labels::TEtiqueta numbered(int labels, const QString &number)
    {
        labels::TEtiqueta e = job(200, sink.portName());
        e.qtdEtiquetas = labels;
        e.numeroCaixa = number;
        e.idLinhaProducao = 11;
        return e;
    }

    sim::PrinterSink sink;
    // Declared before the three recorders because members are built in declaration order and each
    // recorder binds a reference to it when constructed.
    Screen screen;
    RecordingGauge gauge{screen};
    RecordingStatus status{screen};
    RecordingPanel panel{screen};
};

}  // namespace

TEST_F(LabelThreadTest, ZeroLabelsPrintOneAndTheWindowFollowsTheRun)
{
    labels::TEtiqueta e = numbered(0, QStringLiteral("000555"));
    e.BarraProgressao = &gauge;
    e.BarraStatus = &status;
    e.pnlConfirmaPesagem = &panel;
    const labels::LabelJob handle = run(e);

    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    EXPECT_EQ(printed(), QStringList{QStringLiteral("000555")});
    EXPECT_EQ(handle.etiquetasImpressas(), 1);
    // The first status text still shows the requested 0 while the gauge maximum is already 1 and
    // the position goes 0 then 1; the confirmation comes only after the final count.
    EXPECT_EQ(screen.events, (QStringList{QStringLiteral("texto simples"), QStringLiteral("Etiquetas : 1 de 0"),
                                          QStringLiteral("máximo 1"), QStringLiteral("posição 0"), QStringLiteral("posição 1"),
                                          QStringLiteral("Etiquetas Impressas: 1 de 1"), QStringLiteral("confirmação"),
                                          QStringLiteral("fim da confirmação")}));
    // Every recorder call, including those made while the label was printing, reached the UI
    // thread.
    EXPECT_TRUE(screen.allOnUiThread);
}

TEST_F(LabelThreadTest, AGivenBoxNumberIsForTheFirstLabelOnly)
{
    // The sequence is set so its next value is 42: label 1 keeps the given 000555, label 2 takes
    // 42 and label 3 takes 43, each written as eight digits plus the factory code 007.
    nextBoxNumberIs(42);
    const labels::LabelJob handle = run(numbered(3, QStringLiteral("000555")));
    ASSERT_TRUE(sink.waitForJobs(3, 30s));
    // Company 1 numbers with eight digits and the line's factory code.
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("000555"), QStringLiteral("00000042007"), QStringLiteral("00000043007")}));
    EXPECT_EQ(handle.etiquetasImpressas(), 3);
}

TEST_F(LabelThreadTest, AnEmptyNumberIsGeneratedAndIsentoNeverIs)
{
    // The empty number draws 42 from the sequence; both exempt runs print their number unchanged,
    // case included, and on every label, unlike a given number, which serves only the first label.
    nextBoxNumberIs(42);
    run(numbered(1, QString()));
    run(numbered(2, QStringLiteral("isento")));
    run(numbered(1, QStringLiteral("ISENTO")));
    ASSERT_TRUE(sink.waitForJobs(4, 30s));
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("00000042007"), QStringLiteral("isento"), QStringLiteral("isento"),
                                      QStringLiteral("ISENTO")}));
    // Reading nextval itself consumes a value, and 43 here means only the empty number drew from
    // the sequence after it was set to 42.
    EXPECT_EQ(scalar(QStringLiteral("select korva_pcp.sq_numero_caixa.nextval from dual")).toInt64(), 43)
        << "an exempt box takes no number";
}

TEST_F(LabelThreadTest, ARunAskedToStopEndsBeforeItsNextLabel)
{
    labels::TEtiqueta e = numbered(3, QStringLiteral("000555"));
    e.pnlConfirmaPesagem = &panel;
    // Declared first so the hook can capture it by reference; it is assigned from CriarEtq before
    // the test starts waiting.
    labels::LabelJob handle;
    // Asks the run to stop while its first confirmation is up; the run finishes that label and
    // prints no more, so one of the three labels is counted.
    panel.whileShown = [&] { handle.Terminate(); };
    handle = labels::TGeraEtiquetaTesteira::CriarEtq(e, false);
    ASSERT_TRUE(waitUntil([&] { return handle.processoTerminado(); }));
    EXPECT_EQ(handle.etiquetasImpressas(), 1);
    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    EXPECT_EQ(printed(), QStringList{QStringLiteral("000555")});
}

TEST_F(LabelThreadTest, TheCreatorWaitsForTheEndWithoutPolling)
{
    // A creator on a thread of its own (as the station's reading thread) sleeps until the
    // run ends; the run releases itself, the handle stays readable.
    labels::LabelJob handle = labels::TGeraEtiquetaTesteira::CriarEtq(numbered(2, QStringLiteral("000555")), false);
    bool ended = false;
    // ended is written on the creator thread and read here only after join, which orders the write
    // before the read.
    std::jthread creator([&] { ended = handle.waitFor(30s); });
    creator.join();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(handle.processoTerminado());
    EXPECT_EQ(handle.etiquetasImpressas(), 2);

    // A waiter asked to stop wakes although the run goes on.
    std::stop_source stop;
    // The stop is requested before waiting, so wait returns false at once instead of blocking on a
    // run that cannot finish while this thread is busy.
    stop.request_stop();
    labels::TEtiqueta slow = numbered(1, QStringLiteral("000556"));
    slow.pnlConfirmaPesagem = &panel;  // needs this thread, which is busy waiting
    labels::LabelJob second = labels::TGeraEtiquetaTesteira::CriarEtq(slow, false);
    EXPECT_FALSE(second.wait(stop.get_token()));
    // Only once this thread is free again can the run's confirmation go through and let the run
    // end.
    EXPECT_TRUE(waitUntil([&] { return second.processoTerminado(); }));
}

TEST_F(LabelThreadTest, AFailedLabelIsNotConfirmed)
{
    labels::TEtiqueta e = numbered(2, QStringLiteral("000555"));
    // No printer listens on this port, so opening the connection fails for each label.
    e.portaImpressora = QStringLiteral("127.0.0.1:%1").arg(deadPort());
    e.pnlConfirmaPesagem = &panel;
    const labels::LabelJob handle = run(e);
    EXPECT_EQ(handle.etiquetasImpressas(), 0);
    // No gauge or status bar is attached here, so an empty list means the panel was never shown
    // for a failed label.
    EXPECT_TRUE(screen.events.isEmpty()) << screen.events.join(u',').toStdString();
    // Two messages for two labels: a failed connection does not end the run, unlike the missing
    // layout in the next test.
    ASSERT_EQ(shown().size(), 2u) << "one message per label";
    EXPECT_EQ(shown()[0].text, QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(e.portaImpressora));

    // Without printing asked for, every label is confirmed.
    e.imprimeTesteira = false;
    run(e);
    // The list holds only this run's events because the failed run recorded none.
    EXPECT_EQ(screen.events, (QStringList{QStringLiteral("confirmação"), QStringLiteral("fim da confirmação"),
                                          QStringLiteral("confirmação"), QStringLiteral("fim da confirmação")}));
}

TEST_F(LabelThreadTest, AMissingLayoutEndsTheRun)
{
    labels::TEtiqueta e = numbered(3, QStringLiteral("000555"));
    // No layout 999 exists; the run stops at the first label, so three requested labels give a
    // single message.
    e.idLayoutImpressao = 999;
    const labels::LabelJob handle = run(e);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, QStringLiteral("Verifique a existência do Layout Informado(999)!"));
    // size is the message's font size, the same unit as in the line-layout cases' table below.
    EXPECT_EQ(shown()[0].size, 20);
    EXPECT_TRUE(shown()[0].sound);
    EXPECT_EQ(handle.etiquetasImpressas(), 0);
    // The failure text stays on the handle and can be read after the run has ended.
    EXPECT_FALSE(handle.falha().isEmpty());
}

TEST_F(LabelThreadTest, AnUnexpectedFailureEndsTheRunAndTheOperatorHearsOfIt)
{
    labels::TEtiqueta e = numbered(2, QStringLiteral("000555"));
    // A database name the run cannot use, blanks included; the only thing checked about the
    // message is that it names the base.
    e.dataBaseName = QStringLiteral(" outra_base ");
    const labels::LabelJob handle = run(e);
    EXPECT_EQ(handle.etiquetasImpressas(), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("outra_base"))) << shown()[0].text.toStdString();
    EXPECT_EQ(shown()[0].size, 20);
    // The handle's failure text is exactly the text shown to the operator.
    EXPECT_EQ(handle.falha(), shown()[0].text);
}

TEST_F(LabelThreadTest, TheSecondLayoutPrintsAfterTheFirstWhenThereIsOne)
{
    // Layout 201 prefixes "2a " so its job can be told apart from the first layout's at the sink.
    addTemplateLayout(201, QStringLiteral("select :NUMERO_CAIXA numero from dual"), QStringLiteral("2a <<NUMERO>>"));
    labels::TEtiqueta e = numbered(1, QStringLiteral("000555"));
    e.idLayoutImpressaoSecundaria = 0.7;  // no second layout
    EXPECT_EQ(run(e).etiquetasImpressas(), 1);
    e.idLayoutImpressaoSecundaria = 201;
    // One label with two layouts still counts as one label, although the sink receives two jobs,
    // the second layout's after the first's.
    EXPECT_EQ(run(e).etiquetasImpressas(), 1);
    // Three jobs in all: one from the first run and two from the second.
    ASSERT_TRUE(sink.waitForJobs(3, 30s));
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("000555"), QStringLiteral("000555"), QStringLiteral("2a 000555")}));
}

TEST_F(LabelThreadTest, DatasetsOfTheWindowAreReopenedAfterEachLabel)
{
    db::Query rastreabilidade, pallets, saldo;
    rastreabilidade.sql().setText(QStringLiteral("select 1 x from dual"));
    int reopened = 0;
    // Adds 1 per open on the UI thread and 100 otherwise, so a total of exactly 2 means two opens,
    // both on the UI thread.
    rastreabilidade.afterOpen = [&](db::Query &) { reopened += onUiThread() ? 1 : 100; };
    // This query cannot open, which makes each label report the pallet message checked below.
    pallets.sql().setText(QStringLiteral("select x from tabela_que_nao_existe"));
    saldo.sql().setText(QStringLiteral("select 'P1' codigo_produto from dual union all select 'P2' from dual "
                                       "union all select 'P3' from dual"));
    // Opened and moved to P2 before the run so the test can tell whether reopening restores the
    // current row.
    saldo.open();
    saldo.locate(QStringLiteral("CODIGO_PRODUTO"), db::Value(QStringLiteral("P2")));
    labels::TEtiqueta e = numbered(2, QStringLiteral("000555"));
    e.Q_Rastreabilidade = &rastreabilidade;
    e.Q_BuscaPallet = &pallets;
    e.Q_SaldoProducao = &saldo;
    run(e);

    // Two labels, so the traceability dataset was reopened once after each.
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(saldo.field(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("P2")) << "back on the same product";
    // One pallet message per label: the failed reopen after the first label did not keep the
    // second from being handled.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].text, QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"));
    EXPECT_EQ(shown()[0].size, 20);
    EXPECT_TRUE(shown()[0].sound);
}

TEST_F(LabelThreadTest, RunsOnAPortPrintOneAfterTheOtherWhileSpooledRunsGoAlongside)
{
    labels::TEtiqueta first = numbered(1, QStringLiteral("A"));
    first.pnlConfirmaPesagem = &panel;
    labels::LabelJob second, spooled;
    panel.whileShown = [&] {
        // The first run holds the print lock while its confirmation is up: a second run on
        // a port waits for it ...
        second = labels::TGeraEtiquetaTesteira::CriarEtq(numbered(1, QStringLiteral("B")), false);
        // A failed ASSERT here returns only from the lambda, not from the test; waiting() reaching
        // 1 is taken to mean the second run is queued on the lock.
        ASSERT_TRUE(waitUntil([] { return labels::PrintLock::instance().waiting() == 1; }));
        // ... and a spooled run does not.
        labels::TEtiqueta viaSpooler = numbered(1, QStringLiteral("C"));
        viaSpooler.usaSpoolImpressora = true;  // a template layout still goes to its port
        spooled = labels::TGeraEtiquetaTesteira::CriarEtq(viaSpooler, false);
        EXPECT_TRUE(spooled.waitFor(30s));
        // A and C are both out while the first run still holds the lock, and B has not finished.
        EXPECT_TRUE(sink.waitForJobs(2, 30s));
        EXPECT_FALSE(second.processoTerminado());
    };
    run(first);
    ASSERT_TRUE(waitUntil([&] { return second.processoTerminado(); }));
    ASSERT_TRUE(sink.waitForJobs(3, 30s));
    // B comes last: it printed only after the first run's confirmation ended and the lock was
    // released.
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
}

// ---------------------------------------------------------------------------------------
// Line-oriented layouts

namespace {

// Builds a constant ("C") field that prints its text as given; the width defaults to 0 and the
// last member, elimina, is 0.
LayoutField constant(const QString &text, int width = 0)
{
    return {QStringLiteral("C"), text, {}, width, 0};
}

class LineLayoutTest : public LabelsTest {
protected:
    // Runs a one-label job of the layout on a file port; the port receives the print file's
    // lines joined into one line.
    QByteArray printedOnPort(int layout)
    {
        // Removed first so the contents read afterwards come from this run alone.
        QFile::remove(portFile());
        run(job(layout, portFile()));
        return contents(portFile());
    }
};

}  // namespace

TEST_F(LineLayoutTest, FieldsArePaddedToTheirWidthAndOnlyTheLineIsTrimmed)
{
    // Record with fixo 1: A is padded to 5 and B to 3, giving "ABC  " + "XY ", and trimming the
    // whole line removes only B's trailing blank, keeping the blanks inside.
    addLineLayout(300, QStringLiteral("select 'ABC' a, 'XY' b from dual"),
                  {{1, {{QStringLiteral("V"), QStringLiteral("A"), {}, 5, 0}, {QStringLiteral("V"), QStringLiteral("B"), {}, 3, 0}}}});
    EXPECT_EQ(printedOnPort(300), QByteArray("ABC  XY\r\n"));
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
    // Using a layout stamps data_utilizacao on its row.
    EXPECT_FALSE(scalar(QStringLiteral("select data_utilizacao from korva_ven.layout_exp where id_layout_exp = 300")).isNull());
}

TEST_F(LineLayoutTest, EveryKindOfFieldInEveryShape)
{
    // Each record: "[", the field, "]"; fixed records give the brackets a width of 1.
    const QString sql = QStringLiteral("select 1234.5 valor, ' xy ' texto, to_date('15/03/2023', 'DD/MM/YYYY') dia from dual");
    // A fixed record pads each value on the right to its width, so " ab " becomes " ab   ".
    // elimina trims the value and drops the padding. A non-fixed record keeps the value as it
    // comes, so the number formatted with 99990D00 keeps its two leading blanks, "  1234,50".
    const struct {
        LayoutField field;
        int fixo;
        const char *line;
    } cases[] = {
        {{QStringLiteral("C"), QStringLiteral(" ab "), {}, 6, 0}, 1, "[ ab   ]"},
        {{QStringLiteral("C"), QStringLiteral(" ab "), {}, 6, 1}, 1, "[ab]"},
        {{QStringLiteral("C"), QStringLiteral(" ab "), {}, 6, 0}, 0, "[ ab ]"},
        {{QStringLiteral("C"), QStringLiteral(" ab "), {}, 6, 1}, 0, "[ab]"},
        {{QStringLiteral("V"), QStringLiteral("VALOR"), QStringLiteral("99990D00"), 10, 0}, 1, "[1234,50   ]"},
        {{QStringLiteral("V"), QStringLiteral("VALOR"), QStringLiteral("99990D00"), 10, 1}, 1, "[1234,50]"},
        {{QStringLiteral("V"), QStringLiteral("VALOR"), QStringLiteral("99990D00"), 10, 0}, 0, "[  1234,50]"},
        {{QStringLiteral("V"), QStringLiteral("VALOR"), QStringLiteral("99990D00"), 10, 1}, 0, "[1234,50]"},
        {{QStringLiteral("V"), QStringLiteral("DIA"), QStringLiteral("DD/MM/YYYY"), 12, 0}, 1, "[15/03/2023  ]"},
        {{QStringLiteral("V"), QStringLiteral("DIA"), QStringLiteral("DD/MM/YYYY"), 12, 1}, 1, "[15/03/2023]"},
        {{QStringLiteral("V"), QStringLiteral("DIA"), QStringLiteral("DD/MM/YYYY"), 12, 0}, 0, "[15/03/2023]"},
        {{QStringLiteral("V"), QStringLiteral("DIA"), QStringLiteral("DD/MM/YYYY"), 12, 1}, 0, "[15/03/2023]"},
        {{QStringLiteral("V"), QStringLiteral("TEXTO"), {}, 6, 0}, 1, "[ xy   ]"},
        {{QStringLiteral("V"), QStringLiteral("TEXTO"), {}, 6, 1}, 1, "[xy]"},
        {{QStringLiteral("V"), QStringLiteral("TEXTO"), {}, 6, 0}, 0, "[ xy ]"},
        {{QStringLiteral("V"), QStringLiteral("TEXTO"), {}, 6, 1}, 0, "[xy]"},
    };
    // Each case gets its own layout id from 310 up, so no case reuses another's rows.
    int layout = 310;
    for (const auto &c : cases) {
        addLineLayout(layout, sql, {{c.fixo, {constant(QStringLiteral("["), 1), c.field, constant(QStringLiteral("]"), 1)}}});
        EXPECT_EQ(printedOnPort(layout), QByteArray(c.line) + "\r\n")
            << c.field.conteudo.toStdString() << " fixo " << c.fixo << " elimina " << c.field.elimina;
        ++layout;
    }
    EXPECT_TRUE(shown().empty()) << shownTexts().join(u'\n').toStdString();
}

TEST_F(LineLayoutTest, RecordsAreLinesThatAPortReceivesAsOne)
{
    // Three records, each one line of the print file, reach the port joined, with a single CRLF at
    // the end.
    addLineLayout(330, QStringLiteral("select 'X' dado, :NUMERO_CAIXA numero from dual"),
                  {{0, {constant(QStringLiteral("^XA"))}},
                   {0, {constant(QStringLiteral("^FO50,50^FD")), {QStringLiteral("V"), QStringLiteral("DADO")}, constant(QStringLiteral("^FS"))}},
                   {0, {constant(QStringLiteral("^XZ"))}}});
    EXPECT_EQ(printedOnPort(330), QByteArray("^XA^FO50,50^FDX^FS^XZ\r\n"));
    // The print file is gone once the label is out.
    EXPECT_TRUE(QDir(labels::PrintFile::folder()).entryList({QStringLiteral("etiqueta_000123*")}, QDir::Files).isEmpty());
}

TEST_F(LineLayoutTest, PrintFilesAreWindows1252)
{
    addLineLayout(335, QStringLiteral("select 'Peça' produto from dual"),
                  {{0, {constant(QStringLiteral("Produção: ")), {QStringLiteral("V"), QStringLiteral("PRODUTO")}}}});
    // In Windows-1252, ç is byte E7 and ã is E3, one byte each; the literal is split after \xe7
    // because the hex escape would otherwise swallow the following a.
    EXPECT_EQ(printedOnPort(335), QByteArray("Produ\xe7\xe3o: Pe\xe7" "a\r\n"));
}

TEST_F(LineLayoutTest, AUnicodeFieldSendsTheWholeLabelStraightToThePrinter)
{
    // LineLayoutTest has no sink of its own, so this test starts one to receive the direct print.
    sim::PrinterSink sink;
    ASSERT_TRUE(sink.start());
    addLineLayout(340, QStringLiteral("select '5000E700' hex, 'Z' outro from dual"),
                  {{0, {constant(QStringLiteral("^XA^FD"))}},
                   {0, {{QStringLiteral("U"), QStringLiteral("HEX")}, {QStringLiteral("V"), QStringLiteral("OUTRO")}}},
                   {0, {constant(QStringLiteral("^FS^XZ"))}}});
    const labels::LabelJob handle = run(job(340, sink.portName()));
    ASSERT_TRUE(sink.waitForJobs(1, 30s));
    // The U field's hex text arrives as the characters it encodes, and the whole label goes out as
    // UTF-8 rather than through a Windows-1252 print file.
    EXPECT_EQ(sink.jobs().at(0).data, QStringLiteral("^XA^FDPçZ^FS^XZ\r\n").toUtf8());
    EXPECT_EQ(handle.etiquetasImpressas(), 1);
}

TEST_F(LineLayoutTest, ProblemsAreShownAndNothingIsPrinted)
{
    // The query returns no rows, so the message lists the bound parameters and their count.
    addLineLayout(350, QStringLiteral("select 1 x from dual where 1 = 0 and :NUMERO_CAIXA is not null"),
                  {{0, {{QStringLiteral("V"), QStringLiteral("X")}}}});
    // The trailing 0 makes the layout inactive, which yields two messages: the inactive warning
    // and then the print error.
    addLineLayout(351, QStringLiteral("select 1 x from dual"), {{0, {constant(QStringLiteral("^XA"))}}}, 0);
    addLineLayout(352, QStringLiteral("select x from tabela_que_nao_existe"), {{0, {constant(QStringLiteral("^XA"))}}});
    // Refers to a column NAO_HA that the query does not return.
    addLineLayout(353, QStringLiteral("select 1 x from dual"), {{0, {{QStringLiteral("V"), QStringLiteral("NAO_HA")}}}});
    addLineLayout(354, QStringLiteral("select 1 x from dual"), {{0, {constant(QStringLiteral("^XA"))}}});
    // A TCP port no printer listens on; the last case instead points the port file into a folder
    // that does not exist.
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(deadPort());
    const struct {
        int layout;
        QString port;
        std::vector<std::pair<const char *, int>> messages;  // text part, font size
    } cases[] = {
        {350, portFile(), {{"Etiqueta não impressa, faça a pesagem novamente.Layout (350) ! Parametros: NUMERO_CAIXA = 000123\r"
                            "Total parametros: 1", 20}}},
        {351, portFile(), {{"O Layout Informado(351) encontra-se inativo! Por favor, verifique!", 20},
                           {"Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r351 - Linhas 351!\r\r", 9}}},
        {352, portFile(), {{"Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r352 - Linhas 352!\r\rno such table", 9}}},
        {353, portFile(), {{"Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r353 - Linhas 353!\r\r", 9}}},
        {354, dead, {{"Problemas ao abrir a porta 127.0.0.1:", 20}}},
        {354, folder.filePath(QStringLiteral("nao_existe/porta")), {{"Problemas ao abrir a porta ", 20}}},
    };
    for (const auto &c : cases) {
        // Clears the fixture's message list so each case sees only its own messages.
        messages.clear();
        QFile::remove(portFile());
        const labels::LabelJob handle = run(job(c.layout, c.port));
        EXPECT_EQ(handle.etiquetasImpressas(), 0) << c.layout;
        // No port file may appear: each of these problems stops the label before anything is
        // written.
        EXPECT_FALSE(QFile::exists(portFile())) << c.layout;
        const std::vector<ShownMessage> got = shown();
        ASSERT_EQ(got.size(), c.messages.size()) << c.layout << ": " << shownTexts().join(u'\n').toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
            // Messages are matched by prefix or substring because some end in the database's own
            // error text or in a port number.
            EXPECT_TRUE(got[i].text.startsWith(QString::fromUtf8(c.messages[i].first))
                        || got[i].text.contains(QString::fromUtf8(c.messages[i].first)))
                << c.layout << ": " << got[i].text.toStdString();
            // The print-error messages use size 9, all the others 20.
            EXPECT_EQ(got[i].size, c.messages[i].second) << c.layout;
            EXPECT_TRUE(got[i].sound);
        }
    }
}
