/*
 * Holds the captions of the line registry's detail and list windows as constant records, each
 * giving a kind, an object name, a property or field name, and the Portuguese, Spanish and English
 * texts in that order. Property records name a control and the property that carries its caption,
 * Tab records name a page and leave the property null, and FieldColumn records name a grid
 * together with the field of one of its columns. pt() scans both tables for one object's
 * Portuguese caption. detailTable() and listTable() each turn one table into a translation table
 * on first use and return that same instance on every later call.
 */
#include "lines/line_texts.h"

#include "lines/common/window_texts.h"

#include <span>

namespace korva::line_texts {

namespace {

using window_texts::Kind;
using window_texts::Text;

// The detail window: captions of controls, by object name.
constexpr Text kDetail[] = {
    {Kind::Property, "", "windowTitle", "Detalhes Linha de Produção", "Detalles Línea de Producción", "Production Line Details"},
    {Kind::Property, "LabelLinha", "text", "Linha", "Línea", "Line"},
    {Kind::Property, "LabelEmpresa", "text", "Empresa", "Empresa", "Company"},
    {Kind::Property, "LabelDescricao", "text", "Descrição", "Descripción", "Description"},
    {Kind::Property, "LabelObjetoCusto", "text", "Objeto de Custo", "Objeto de Costo", "Cost Object"},
    {Kind::Property, "DBCheckBox_ATIVA", "text", "Ativa", "Activa", "Active"},
    {Kind::Property, "DBRadioGroupTipoProcesso", "title", "Tipo Processo", "Tipo de Proceso", "Process Type"},
    {Kind::Property, "DBRadioGroupTipoAbate", "title", "Tipo Abate", "Tipo de Faena", "Slaughter Type"},
    {Kind::Property, "DBCheckBox_UTILIZA_PLANO_ARMAZENAGEM", "text", "Utiliza Plano de Armazenagem", "Utiliza Plan de Almacenaje",
     "Uses Storage Plan"},
    // Page "Geral"
    {Kind::Property, "LabelAlmoxarifadoProducao", "text", "Almoxarifado Produção", "Almacén Producción", "Production Warehouse"},
    {Kind::Property, "LabelEnderecoAlmoxarifado", "text", "Endereço Almoxarifado", "Dirección Almacén", "Warehouse Address"},
    {Kind::Property, "LabelSIF", "text", "S.I.F.", "S.I.F.", "S.I.F."},
    {Kind::Property, "LabelDiasProducao", "text", "Dias de duração da Produção", "Días de duración de la Producción",
     "Production Duration (days)"},
    {Kind::Property, "LabelReabertura", "text", "Limite Dias Reabertura Produção", "Límite Días Reapertura Producción",
     "Production Reopening Limit (days)"},
    {Kind::Property, "LabelLocalProducao", "text", "Local de Produção", "Local de Producción", "Production Site"},
    {Kind::Property, "LabelCodigoFabrica", "text", "Código Fábrica (uso código barras)", "Código Fábrica (uso código de barras)",
     "Plant Code (barcode use)"},
    {Kind::Property, "DBRadioGroupEncerramento", "title", "Data Encerramento Produção", "Fecha Cierre Producción",
     "Production Closing Date"},
    {Kind::Property, "DBRadioGroupIdentificaProduto", "title", "Identif. Produto (Saída Produção)",
     "Identif. Producto (Salida Producción)", "Product Identification (Production Output)"},
    {Kind::Property, "LabelDiasFuturo", "text", "Limite Dias Futuro para Data Etiqueta",
     "Límite Días Futuros para Fecha Etiqueta", "Future Days Limit for Label Date"},
    {Kind::Property, "LabelLayoutEntrada", "text", "LayOut Etiqueta", "LayOut Etiqueta", "Label Layout"},
    {Kind::Property, "DBCheckBox_DESATIVAR_CONTROLE_PC_PRODUZ", "text", "Desativar Controle de Peças Produzidas",
     "Desactivar Control de Piezas Producidas", "Disable Produced Pieces Control"},
    {Kind::Property, "DBCheckBox_PERMITE_SELECIONAR_OP", "text", "Permite Selecionar OP na Saída da Produção",
     "Permite Seleccionar OP en la Salida de la Producción", "Allows Selecting the PO at Production Output"},
    {Kind::Property, "DBCheckBox_DATA_PRODUCAO_IGUAL_PROGRAM", "text", "Data de Produção Igual a Data de Programação da O.P.",
     "Fecha de Producción Igual a Fecha de Programación de la O.P.", "Production Date Equal to the PO Schedule Date"},
    {Kind::Property, "DBCheckBox_INFORMAR_QTDE_PECAS", "text", "Informar quantidade de peças na Pesagem Produção",
     "Informar cantidad de piezas en el Pesaje Producción", "Enter piece count at Production Weighing"},
    {Kind::Property, "DBCheckBox_POSSUI_ETAPAS_PRODUCAO", "text", "Possui Etapas de Fabricação", "Posee Etapas de Fabricación",
     "Has Manufacturing Steps"},
    {Kind::Property, "DBCheckBox_LOCALIZA_OP_SAID_PROD_CODBARRA", "text",
     "Permite Localizar O.P na Saída da Produção com Código de Barras",
     "Permite Localizar O.P en la Salida de la Producción con Código de Barras",
     "Allows Finding the PO at Production Output by Barcode"},
    {Kind::Property, "DBCheckBox_UTILIZA_TURNO_PRODUCAO", "text", "Utiliza Turno de Produção", "Utiliza Turno de Producción",
     "Uses Production Shifts"},
    {Kind::Property, "GroupExecutaOperacao", "title", "Executa Operação", "Ejecuta Operación", "Runs Operation"},
    {Kind::Property, "DBCheckBox_OPERACAO_PRODUCAO", "text", "Produção", "Producción", "Production"},
    {Kind::Property, "DBCheckBox_OPERACAO_REPROCESSO", "text", "Reprocessamento", "Reprocesamiento", "Reprocessing"},
    {Kind::Property, "DBCheckBox_OPERACAO_RECLASSIFICACAO", "text", "Reclassificação", "Reclasificación", "Reclassification"},
    {Kind::Property, "DBCheckBox_PERMITE_ALT_DT_IMPRES_SD_PRD", "text", "Permite manipular Data Impressão na Saída da Produção",
     "Permite manipular Fecha Impresión en la Salida de la Producción", "Allows Changing the Print Date at Production Output"},
    {Kind::Property, "DBCheckBox_ATIVAR_CONTROLE_QTD_ETQ_INT", "text", "Ativar o controle de quantidade de etiquetas internas",
     "Activar el control de cantidad de etiquetas internas", "Enable the internal label count control"},
    {Kind::Property, "DBCheckBox_PERMITE_INFORMAR_DIAS_VALIDADE", "text",
     "Permite informar dias de validade nos itens a produzir na Ordem de Produção",
     "Permite informar días de validez en los ítems a producir en la Orden de Producción",
     "Allows entering shelf-life days on the items to produce of the Production Order"},
    {Kind::Property, "DBCheckBox_LOTE_ABATE_CONDENACOES", "text", "Informar Lote Abate no Lançamento de Condenações",
     "Informar Lote de Faena en el Registro de Decomisos", "Enter Slaughter Lot when Recording Condemnations"},
    {Kind::Property, "DBCheckBox_ATIVA_RECEBIMENTO_PRODUCAO", "text",
     "Obrigatório Recebimento da Produção - Checagem de caixas produzidas",
     "Obligatoria Recepción de la Producción - Verificación de cajas producidas",
     "Production Receipt Required - Check of produced boxes"},
    {Kind::Property, "DBCheckBox_UTILIZA_MIX_CORTE", "text", "Utiliza Mix Corte", "Utiliza Mix de Corte", "Uses Cut Mix"},
    {Kind::Property, "DBCheckBox_EDITAR_MODIFICAR_TARA", "text", "Permite Alterar \"Modificar Tara\" nos Itens a Produduzir",
     "Permite Cambiar \"Modificar Tara\" en los Ítems a Producir", "Allows Changing \"Modify Tare\" on the Items to Produce"},
    // Page "Matéria-Prima/Insumos"
    {Kind::Property, "GroupRetorno", "title", "Retorno de Matéria-Prima", "Retorno de Materia Prima", "Raw Material Return"},
    {Kind::Property, "DBCheckBox_UTILIZA_RETORNO_MATERIA_PRIMA", "text", "Utiliza Retorno de Matéria-Prima ao Estoque",
     "Utiliza Retorno de Materia Prima al Stock", "Uses Raw Material Return to Stock"},
    {Kind::Property, "LabelMovimentoRetorno", "text", "Tipo de Movimento Entrada", "Tipo de Movimiento Entrada",
     "Entry Movement Type"},
    {Kind::Property, "DBRadioGroupFormaEntrada", "title", "Forma Entrada Padrão", "Forma de Entrada Estándar",
     "Default Entry Mode"},
    {Kind::Property, "GroupInsumos", "title", "Insumos", "Insumos", "Inputs"},
    {Kind::Property, "LabelTipoMovimentacao", "text", "Tipo Movimentação", "Tipo de Movimiento", "Movement Type"},
    {Kind::Property, "LabelContaConsumo", "text", "Conta Contabil", "Cuenta Contable", "Ledger Account"},
    {Kind::Property, "LabelAlmoxarifadoInsumo", "text", "Almoxarifado", "Almacén", "Warehouse"},
    {Kind::Property, "LabelNotaConta", "text",
     "Caso a Conta Contábil não seja informada aqui o sistema utilizará as definições de contabilização dentro do grupo do "
     "material",
     "Si la Cuenta Contable no se informa aquí el sistema utilizará las definiciones de contabilización del grupo del material",
     "When no Ledger Account is entered here the system uses the accounting settings of the material's group"},
    {Kind::Property, "DBCheckBox_CONTROLAR_INSUMO", "text", "Ativar controle de Consumo de Insumos",
     "Activar control de Consumo de Insumos", "Enable Input Consumption Control"},
    {Kind::Property, "DBCheckBox_GERA_REQUISICAO_AUTOMATICA", "text", "Gerar Requisição Automática no Fechamento da OP",
     "Generar Requisición Automática al Cerrar la OP", "Generate Automatic Requisition when Closing the PO"},
    {Kind::Property, "DBCheckBox_PESAGEM", "text", "Ativar processo de Entrada de Matéria-Prima (Pesagem/Leitor)",
     "Activar proceso de Entrada de Materia Prima (Pesaje/Lector)", "Enable Raw Material Entry (Scale/Reader)"},
    {Kind::Property, "DBCheckBox_PRODUCAO_CONJUNTA", "text",
     "Produção Conjunta (Consumo de Matéria-Prima e Outros Insumos por Ordem de Produção)",
     "Producción Conjunta (Consumo de Materia Prima y Otros Insumos por Orden de Producción)",
     "Joint Production (Raw Material and Other Inputs Consumed per Production Order)"},
    {Kind::Property, "LabelInicioConjunta", "text", "Data Início", "Fecha Inicio", "Start Date"},
    {Kind::Property, "DBCheckBox_UTILIZA_UN_MEDIDA_INSUMO_CONS", "text", "Utiliza Unidade de Medida do Insumo Consumido",
     "Utiliza Unidad de Medida del Insumo Consumido", "Uses the Consumed Input's Unit of Measure"},
    {Kind::Property, "DBCheckBox_GERA_MATERIA_PRIMA_PRODUTO", "text",
     "Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir",
     "Generar Materia Prima, según Ficha Técnica de los Productos a Producir",
     "Generate Raw Material from the Technical Sheet of the Products to Produce"},
    {Kind::Property, "LabelLote", "text", "Número do Lote", "Número de Lote", "Lot Number"},
    {Kind::Property, "LabelProcedencia", "text", "Procedência", "Procedencia", "Origin"},
    {Kind::Property, "DBCheckBox_EXIBIR_QNTD_PROG_ENT_PROD", "text", "Exibir quantidade Programada na Entrada de Produção",
     "Mostrar cantidad Programada en la Entrada de Producción", "Show Scheduled Quantity at Production Entry"},
    {Kind::Property, "DBCheckBox_PERMITIR_SUBST_MP_ENT_PROD", "text", "Permitir Substituir Matéria Prima na Entrada de Produção",
     "Permitir Sustituir Materia Prima en la Entrada de Producción", "Allow Replacing Raw Material at Production Entry"},
    {Kind::Property, "DBCheckBox_BLOQUEIA_MATERIA_PRIMA_VENCIDA", "text", "Bloqueia Matéria-Prima vencida na Entrada de Produção",
     "Bloquea Materia Prima vencida en la Entrada de Producción", "Blocks Expired Raw Material at Production Entry"},
    {Kind::Property, "DBCheckBox_ATIVAR_VALIDACAO_PROCEDENCIA", "text", "Ativar validação Procedência da Matéria-Prima",
     "Activar validación Procedencia de la Materia Prima", "Enable Raw Material Origin Check"},
    {Kind::Property, "DBCheckBox_OBRIGA_ORDEM_RECEBIMENTO_OP", "text",
     "Obrigatório Informar Ordem de Recebimento na OP (Matéria-Prima)",
     "Obligatorio Informar Orden de Recepción en la OP (Materia Prima)", "Receipt Order Required on the PO (Raw Material)"},
    {Kind::Property, "LabelDiasAbate", "text", "Limite dias Data Abate", "Límite días Fecha Faena",
     "Slaughter Date Limit (days)"},
    {Kind::Property, "LabelLocalRecebimento", "text", "Local Recebimento de Animais", "Local Recepción de Animales",
     "Animal Receiving Site"},
    // Page "Controle de Lote Abate na OP"
    {Kind::Property, "DBCheckBox_LOTE_ABATE_ETIQUETA", "text", "Ativar", "Activar", "Enable"},
    {Kind::Property, "DBCheckBox_LOTE_ABATE_ETIQUETA_OP", "text", "Permite usuário controlar a ativação na OP",
     "Permite al usuario controlar la activación en la OP", "Lets the user control the activation on the PO"},
    {Kind::Property, "DBCheckBox_LOTE_ABATE_ETIQUETA_OP_DESTINO", "text",
     "Informar Lote Abate na Pesagem de Produção de Acordo com Exigências do Mercado Destino",
     "Informar Lote de Faena en el Pesaje de Producción según Exigencias del Mercado Destino",
     "Enter Slaughter Lot at Production Weighing as the Destination Market Requires"},
    {Kind::Property, "DBRadioGroupComportamento", "title", "Comportamento Padrão", "Comportamiento Estándar",
     "Default Behaviour"},
    // Page "Usuários"
    {Kind::Property, "B_IncluiUsuario", "text", "Inclui Usuário", "Incluye Usuario", "Add User"},
    {Kind::Property, "B_ExcluiUsuario", "text", "Exclui Usuário", "Borra Usuario", "Remove User"},
    {Kind::Property, "IncluiUsuario1", "text", "Inclui Usuário", "Incluye Usuario", "Add User"},
    {Kind::Property, "ExcluiUsuario1", "text", "Exclui Usuário", "Borra Usuario", "Remove User"},
    // Page "Automação"
    {Kind::Property, "DBCheckBox_UTILIZA_ESTEIRA_AUTOMATIZADA", "text", "Utiliza Esteira Automatizada",
     "Utiliza Cinta Automatizada", "Uses Automated Conveyor"},
    {Kind::Property, "LabelEsteira", "text", "Esteira", "Cinta", "Conveyor"},
    {Kind::Property, "LabelTimeoutPesagem", "text", "Timeout Pesagem", "Timeout Pesaje", "Weighing Timeout"},
    {Kind::Property, "LabelTimeoutPing", "text", "Timeout Ping", "Timeout Ping", "Ping Timeout"},
    {Kind::Property, "LabelMilisegundos", "text", "Milisegundos", "Milisegundos", "Milliseconds"},
    {Kind::Property, "LabelHost", "text", "Host Server Automação", "Host Servidor Automatización", "Automation Server Host"},
    {Kind::Property, "LabelPorta", "text", "Porta Automação", "Puerto Automatización", "Automation Port"},
    {Kind::Property, "LabelLayoutPreEtqProduto", "text", "Modelo Pré-Etiqueta Produto", "Modelo Pre-Etiqueta Producto",
     "Product Pre-Label Layout"},
    {Kind::Property, "LabelLayoutPreEtqQuantidade", "text", "Modelo Pré-Etiqueta Quantidade", "Modelo Pre-Etiqueta Cantidad",
     "Quantity Pre-Label Layout"},
    {Kind::Property, "LabelLayoutEtiquetaErro", "text", "Modelo Etiqueta de Erro", "Modelo Etiqueta de Error",
     "Error Label Layout"},
    {Kind::Property, "LabelCodigoLinha", "text", "Código Linha", "Código Línea", "Line Code"},
    {Kind::Property, "DBCheckBox_IMPRIME_ETIQUETA_ERRO", "text", "Imprimir Etiqueta de Erro", "Imprimir Etiqueta de Error",
     "Print Error Label"},
    {Kind::Property, "DBCheckBox_PRE_ETIQUETA_SAIDA_PRODUCAO", "text", "Automatizar Leitura de Pré-Etiqueta na Saída de Produção",
     "Automatizar Lectura de Pre-Etiqueta en la Salida de Producción", "Automate Pre-Label Reading at Production Output"},
    {Kind::Property, "DBCheckBox_PRE_ETIQUETA_QTD_PRODUTOS", "text", "Utilizar Quantidade de Peças na Pré-Etiquetade Produto",
     "Utilizar Cantidad de Piezas en la Pre-Etiqueta de Producto", "Use Piece Count on the Product Pre-Label"},
    {Kind::Property, "DBCheckBox_UTILIZA_PRE_ETQ_QUANTIDADE", "text", "Utilizar Etiqueta de Quantidade de Peças",
     "Utilizar Etiqueta de Cantidad de Piezas", "Use Piece Count Label"},
    {Kind::Property, "DBCheckBox_PRE_ETIQUETA_IDALFANUMERICO", "text", "Utilizar ID Alfanumérico na Pré-Etiqueta",
     "Utilizar ID Alfanumérico en la Pre-Etiqueta", "Use Alphanumeric ID on the Pre-Label"},
    // Page "API Integração"
    {Kind::Property, "DBCheckBox_UTILIZA_INTEG_API_VELQUORA", "text", "Utiliza API de Integração Velquora",
     "Utiliza API de Integración Velquora", "Uses the Velquora Integration API"},
    {Kind::Property, "LabelApi", "text", "API", "API", "API"},
    {Kind::Property, "GroupModoOperacao", "title", "Modo Operação", "Modo Operación", "Operation Mode"},
    {Kind::Property, "B_GerenciarIntegracao", "text", "Gerenciar Integração", "Gestionar Integración", "Manage Integration"},
    // Page "Contabilidade"
    {Kind::Property, "GroupMaoObra", "title", "Mão de Obra (M.O)", "Mano de Obra (M.O)", "Labour"},
    {Kind::Property, "GroupCustosIndiretos", "title", "Custos Indiretos (C.I.F)", "Costos Indirectos (C.I.F)", "Indirect Costs"},
    {Kind::Property, "GroupInsumosContabil", "title", "Insumos", "Insumos", "Inputs"},
    {Kind::Property, "DBCheckBox_PERMITE_FECHAR_OP_ELABORACAO", "text",
     "Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)",
     "Permite Cierre Parcial de Órdenes de Producción (Productos en Elaboración)",
     "Allows Partial Closing of Production Orders (Work in Progress)"},
    // Titles of the pages, by the page's object name
    {Kind::Tab, "TabGeral", nullptr, "Geral", "General", "General"},
    {Kind::Tab, "TabMateriaPrima", nullptr, "Matéria-Prima/Insumos", "Materia Prima/Insumos", "Raw Material/Inputs"},
    {Kind::Tab, "TabProcessos", nullptr, "Processos de Produção", "Procesos de Producción", "Production Processes"},
    {Kind::Tab, "TabLoteAbate", nullptr, "Controle de Lote Abate na OP", "Control de Lote de Faena en la OP",
     "Slaughter Lot Control on the PO"},
    {Kind::Tab, "TabUsuarios", nullptr, "Usuários", "Usuarios", "Users"},
    {Kind::Tab, "TabContabilidade", nullptr, "Contabilidade", "Contabilidad", "Accounting"},
    {Kind::Tab, "TabIndicadores", nullptr, "Indicadores", "Indicadores", "Indicators"},
    {Kind::Tab, "TabApiIntegracao", nullptr, "API Integração", "API Integración", "Integration API"},
    {Kind::Tab, "TabAutomacao", nullptr, "Automação", "Automatización", "Automation"},
    {Kind::Tab, "TabProdutoAcabado", nullptr, "Produto Acabado", "Producto Terminado", "Finished Product"},
    {Kind::Tab, "TabProducaoElaboracao", nullptr, "Produção em Elaboração", "Producción en Elaboración", "Work in Progress"},
    // Column titles of the users' grid, by field
    {Kind::FieldColumn, "DBGridUsuarios", "USUARIO", "Usuário", "Usuario", "User"},
    {Kind::FieldColumn, "DBGridUsuarios", "TIPO_USUARIO", "Tipo", "Tipo", "Type"},
    {Kind::FieldColumn, "DBGridUsuarios", "TURNO1", "1º", "1º", "1st"},
    {Kind::FieldColumn, "DBGridUsuarios", "TURNO2", "2º", "2º", "2nd"},
    {Kind::FieldColumn, "DBGridUsuarios", "TURNO3", "3º", "3º", "3rd"},
    {Kind::FieldColumn, "DBGridUsuarios", "TURNO4", "4º", "4º", "4th"},
};

// The list window: its title and the column titles of its grid, by field.
constexpr Text kList[] = {
    {Kind::Property, "", "windowTitle", "Linha de Produção", "Línea de Producción", "Production Line"},
    {Kind::FieldColumn, "DBGrid1", "CODIGO_EMPRESA", "Empresa", "Empresa", "Company"},
    {Kind::FieldColumn, "DBGrid1", "ID_LINHA_PRODUCAO", "Linha", "Línea", "Line"},
    {Kind::FieldColumn, "DBGrid1", "DESCRICAO", "Descrição", "Descripción", "Description"},
};

// The order of this array is the order pt() searches in, and the first match wins. Both tables
// hold a record with an empty name for their window title, so pt("") always finds the detail one
// and returns "Detalhes Linha de Produção", never the list window's "Linha de Produção". Each
// std::span only views its constexpr array, so nothing is copied here.
constexpr std::span<const Text> kWindows[] = {kDetail, kList};

// The name pt() looks a record up by: the object's name, or "grid.FIELD" for a column.
bool names(const Text &t, const QString &objectName)
{
    // A column record matches "grid.FIELD": for "DBGridUsuarios.TURNO1" the name "DBGridUsuarios",
    // a dot and the property "TURNO1" are joined and compared, giving "1º". Testing the kind first
    // means the null property of a Tab record is never read. The object names and fields are plain
    // ASCII, so the Latin-1 views compare them exactly.
    if (t.kind == Kind::FieldColumn)
        return objectName == QLatin1String(t.name) + QLatin1Char('.') + QLatin1String(t.property);
    // Property and Tab records match on the name alone and ignore the property, so "LabelSIF"
    // gives "S.I.F." and "TabGeral" gives "Geral". Each name appears once within a table, so the
    // property never needs to break a tie.
    return objectName == QLatin1String(t.name);
}

}  // namespace

// A linear scan over every record of both tables, repeated on each call with nothing cached, so
// its cost grows with the size of the tables.
QString pt(const QString &objectName)
{
    // The span is taken by value, which is cheap because it only views the array.
    for (std::span<const Text> texts : kWindows) {
        for (const Text &t : texts) {
            // The captions contain accented characters, so they are decoded as UTF-8 rather than
            // Latin-1; "Descrição" would come out garbled through a Latin-1 view.
            if (names(t, objectName))
                return QString::fromUtf8(t.portuguese);
        }
    }
    // No record matched, so the name itself is handed back: pt("LabelInexistente") returns
    // "LabelInexistente", and a grid column that has no record gives back its "grid.FIELD" form
    // unchanged.
    return objectName;
}

// Returns a reference to a function-local static, which stays valid for the rest of the program,
// so callers may keep it.
const ui::TranslationTable &detailTable()
{
    // The immediately invoked lambda builds the table once, on the first call. The language makes
    // that one-time initialization thread-safe, and every later call returns the same object
    // without rebuilding it.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        // Only the detail records go into this table, so none of the list window's captions are in
        // it.
        window_texts::addTexts(t, kDetail);
        return t;
    }();
    return table;
}

// Follows the same once-only pattern as detailTable(), built from the four list records alone: the
// window title and the three grid column titles.
const ui::TranslationTable &listTable()
{
    // The static is separate from the one in detailTable(), so each table is built on its own
    // first use.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        window_texts::addTexts(t, kList);
        return t;
    }();
    return table;
}

}  // namespace korva::line_texts
