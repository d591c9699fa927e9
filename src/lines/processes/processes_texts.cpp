#include "lines/processes/processes_texts.h"

#include "framework/C_DetailGrid5.h"
#include "lines/common/window_texts.h"

#include <QLabel>
#include <map>

namespace korva::processes_texts {

namespace {

constexpr const char *kProcesso = "F_LinhaProducaoDetalheProcesso";
constexpr const char *kTerminal = "F_LinhaProducaoDetalheProcessoTerminal";
constexpr const char *kInsumos = "F_LinhaProducaoDetalheInsumos";
constexpr const char *kIndicadores = "F_LinhaProducaoDetalheIndicadores";
constexpr const char *kItens = "F_LinhaProducaoDetalheIndicadoresItens";

// What an entry names: a property of a control (an empty name is the window), the title
// of the tab holding a page, a grid's column title ("grid" and the column's position in
// `property`), or a message the window shows (its id).
enum class Kind { Property, Tab, Column, Message };

struct Text {
    const char *window;
    Kind kind;
    const char *name;
    const char *property;
    const char *portuguese;
    const char *spanish;
    const char *english;
};

constexpr Text kTexts[] = {
    // The process of a line, with the stations it weighs on
    {kProcesso, Kind::Property, "", "windowTitle", "Linha de Produção Detalhe Processos Produção",
     "Línea de Producción Detalle Procesos de Producción", "Production Line Production Process Details"},
    {kProcesso, Kind::Property, "LabelLinha", "text", "Linha", "Línea", "Line"},
    {kProcesso, Kind::Property, "LabelProcesso", "text", "Processo", "Proceso", "Process"},
    {kProcesso, Kind::Property, "LabelSequencia", "text", "Sequência", "Secuencia", "Sequence"},
    {kProcesso, Kind::Property, "LabelAgrupar", "text", "Agrupar", "Agrupar", "Group"},
    {kProcesso, Kind::Property, "LabelPesagemEntrada", "text", "Pesagem Entrada", "Pesaje Entrada", "Input Weighing"},
    {kProcesso, Kind::Property, "LabelPesagemSaida", "text", "Pesagem Saída", "Pesaje Salida", "Output Weighing"},
    {kProcesso, Kind::Property, "LabelAlmoxarifado", "text", "Almoxarifado", "Almacén", "Warehouse"},
    {kProcesso, Kind::Property, "DBCheckImprimirEtiqueta", "text", "Imprimir Etiqueta", "Imprimir Etiqueta", "Print Label"},
    {kProcesso, Kind::Property, "DBCheckAnaliseResultado", "text", "Custeio - Análise Resultado",
     "Costeo - Análisis de Resultado", "Costing - Result Analysis"},
    {kProcesso, Kind::Property, "GroupBoxTerminais", "title", "Estação de Trabalho Utilizadas no Processo",
     "Estaciones de Trabajo Utilizadas en el Proceso", "Work Stations Used in the Process"},
    {kProcesso, Kind::Tab, "TabEntrada", nullptr, "Entrada", "Entrada", "Input"},
    {kProcesso, Kind::Tab, "TabSaida", nullptr, "Saída", "Salida", "Output"},
    {kProcesso, Kind::Property, "B_IncluiTerminalEntrada", "text", "Incluir terminais de entrada",
     "Incluir terminales de entrada", "Add input terminals"},
    {kProcesso, Kind::Property, "B_IncluiTerminalSaida", "text", "Incluir terminais de saída", "Incluir terminales de salida",
     "Add output terminals"},
    {kProcesso, Kind::Property, "B_ExcluiTerminalEntrada", "text", "Excluir terminais de entrada",
     "Excluir terminales de entrada", "Delete input terminals"},
    {kProcesso, Kind::Property, "B_ExcluiTerminalSaida", "text", "Excluir terminais de saída", "Excluir terminales de salida",
     "Delete output terminals"},
    {kProcesso, Kind::Property, "B_AlteraTerminalEntrada", "text", "Altera Terminal", "Modifica Terminal", "Change Terminal"},
    {kProcesso, Kind::Property, "B_AlteraTerminalSaida", "text", "Altera Terminal", "Modifica Terminal", "Change Terminal"},
    {kProcesso, Kind::Property, "B_IncluiTerminalEntrada", "toolTip", "Inclui uma estação de trabalho",
     "Incluye una estación de trabajo", "Adds a work station"},
    {kProcesso, Kind::Property, "B_IncluiTerminalSaida", "toolTip", "Inclui uma estação de trabalho",
     "Incluye una estación de trabajo", "Adds a work station"},
    {kProcesso, Kind::Property, "B_ExcluiTerminalEntrada", "toolTip", "Exclui a estação de trabalho selecionada",
     "Excluye la estación de trabajo seleccionada", "Deletes the selected work station"},
    {kProcesso, Kind::Property, "B_ExcluiTerminalSaida", "toolTip", "Exclui a estação de trabalho selecionada",
     "Excluye la estación de trabajo seleccionada", "Deletes the selected work station"},
    {kProcesso, Kind::Property, "B_AlteraTerminalEntrada", "toolTip", "Altera a estação de trabalho selecionada",
     "Modifica la estación de trabajo seleccionada", "Changes the selected work station"},
    {kProcesso, Kind::Property, "B_AlteraTerminalSaida", "toolTip", "Altera a estação de trabalho selecionada",
     "Modifica la estación de trabajo seleccionada", "Changes the selected work station"},
    {kProcesso, Kind::Column, "DBGridEntrada", "0", "Cód.", "Cód.", "Code"},
    {kProcesso, Kind::Column, "DBGridEntrada", "1", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {kProcesso, Kind::Column, "DBGridEntrada", "2", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {kProcesso, Kind::Column, "DBGridEntrada", "3", "Produtos Relacionados", "Productos Relacionados", "Related Products"},
    {kProcesso, Kind::Column, "DBGridSaida", "0", "Cód.", "Cód.", "Code"},
    {kProcesso, Kind::Column, "DBGridSaida", "1", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {kProcesso, Kind::Column, "DBGridSaida", "2", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {kProcesso, Kind::Column, "DBGridSaida", "3", "Produtos Relacionados", "Productos Relacionados", "Related Products"},
    {kProcesso, Kind::Message, "SequenciaObrigatoria", nullptr, "Atenção! É obrigatório informar uma sequência!",
     "¡Atención! ¡Es obligatorio informar una secuencia!", "Attention! A sequence must be given!"},
    {kProcesso, Kind::Message, "ProcessoObrigatorio", nullptr, "Atenção! É obrigatório informar um Processo!",
     "¡Atención! ¡Es obligatorio informar un Proceso!", "Attention! A Process must be given!"},
    {kProcesso, Kind::Message, "AgruparObrigatorio", nullptr, "Atenção! O campo Agrupar deve ser preenchido!",
     "¡Atención! ¡El campo Agrupar debe ser llenado!", "Attention! The Group field must be filled in!"},
    {kProcesso, Kind::Message, "ProcessoRepetido", nullptr,
     "Atenção! Este processo já está cadastrado para esta linha de produção!",
     "¡Atención! ¡Este proceso ya está registrado para esta línea de producción!",
     "Attention! This process is already registered for this production line!"},
    {kProcesso, Kind::Message, "ProcessoInexistente", nullptr, "Processo não cadastrado no sistema! Por favor, verifique! ",
     "¡Proceso no registrado en el sistema! ¡Por favor, verifique! ", "Process not registered in the system! Please check! "},
    {kProcesso, Kind::Message, "AlmoxarifadoInexistente", nullptr,
     "Almoxarifado não cadastrado no Sistema! Por favor, verifique! ",
     "¡Almacén no registrado en el Sistema! ¡Por favor, verifique! ", "Warehouse not registered in the System! Please check! "},
    {kProcesso, Kind::Message, "ExcluirSelecionados", nullptr, "Deseja excluir o(s) registro(s) selecionado(s)?",
     "¿Desea excluir el(los) registro(s) seleccionado(s)?", "Do you want to delete the selected record(s)?"},

    // A work station of a process, with the products it makes
    {kTerminal, Kind::Property, "", "windowTitle", "Detalhes Estação de Trabalho", "Detalles Estación de Trabajo",
     "Work Station Details"},
    {kTerminal, Kind::Property, "LabelCodigo", "text", "Código", "Código", "Code"},
    {kTerminal, Kind::Property, "LabelNomeAlias", "text", "Estação Trabalho", "Estación de Trabajo", "Work Station"},
    {kTerminal, Kind::Property, "LabelEstacao", "text", "Nome Computador", "Nombre de la Computadora", "Computer Name"},
    {kTerminal, Kind::Property, "GroupBoxProdutos", "title", "Produtos", "Productos", "Products"},
    {kTerminal, Kind::Property, "B_IncluiProdutos", "text", "Incluir Produtos", "Incluir Productos", "Add Products"},
    {kTerminal, Kind::Property, "B_IncluiProdutos", "toolTip", "Inclui um produto na estação", "Incluye un producto en la estación",
     "Adds a product to the station"},
    {kTerminal, Kind::Property, "B_ExcluiProdutos", "text", "Excluir Produtos", "Excluir Productos", "Delete Products"},
    {kTerminal, Kind::Property, "B_ExcluiProdutos", "toolTip", "Exclui o produto selecionado", "Excluye el producto seleccionado",
     "Deletes the selected product"},
    {kTerminal, Kind::Column, "DBGridProdutos", "0", "Produto", "Producto", "Product"},
    {kTerminal, Kind::Column, "DBGridProdutos", "1", "Descrição", "Descripción", "Description"},
    {kTerminal, Kind::Column, "DBGridProdutos", "2", "Und", "Und", "Unit"},
    {kTerminal, Kind::Message, "EstacaoIndisponivel", nullptr,
     "Estação não cadastrada no Sistema ou já cadastrada para este processo!",
     "¡Estación no registrada en el Sistema o ya registrada para este proceso!",
     "Station not registered in the System or already registered for this process!"},
    {kTerminal, Kind::Message, "ExcluirSelecionados", nullptr, "Deseja excluir o(s) registro(s) selecionado(s)?",
     "¿Desea excluir el(los) registro(s) seleccionado(s)?", "Do you want to delete the selected record(s)?"},

    // An input family and group of a line with its debit account
    {kInsumos, Kind::Property, "", "windowTitle", "Linha Produção Insumos", "Línea Producción Insumos", "Production Line Inputs"},
    {kInsumos, Kind::Property, "LabelFamilia", "text", "Família", "Familia", "Family"},
    {kInsumos, Kind::Property, "LabelGrupo", "text", "Grupo", "Grupo", "Group"},
    {kInsumos, Kind::Property, "LabelConta", "text", "Conta Débito", "Cuenta Débito", "Debit Account"},
    {kInsumos, Kind::Message, "FamiliaInexistente", nullptr, "Família não está cadastrada.", "Familia no está registrada.",
     "Family is not registered."},
    {kInsumos, Kind::Message, "GrupoInexistente", nullptr, "Grupo não está cadastrado ou não está ativo.",
     "Grupo no está registrado o no está activo.", "Group is not registered or is not active."},
    {kInsumos, Kind::Message, "ContaInexistente", nullptr, "Conta Contabil não está ativa ou não está cadastrada.",
     "Cuenta Contable no está activa o no está registrada.", "Ledger Account is not active or is not registered."},
    {kInsumos, Kind::Message, "GrupoObrigatorio", nullptr, "É obrigatório informar o grupo! Por favor verifique!",
     "¡Es obligatorio informar el grupo! ¡Por favor verifique!", "The group must be given! Please check!"},
    {kInsumos, Kind::Message, "FamiliaObrigatoria", nullptr, "É obrigatório informar a família! Por favor verifique!",
     "¡Es obligatorio informar la familia! ¡Por favor verifique!", "The family must be given! Please check!"},
    {kInsumos, Kind::Message, "ContaObrigatoria", nullptr, "É obrigatório informar a conta contábil de débito! Por favor verifique!",
     "¡Es obligatorio informar la cuenta contable de débito! ¡Por favor verifique!",
     "The debit ledger account must be given! Please check!"},
    {kInsumos, Kind::Message, "GrupoInativo", nullptr, "Atenção! O grupo informado não está ativo! Por favor verifique!",
     "¡Atención! ¡El grupo informado no está activo! ¡Por favor verifique!",
     "Attention! The group given is not active! Please check!"},

    // An indicator of a line, with its coloured items
    {kIndicadores, Kind::Property, "", "windowTitle", "Detalhes Linha de Produção - Indicadores",
     "Detalles Línea de Producción - Indicadores", "Production Line Details - Indicators"},
    {kIndicadores, Kind::Property, "LabelIndicador", "text", "Indicador", "Indicador", "Indicator"},
    {kIndicadores, Kind::Property, "GroupBoxItens", "title", "Itens", "Ítems", "Items"},
    {kIndicadores, Kind::Property, "B_IncluiItem", "text", "Inclui Item Indicador", "Incluye Ítem Indicador",
     "Add Indicator Item"},
    {kIndicadores, Kind::Property, "B_IncluiItem", "toolTip", "Inclui um item no indicador", "Incluye un ítem en el indicador",
     "Adds an item to the indicator"},
    {kIndicadores, Kind::Property, "B_ExcluiItem", "text", "Exclui Item Indicador", "Excluye Ítem Indicador",
     "Delete Indicator Item"},
    {kIndicadores, Kind::Property, "B_ExcluiItem", "toolTip", "Exclui o item selecionado", "Excluye el ítem seleccionado",
     "Deletes the selected item"},
    {kIndicadores, Kind::Property, "B_AlteraItem", "text", "Altera Item Indicador", "Modifica Ítem Indicador",
     "Change Indicator Item"},
    {kIndicadores, Kind::Property, "B_AlteraItem", "toolTip", "Altera o item selecionado", "Modifica el ítem seleccionado",
     "Changes the selected item"},
    {kIndicadores, Kind::Column, "DBGridItens", "0", "Segmento", "Segmento", "Segment"},
    {kIndicadores, Kind::Column, "DBGridItens", "1", "Limite Inferior", "Límite Inferior", "Lower Limit"},
    {kIndicadores, Kind::Column, "DBGridItens", "2", "Faixa Inicial", "Rango Inicial", "Range Start"},
    {kIndicadores, Kind::Column, "DBGridItens", "3", "Faixa Final", "Rango Final", "Range End"},
    {kIndicadores, Kind::Column, "DBGridItens", "4", "Cor", "Color", "Color"},

    // An item of an indicator
    {kItens, Kind::Property, "", "windowTitle", "Detalhes Linha de Produção - Indicadores Itens",
     "Detalles Línea de Producción - Ítems de Indicadores", "Production Line Details - Indicator Items"},
    {kItens, Kind::Property, "LabelSegmento", "text", "Segmento", "Segmento", "Segment"},
    {kItens, Kind::Property, "LabelLimiteInferior", "text", "Limite Inferior", "Límite Inferior", "Lower Limit"},
    {kItens, Kind::Property, "LabelFaixaInicial", "text", "Faixa Inicial", "Rango Inicial", "Range Start"},
    {kItens, Kind::Property, "LabelFaixaFinal", "text", "Faixa Final", "Rango Final", "Range End"},
    {kItens, Kind::Property, "LabelCor", "text", "Cor", "Color", "Color"},
    {kItens, Kind::Message, "CorObrigatoria", nullptr, "É Necessário informar a Cor", "Es Necesario informar el Color",
     "The Color must be given"},
    // The limit of the item's range that lies inside another item's range
    {kItens, Kind::Message, "FaixaInicialSobreposta", nullptr,
     "Atenção! A Faixa Inicial informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.",
     "¡Atención! El Rango Inicial informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.",
     "Attention! The Range Start given already lies within another registered range. Please check."},
    {kItens, Kind::Message, "FaixaFinalSobreposta", nullptr,
     "Atenção! A Faixa Final informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.",
     "¡Atención! El Rango Final informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.",
     "Attention! The Range End given already lies within another registered range. Please check."},
};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

ui::TranslationTable tableOf(const char *window)
{
    ui::TranslationTable t = TF_DetailGrid5::translations();
    for (const Text &e : kTexts) {
        if (qstrcmp(e.window, window) != 0)
            continue;
        switch (e.kind) {
        case Kind::Property: t.add(u(e.name), e.property, u(e.portuguese), u(e.spanish), u(e.english)); break;
        case Kind::Tab: window_texts::addTabTitle(t, u(e.name), u(e.portuguese), u(e.spanish), u(e.english)); break;
        case Kind::Column:
            window_texts::addColumnTitle(t, u(e.name), QByteArray(e.property).toInt(), u(e.portuguese), u(e.spanish),
                                         u(e.english));
            break;
        case Kind::Message: t.addString(u(e.name), u(e.portuguese), u(e.spanish), u(e.english)); break;
        }
    }
    return t;
}

}  // namespace

const ui::TranslationTable &table(const QString &window)
{
    static const std::map<QString, ui::TranslationTable> tables = [] {
        std::map<QString, ui::TranslationTable> all;
        for (const char *w : {kProcesso, kTerminal, kInsumos, kIndicadores, kItens})
            all.emplace(u(w), tableOf(w));
        return all;
    }();
    return tables.at(window);
}

QLabel *caption(const QString &objectName, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setBuddy(buddy);
    return label;
}

}  // namespace korva::processes_texts
