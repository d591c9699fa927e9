/*
 * Holds, for each of five line editors, its captions, tooltips, tab titles, grid column titles and
 * messages in Portuguese, Spanish and English, and turns them into translation tables looked up by
 * the editor window's object name. kWindows pairs each window name with its list. table builds
 * every table on its first call, starting each from the framework detail window's translations and
 * adding that editor's list, and keeps them for the rest of the run. The Kind of an entry tells
 * addTexts where the text goes: a property of a named child, a tab, a numbered grid column, or a
 * message fetched by its key. caption makes labels with no text whose object names are keys in
 * these lists, so the text they show comes from the table.
 */
#include "lines/processes/processes_texts.h"

#include "framework/C_DetailGrid5.h"
#include "lines/common/window_texts.h"

#include <QLabel>
#include <map>
#include <span>
#include <utility>

namespace korva::processes_texts {

namespace {

using window_texts::Kind;
using window_texts::Text;

// The process of a line, with the stations it weighs on
constexpr Text kProcessoTexts[] = {
    {Kind::Property, "", "windowTitle", "Linha de Produção Detalhe Processos Produção",
     "Línea de Producción Detalle Procesos de Producción", "Production Line Production Process Details"},
    {Kind::Property, "LabelLinha", "text", "Linha", "Línea", "Line"},
    {Kind::Property, "LabelProcesso", "text", "Processo", "Proceso", "Process"},
    {Kind::Property, "LabelSequencia", "text", "Sequência", "Secuencia", "Sequence"},
    {Kind::Property, "LabelAgrupar", "text", "Agrupar", "Agrupar", "Group"},
    {Kind::Property, "LabelPesagemEntrada", "text", "Pesagem Entrada", "Pesaje Entrada", "Input Weighing"},
    {Kind::Property, "LabelPesagemSaida", "text", "Pesagem Saída", "Pesaje Salida", "Output Weighing"},
    {Kind::Property, "LabelAlmoxarifado", "text", "Almoxarifado", "Almacén", "Warehouse"},
    {Kind::Property, "DBCheckImprimirEtiqueta", "text", "Imprimir Etiqueta", "Imprimir Etiqueta", "Print Label"},
    {Kind::Property, "DBCheckAnaliseResultado", "text", "Custeio - Análise Resultado", "Costeo - Análisis de Resultado",
     "Costing - Result Analysis"},
    {Kind::Property, "GroupBoxTerminais", "title", "Estação de Trabalho Utilizadas no Processo",
     "Estaciones de Trabajo Utilizadas en el Proceso", "Work Stations Used in the Process"},
    {Kind::Tab, "TabEntrada", nullptr, "Entrada", "Entrada", "Input"},
    {Kind::Tab, "TabSaida", nullptr, "Saída", "Salida", "Output"},
    {Kind::Property, "B_IncluiTerminalEntrada", "text", "Incluir terminais de entrada", "Incluir terminales de entrada",
     "Add input terminals"},
    {Kind::Property, "B_IncluiTerminalSaida", "text", "Incluir terminais de saída", "Incluir terminales de salida",
     "Add output terminals"},
    {Kind::Property, "B_ExcluiTerminalEntrada", "text", "Excluir terminais de entrada", "Excluir terminales de entrada",
     "Delete input terminals"},
    {Kind::Property, "B_ExcluiTerminalSaida", "text", "Excluir terminais de saída", "Excluir terminales de salida",
     "Delete output terminals"},
    {Kind::Property, "B_AlteraTerminalEntrada", "text", "Altera Terminal", "Modifica Terminal", "Change Terminal"},
    {Kind::Property, "B_AlteraTerminalSaida", "text", "Altera Terminal", "Modifica Terminal", "Change Terminal"},
    {Kind::Property, "B_IncluiTerminalEntrada", "toolTip", "Inclui uma estação de trabalho", "Incluye una estación de trabajo",
     "Adds a work station"},
    {Kind::Property, "B_IncluiTerminalSaida", "toolTip", "Inclui uma estação de trabalho", "Incluye una estación de trabajo",
     "Adds a work station"},
    {Kind::Property, "B_ExcluiTerminalEntrada", "toolTip", "Exclui a estação de trabalho selecionada",
     "Excluye la estación de trabajo seleccionada", "Deletes the selected work station"},
    {Kind::Property, "B_ExcluiTerminalSaida", "toolTip", "Exclui a estação de trabalho selecionada",
     "Excluye la estación de trabajo seleccionada", "Deletes the selected work station"},
    {Kind::Property, "B_AlteraTerminalEntrada", "toolTip", "Altera a estação de trabalho selecionada",
     "Modifica la estación de trabajo seleccionada", "Changes the selected work station"},
    {Kind::Property, "B_AlteraTerminalSaida", "toolTip", "Altera a estação de trabalho selecionada",
     "Modifica la estación de trabajo seleccionada", "Changes the selected work station"},
    {Kind::Column, "DBGridEntrada", "0", "Cód.", "Cód.", "Code"},
    {Kind::Column, "DBGridEntrada", "1", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {Kind::Column, "DBGridEntrada", "2", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {Kind::Column, "DBGridEntrada", "3", "Produtos Relacionados", "Productos Relacionados", "Related Products"},
    {Kind::Column, "DBGridSaida", "0", "Cód.", "Cód.", "Code"},
    {Kind::Column, "DBGridSaida", "1", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {Kind::Column, "DBGridSaida", "2", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {Kind::Column, "DBGridSaida", "3", "Produtos Relacionados", "Productos Relacionados", "Related Products"},
    {Kind::Message, "SequenciaObrigatoria", nullptr, "Atenção! É obrigatório informar uma sequência!",
     "¡Atención! ¡Es obligatorio informar una secuencia!", "Attention! A sequence must be given!"},
    {Kind::Message, "ProcessoObrigatorio", nullptr, "Atenção! É obrigatório informar um Processo!",
     "¡Atención! ¡Es obligatorio informar un Proceso!", "Attention! A Process must be given!"},
    {Kind::Message, "AgruparObrigatorio", nullptr, "Atenção! O campo Agrupar deve ser preenchido!",
     "¡Atención! ¡El campo Agrupar debe ser llenado!", "Attention! The Group field must be filled in!"},
    {Kind::Message, "ProcessoRepetido", nullptr, "Atenção! Este processo já está cadastrado para esta linha de produção!",
     "¡Atención! ¡Este proceso ya está registrado para esta línea de producción!",
     "Attention! This process is already registered for this production line!"},
    {Kind::Message, "ProcessoInexistente", nullptr, "Processo não cadastrado no sistema! Por favor, verifique! ",
     "¡Proceso no registrado en el sistema! ¡Por favor, verifique! ", "Process not registered in the system! Please check! "},
    {Kind::Message, "AlmoxarifadoInexistente", nullptr, "Almoxarifado não cadastrado no Sistema! Por favor, verifique! ",
     "¡Almacén no registrado en el Sistema! ¡Por favor, verifique! ", "Warehouse not registered in the System! Please check! "},
    {Kind::Message, "ExcluirSelecionados", nullptr, "Deseja excluir o(s) registro(s) selecionado(s)?",
     "¿Desea excluir el(los) registro(s) seleccionado(s)?", "Do you want to delete the selected record(s)?"},
};

// A work station of a process, with the products it makes
constexpr Text kTerminalTexts[] = {
    {Kind::Property, "", "windowTitle", "Detalhes Estação de Trabalho", "Detalles Estación de Trabajo", "Work Station Details"},
    {Kind::Property, "LabelCodigo", "text", "Código", "Código", "Code"},
    {Kind::Property, "LabelNomeAlias", "text", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {Kind::Property, "LabelEstacao", "text", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {Kind::Property, "GroupBoxProdutos", "title", "Produtos", "Productos", "Products"},
    {Kind::Property, "B_IncluiProdutos", "text", "Incluir Produtos", "Incluir Productos", "Add Products"},
    {Kind::Property, "B_IncluiProdutos", "toolTip", "Inclui um produto na estação", "Incluye un producto en la estación",
     "Adds a product to the station"},
    {Kind::Property, "B_ExcluiProdutos", "text", "Excluir Produtos", "Excluir Productos", "Delete Products"},
    {Kind::Property, "B_ExcluiProdutos", "toolTip", "Exclui o produto selecionado", "Excluye el producto seleccionado",
     "Deletes the selected product"},
    {Kind::Column, "DBGridProdutos", "0", "Produto", "Producto", "Product"},
    {Kind::Column, "DBGridProdutos", "1", "Descrição", "Descripción", "Description"},
    {Kind::Column, "DBGridProdutos", "2", "Und", "Und", "Unit"},
    {Kind::Message, "EstacaoIndisponivel", nullptr, "Estação não cadastrada no Sistema ou já cadastrada para este processo!",
     "¡Estación no registrada en el Sistema o ya registrada para este proceso!",
     "Station not registered in the System or already registered for this process!"},
    {Kind::Message, "ExcluirSelecionados", nullptr, "Deseja excluir o(s) registro(s) selecionado(s)?",
     "¿Desea excluir el(los) registro(s) seleccionado(s)?", "Do you want to delete the selected record(s)?"},
};

// An input family and group of a line with its debit account
constexpr Text kInsumosTexts[] = {
    {Kind::Property, "", "windowTitle", "Linha Produção Insumos", "Línea Producción Insumos", "Production Line Inputs"},
    {Kind::Property, "LabelFamilia", "text", "Família", "Familia", "Family"},
    {Kind::Property, "LabelGrupo", "text", "Grupo", "Grupo", "Group"},
    {Kind::Property, "LabelConta", "text", "Conta Débito", "Cuenta Débito", "Debit Account"},
    {Kind::Message, "FamiliaInexistente", nullptr, "Família não está cadastrada.", "Familia no está registrada.",
     "Family is not registered."},
    {Kind::Message, "GrupoInexistente", nullptr, "Grupo não está cadastrado ou não está ativo.",
     "Grupo no está registrado o no está activo.", "Group is not registered or is not active."},
    {Kind::Message, "ContaInexistente", nullptr, "Conta Contabil não está ativa ou não está cadastrada.",
     "Cuenta Contable no está activa o no está registrada.", "Ledger Account is not active or is not registered."},
    {Kind::Message, "GrupoObrigatorio", nullptr, "É obrigatório informar o grupo! Por favor verifique!",
     "¡Es obligatorio informar el grupo! ¡Por favor verifique!", "The group must be given! Please check!"},
    {Kind::Message, "FamiliaObrigatoria", nullptr, "É obrigatório informar a família! Por favor verifique!",
     "¡Es obligatorio informar la familia! ¡Por favor verifique!", "The family must be given! Please check!"},
    {Kind::Message, "ContaObrigatoria", nullptr, "É obrigatório informar a conta contábil de débito! Por favor verifique!",
     "¡Es obligatorio informar la cuenta contable de débito! ¡Por favor verifique!",
     "The debit ledger account must be given! Please check!"},
    {Kind::Message, "GrupoInativo", nullptr, "Atenção! O grupo informado não está ativo! Por favor verifique!",
     "¡Atención! ¡El grupo informado no está activo! ¡Por favor verifique!",
     "Attention! The group given is not active! Please check!"},
};

// An indicator of a line, with its coloured items
constexpr Text kIndicadoresTexts[] = {
    {Kind::Property, "", "windowTitle", "Detalhes Linha de Produção - Indicadores", "Detalles Línea de Producción - Indicadores",
     "Production Line Details - Indicators"},
    {Kind::Property, "LabelIndicador", "text", "Indicador", "Indicador", "Indicator"},
    {Kind::Property, "GroupBoxItens", "title", "Itens", "Ítems", "Items"},
    {Kind::Property, "B_IncluiItem", "text", "Inclui Item Indicador", "Incluye Ítem Indicador", "Add Indicator Item"},
    {Kind::Property, "B_IncluiItem", "toolTip", "Inclui um item no indicador", "Incluye un ítem en el indicador",
     "Adds an item to the indicator"},
    {Kind::Property, "B_ExcluiItem", "text", "Exclui Item Indicador", "Excluye Ítem Indicador", "Delete Indicator Item"},
    {Kind::Property, "B_ExcluiItem", "toolTip", "Exclui o item selecionado", "Excluye el ítem seleccionado",
     "Deletes the selected item"},
    {Kind::Property, "B_AlteraItem", "text", "Altera Item Indicador", "Modifica Ítem Indicador", "Change Indicator Item"},
    {Kind::Property, "B_AlteraItem", "toolTip", "Altera o item selecionado", "Modifica el ítem seleccionado",
     "Changes the selected item"},
    {Kind::Column, "DBGridItens", "0", "Segmento", "Segmento", "Segment"},
    {Kind::Column, "DBGridItens", "1", "Limite Inferior", "Límite Inferior", "Lower Limit"},
    {Kind::Column, "DBGridItens", "2", "Faixa Inicial", "Rango Inicial", "Range Start"},
    {Kind::Column, "DBGridItens", "3", "Faixa Final", "Rango Final", "Range End"},
    {Kind::Column, "DBGridItens", "4", "Cor", "Color", "Color"},
};

// An item of an indicator
constexpr Text kItensTexts[] = {
    {Kind::Property, "", "windowTitle", "Detalhes Linha de Produção - Indicadores Itens",
     "Detalles Línea de Producción - Ítems de Indicadores", "Production Line Details - Indicator Items"},
    {Kind::Property, "LabelSegmento", "text", "Segmento", "Segmento", "Segment"},
    {Kind::Property, "LabelLimiteInferior", "text", "Limite Inferior", "Límite Inferior", "Lower Limit"},
    {Kind::Property, "LabelFaixaInicial", "text", "Faixa Inicial", "Rango Inicial", "Range Start"},
    {Kind::Property, "LabelFaixaFinal", "text", "Faixa Final", "Rango Final", "Range End"},
    {Kind::Property, "LabelCor", "text", "Cor", "Color", "Color"},
    {Kind::Message, "CorObrigatoria", nullptr, "É Necessário informar a Cor", "Es Necesario informar el Color",
     "The Color must be given"},
    // The limit of the item's range that lies inside another item's range
    {Kind::Message, "FaixaInicialSobreposta", nullptr,
     "Atenção! A Faixa Inicial informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.",
     "¡Atención! El Rango Inicial informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.",
     "Attention! The Range Start given already lies within another registered range. Please check."},
    {Kind::Message, "FaixaFinalSobreposta", nullptr,
     "Atenção! A Faixa Final informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.",
     "¡Atención! El Rango Final informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.",
     "Attention! The Range End given already lies within another registered range. Please check."},
};

// The editors by their window's object name.
const struct {
    // The object name the editor window carries. table turns it into the map key with fromLatin1,
    // and every name listed is plain ASCII, so the key equals the name the window sets on itself.
    const char *window;
    // A view over one of the constexpr lists above. The span takes its length from the array, so
    // adding or removing an entry there needs no change here. The lists have static storage, so
    // the views stay valid for the whole run.
    std::span<const Text> texts;
} kWindows[] = {
    {"F_LinhaProducaoDetalheProcesso", kProcessoTexts},      {"F_LinhaProducaoDetalheProcessoTerminal", kTerminalTexts},
    {"F_LinhaProducaoDetalheInsumos", kInsumosTexts},        {"F_LinhaProducaoDetalheIndicadores", kIndicadoresTexts},
    {"F_LinhaProducaoDetalheIndicadoresItens", kItensTexts},
};

}  // namespace

// Returns the finished table of one editor. A window name missing from kWindows makes map::at
// throw std::out_of_range, so a new editor must get its row there before it calls this. The
// reference points into a function-local static map that is never changed after it is built and
// lasts until the program ends, so a caller may keep it.
const ui::TranslationTable &table(const QString &window)
{
    // Built once, on the first call from any editor; C++ runs the initialising lambda of a local
    // static only once, even when threads race to it. Later calls only search the map, so copying
    // the framework texts costs once per editor, not once per window opened.
    static const std::map<QString, ui::TranslationTable> tables = [] {
        std::map<QString, ui::TranslationTable> all;
        // Binds each row of the anonymous struct: name is the editor window's object name and
        // texts its span. Five rows give five tables.
        for (const auto &[name, texts] : kWindows) {
            // Each editor starts from a table object of its own, so texts added for one editor
            // never appear in another's. A key listed for two editors, such as ExcluirSelecionados
            // in the process and station lists, is held separately in each table.
            ui::TranslationTable t = TF_DetailGrid5::translations();
            // Adds the editor's entries after the framework's, in the order they are written in
            // the list. Where a child name appears twice, as B_IncluiTerminalEntrada does for text
            // and for toolTip, each entry sets a different property.
            window_texts::addTexts(t, texts);
            // emplace leaves the map unchanged when the name is already there, so a second
            // kWindows row with the same window name would be dropped silently. The table is moved
            // in rather than copied.
            all.emplace(QString::fromLatin1(name), std::move(t));
        }
        return all;
    }();
    // at rather than operator[], because the map is const and an unknown name must not insert an
    // empty table.
    return tables.at(window);
}

// Makes the label of a field with no text of its own. Its object name is the key a Kind::Property
// entry with the property "text" fills: for example, LabelSequencia gets Sequência, Secuencia or
// Sequence from the three columns of kProcessoTexts. The label must be created before the editor
// registers its table, or the table will not reach it.
QLabel *caption(const QString &objectName, QWidget *buddy, QWidget *parent)
{
    // The parent takes ownership, as with any Qt widget, so the caller need not delete the label.
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Linking the buddy makes a mnemonic in the caption, once the table supplies one, move the
    // focus to the field.
    label->setBuddy(buddy);
    return label;
}

}  // namespace korva::processes_texts
