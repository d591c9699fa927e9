// The editors of a line's processes, stations, inputs and indicators in the session's
// language: the window's title, captions of each kind (label, check box, group, button and
// its hint, tab, grid column) and the messages the editor shows.
#include "lines/processes/U_LinhaProducaoDetalheIndicadores.h"
#include "lines/processes/U_LinhaProducaoDetalheIndicadoresItens.h"
#include "lines/processes/U_LinhaProducaoDetalheInsumos.h"
#include "lines/processes/U_LinhaProducaoDetalheProcesso.h"
#include "lines/processes/U_LinhaProducaoDetalheProcessoTerminal.h"
#include "platform/ui/dataset_grid.h"
#include "processes_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace korva;
using namespace korva::test;

namespace {

// Builds a new window of the given type behind the ui::Form interface. Each case stores it as a
// plain function pointer, so its window is built only after the language has been set.
template <typename Window>
std::unique_ptr<ui::Form> make()
{
    return std::make_unique<Window>();
}

// Returns a reader that finds the child of type Control by object name and returns one of its Qt
// properties as a string. A missing child yields "<no NAME>", which shows up in the failure
// message instead of crashing the test.
template <typename Control>
std::function<QString(ui::Form &)> property(const char *name, const char *propertyName)
{
    return [name, propertyName](ui::Form &w) {
        const auto *control = w.findChild<Control *>(QString::fromLatin1(name));
        return control ? control->property(propertyName).toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    };
}

// Finds the page by name and returns its tab text from the QTabWidget that an unnamed findChild
// returns. If either the page or the tab widget is missing, it yields "<no tab>".
std::function<QString(ui::Form &)> tab(const char *page)
{
    return [page](ui::Form &w) {
        auto *widget = w.findChild<QWidget *>(QString::fromLatin1(page));
        auto *tabs = w.findChild<QTabWidget *>();
        return tabs && widget ? tabs->tabText(tabs->indexOf(widget)) : QStringLiteral("<no tab>");
    };
}

// Reads the horizontal header of the grid's model at a zero-based column index, so 3 means the
// fourth column.
std::function<QString(ui::Form &)> columnTitle(const char *grid, int index)
{
    return [grid, index](ui::Form &w) {
        auto *g = w.findChild<ui::DatasetGrid *>(QString::fromLatin1(grid));
        return g ? g->model()->headerData(index, Qt::Horizontal).toString() : QStringLiteral("<no grid>");
    };
}

}  // namespace

TEST_F(ProcessesTest, TheEditorsSpeakTheSessionsLanguage)
{
    using Texts = std::array<const char *, 3>;  // Portuguese, Spanish, English
    // window only labels the trace. title, captions and messages hold one text per language.
    // message is the key passed to translated(), and nullptr skips the message check, as in the
    // indicator case.
    const struct {
        const char *window;
        std::unique_ptr<ui::Form> (*make)();
        Texts title;
        std::vector<std::pair<std::function<QString(ui::Form &)>, Texts>> captions;
        const char *message;
        Texts messages;
    } cases[] = {
        {"process",
         make<TF_LinhaProducaoDetalheProcesso>,
         {"Linha de Produção Detalhe Processos Produção", "Línea de Producción Detalle Procesos de Producción",
          "Production Line Production Process Details"},
         {{property<QLabel>("LabelSequencia", "text"), {"Sequência", "Secuencia", "Sequence"}},
          {property<QCheckBox>("DBCheckImprimirEtiqueta", "text"), {"Imprimir Etiqueta", "Imprimir Etiqueta", "Print Label"}},
          {property<QGroupBox>("GroupBoxTerminais", "title"),
           {"Estação de Trabalho Utilizadas no Processo", "Estaciones de Trabajo Utilizadas en el Proceso",
            "Work Stations Used in the Process"}},
          {tab("TabSaida"), {"Saída", "Salida", "Output"}},
          {property<QToolButton>("B_ExcluiTerminalSaida", "text"),
           {"Excluir terminais de saída", "Excluir terminales de salida", "Delete output terminals"}},
          {columnTitle("DBGridEntrada", 3), {"Produtos Relacionados", "Productos Relacionados", "Related Products"}}},
         "AgruparObrigatorio",
         {"Atenção! O campo Agrupar deve ser preenchido!", "¡Atención! ¡El campo Agrupar debe ser llenado!",
          "Attention! The Group field must be filled in!"}},
        {"station",
         make<TF_LinhaProducaoDetalheProcessoTerminal>,
         {"Detalhes Estação de Trabalho", "Detalles Estación de Trabajo", "Work Station Details"},
         {{property<QLabel>("LabelEstacao", "text"), {"Nome Computador", "Nombre de la Computadora", "Computer Name"}},
          {property<QToolButton>("B_IncluiProdutos", "toolTip"),
           {"Inclui um produto na estação", "Incluye un producto en la estación", "Adds a product to the station"}},
          {columnTitle("DBGridProdutos", 2), {"Und", "Und", "Unit"}}},
         "EstacaoIndisponivel",
         {"Estação não cadastrada no Sistema ou já cadastrada para este processo!",
          "¡Estación no registrada en el Sistema o ya registrada para este proceso!",
          "Station not registered in the System or already registered for this process!"}},
        {"inputs",
         make<TF_LinhaProducaoDetalheInsumos>,
         {"Linha Produção Insumos", "Línea Producción Insumos", "Production Line Inputs"},
         {{property<QLabel>("LabelConta", "text"), {"Conta Débito", "Cuenta Débito", "Debit Account"}}},
         "GrupoInativo",
         {"Atenção! O grupo informado não está ativo! Por favor verifique!",
          "¡Atención! ¡El grupo informado no está activo! ¡Por favor verifique!",
          "Attention! The group given is not active! Please check!"}},
        {"indicator",
         make<TF_LinhaProducaoDetalheIndicadores>,
         {"Detalhes Linha de Produção - Indicadores", "Detalles Línea de Producción - Indicadores",
          "Production Line Details - Indicators"},
         {{property<QGroupBox>("GroupBoxItens", "title"), {"Itens", "Ítems", "Items"}},
          {property<QToolButton>("B_AlteraItem", "text"), {"Altera Item Indicador", "Modifica Ítem Indicador", "Change Indicator Item"}},
          {columnTitle("DBGridItens", 2), {"Faixa Inicial", "Rango Inicial", "Range Start"}}},
         nullptr,
         {}},
        {"indicator item",
         make<TF_LinhaProducaoDetalheIndicadoresItens>,
         {"Detalhes Linha de Produção - Indicadores Itens", "Detalles Línea de Producción - Ítems de Indicadores",
          "Production Line Details - Indicator Items"},
         {{property<QLabel>("LabelCor", "text"), {"Cor", "Color", "Color"}}},
         "FaixaFinalSobreposta",
         {"Atenção! A Faixa Final informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.",
          "¡Atención! El Rango Final informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.",
          "Attention! The Range End given already lies within another registered range. Please check."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // Each window is built in Portuguese, whatever language the previous case left active.
        dispatcher.setActiveLanguage(1);
        const std::unique_ptr<ui::Form> w = c.make();
        // Built in one language, switched to every other while open.
        for (int language : {1, 2, 3, 1}) {
            SCOPED_TRACE(language);
            // The window stays open while the language changes, so every text must update in
            // place. The sequence ends on 1 to check the return to the language the window was
            // built in.
            dispatcher.setActiveLanguage(language);
            // The language number maps to an index in Texts. For example, language 3 gives index
            // 2, which is the English text.
            const size_t l = size_t(language - 1);
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title[l]));
            for (const auto &[read, texts] : c.captions)
                EXPECT_EQ(read(*w), QString::fromUtf8(texts[l]));
            if (c.message) {
                // translated() turns a message key into the active language's sentence. For
                // example, "AgruparObrigatorio" under language 2 must give the Spanish text.
                EXPECT_EQ(w->translated(QString::fromLatin1(c.message)), QString::fromUtf8(c.messages[l]));
            }
        }
    }
}
