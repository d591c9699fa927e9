#include "lines/line_texts.h"

#include "lines/common/window_texts.h"
#include "platform/ui/dataset_grid.h"

#include <QWidget>

namespace korva::line_texts {

namespace {

struct Text {
    const char *objectName;
    const char *property;
    const char *portuguese;
    const char *spanish;
    const char *english;
};

// Captions of controls, by object name.
constexpr Text kDetail[] = {
    {"", "windowTitle", "Detalhes Linha de Produção", "Detalles Línea de Producción", "Production Line Details"},
    {"LabelLinha", "text", "Linha", "Línea", "Line"},
    {"LabelEmpresa", "text", "Empresa", "Empresa", "Company"},
    {"LabelDescricao", "text", "Descrição", "Descripción", "Description"},
    {"LabelObjetoCusto", "text", "Objeto de Custo", "Objeto de Costo", "Cost Object"},
    {"DBCheckBox_ATIVA", "text", "Ativa", "Activa", "Active"},
    {"DBRadioGroupTipoProcesso", "title", "Tipo Processo", "Tipo de Proceso", "Process Type"},
    {"DBRadioGroupTipoAbate", "title", "Tipo Abate", "Tipo de Faena", "Slaughter Type"},
    {"DBCheckBox_UTILIZA_PLANO_ARMAZENAGEM", "text", "Utiliza Plano de Armazenagem", "Utiliza Plan de Almacenaje",
     "Uses Storage Plan"},
    // Page "Geral"
    {"LabelAlmoxarifadoProducao", "text", "Almoxarifado Produção", "Almacén Producción", "Production Warehouse"},
    {"LabelEnderecoAlmoxarifado", "text", "Endereço Almoxarifado", "Dirección Almacén", "Warehouse Address"},
    {"LabelSIF", "text", "S.I.F.", "S.I.F.", "S.I.F."},
    {"LabelDiasProducao", "text", "Dias de duração da Produção", "Días de duración de la Producción", "Production Duration (days)"},
    {"LabelReabertura", "text", "Limite Dias Reabertura Produção", "Límite Días Reapertura Producción",
     "Production Reopening Limit (days)"},
    {"LabelLocalProducao", "text", "Local de Produção", "Local de Producción", "Production Site"},
    {"LabelCodigoFabrica", "text", "Código Fábrica (uso código barras)", "Código Fábrica (uso código de barras)",
     "Plant Code (barcode use)"},
    {"DBRadioGroupEncerramento", "title", "Data Encerramento Produção", "Fecha Cierre Producción", "Production Closing Date"},
    {"DBRadioGroupIdentificaProduto", "title", "Identif. Produto (Saída Produção)", "Identif. Producto (Salida Producción)",
     "Product Identification (Production Output)"},
    {"LabelDiasFuturo", "text", "Limite Dias Futuro para Data Etiqueta", "Límite Días Futuros para Fecha Etiqueta",
     "Future Days Limit for Label Date"},
    {"LabelLayoutEntrada", "text", "LayOut Etiqueta", "LayOut Etiqueta", "Label Layout"},
    {"DBCheckBox_DESATIVAR_CONTROLE_PC_PRODUZ", "text", "Desativar Controle de Peças Produzidas",
     "Desactivar Control de Piezas Producidas", "Disable Produced Pieces Control"},
    {"DBCheckBox_PERMITE_SELECIONAR_OP", "text", "Permite Selecionar OP na Saída da Produção",
     "Permite Seleccionar OP en la Salida de la Producción", "Allows Selecting the PO at Production Output"},
    {"DBCheckBox_DATA_PRODUCAO_IGUAL_PROGRAM", "text", "Data de Produção Igual a Data de Programação da O.P.",
     "Fecha de Producción Igual a Fecha de Programación de la O.P.", "Production Date Equal to the PO Schedule Date"},
    {"DBCheckBox_INFORMAR_QTDE_PECAS", "text", "Informar quantidade de peças na Pesagem Produção",
     "Informar cantidad de piezas en el Pesaje Producción", "Enter piece count at Production Weighing"},
    {"DBCheckBox_POSSUI_ETAPAS_PRODUCAO", "text", "Possui Etapas de Fabricação", "Posee Etapas de Fabricación",
     "Has Manufacturing Steps"},
    {"DBCheckBox_LOCALIZA_OP_SAID_PROD_CODBARRA", "text", "Permite Localizar O.P na Saída da Produção com Código de Barras",
     "Permite Localizar O.P en la Salida de la Producción con Código de Barras",
     "Allows Finding the PO at Production Output by Barcode"},
    {"DBCheckBox_UTILIZA_TURNO_PRODUCAO", "text", "Utiliza Turno de Produção", "Utiliza Turno de Producción",
     "Uses Production Shifts"},
    {"GroupExecutaOperacao", "title", "Executa Operação", "Ejecuta Operación", "Runs Operation"},
    {"DBCheckBox_OPERACAO_PRODUCAO", "text", "Produção", "Producción", "Production"},
    {"DBCheckBox_OPERACAO_REPROCESSO", "text", "Reprocessamento", "Reprocesamiento", "Reprocessing"},
    {"DBCheckBox_OPERACAO_RECLASSIFICACAO", "text", "Reclassificação", "Reclasificación", "Reclassification"},
    {"DBCheckBox_PERMITE_ALT_DT_IMPRES_SD_PRD", "text", "Permite manipular Data Impressão na Saída da Produção",
     "Permite manipular Fecha Impresión en la Salida de la Producción", "Allows Changing the Print Date at Production Output"},
    {"DBCheckBox_ATIVAR_CONTROLE_QTD_ETQ_INT", "text", "Ativar o controle de quantidade de etiquetas internas",
     "Activar el control de cantidad de etiquetas internas", "Enable the internal label count control"},
    {"DBCheckBox_PERMITE_INFORMAR_DIAS_VALIDADE", "text",
     "Permite informar dias de validade nos itens a produzir na Ordem de Produção",
     "Permite informar días de validez en los ítems a producir en la Orden de Producción",
     "Allows entering shelf-life days on the items to produce of the Production Order"},
    {"DBCheckBox_LOTE_ABATE_CONDENACOES", "text", "Informar Lote Abate no Lançamento de Condenações",
     "Informar Lote de Faena en el Registro de Decomisos", "Enter Slaughter Lot when Recording Condemnations"},
    {"DBCheckBox_ATIVA_RECEBIMENTO_PRODUCAO", "text", "Obrigatório Recebimento da Produção - Checagem de caixas produzidas",
     "Obligatoria Recepción de la Producción - Verificación de cajas producidas",
     "Production Receipt Required - Check of produced boxes"},
    {"DBCheckBox_UTILIZA_MIX_CORTE", "text", "Utiliza Mix Corte", "Utiliza Mix de Corte", "Uses Cut Mix"},
    {"DBCheckBox_EDITAR_MODIFICAR_TARA", "text", "Permite Alterar \"Modificar Tara\" nos Itens a Produduzir",
     "Permite Cambiar \"Modificar Tara\" en los Ítems a Producir", "Allows Changing \"Modify Tare\" on the Items to Produce"},
    // Page "Matéria-Prima/Insumos"
    {"GroupRetorno", "title", "Retorno de Matéria-Prima", "Retorno de Materia Prima", "Raw Material Return"},
    {"DBCheckBox_UTILIZA_RETORNO_MATERIA_PRIMA", "text", "Utiliza Retorno de Matéria-Prima ao Estoque",
     "Utiliza Retorno de Materia Prima al Stock", "Uses Raw Material Return to Stock"},
    {"LabelMovimentoRetorno", "text", "Tipo de Movimento Entrada", "Tipo de Movimiento Entrada", "Entry Movement Type"},
    {"DBRadioGroupFormaEntrada", "title", "Forma Entrada Padrão", "Forma de Entrada Estándar", "Default Entry Mode"},
    {"GroupInsumos", "title", "Insumos", "Insumos", "Inputs"},
    {"LabelTipoMovimentacao", "text", "Tipo Movimentação", "Tipo de Movimiento", "Movement Type"},
    {"LabelContaConsumo", "text", "Conta Contabil", "Cuenta Contable", "Ledger Account"},
    {"LabelAlmoxarifadoInsumo", "text", "Almoxarifado", "Almacén", "Warehouse"},
    {"LabelNotaConta", "text",
     "Caso a Conta Contábil não seja informada aqui o sistema utilizará as definições de contabilização dentro do grupo do "
     "material",
     "Si la Cuenta Contable no se informa aquí el sistema utilizará las definiciones de contabilización del grupo del material",
     "When no Ledger Account is entered here the system uses the accounting settings of the material's group"},
    {"DBCheckBox_CONTROLAR_INSUMO", "text", "Ativar controle de Consumo de Insumos", "Activar control de Consumo de Insumos",
     "Enable Input Consumption Control"},
    {"DBCheckBox_GERA_REQUISICAO_AUTOMATICA", "text", "Gerar Requisição Automática no Fechamento da OP",
     "Generar Requisición Automática al Cerrar la OP", "Generate Automatic Requisition when Closing the PO"},
    {"DBCheckBox_PESAGEM", "text", "Ativar processo de Entrada de Matéria-Prima (Pesagem/Leitor)",
     "Activar proceso de Entrada de Materia Prima (Pesaje/Lector)", "Enable Raw Material Entry (Scale/Reader)"},
    {"DBCheckBox_PRODUCAO_CONJUNTA", "text",
     "Produção Conjunta (Consumo de Matéria-Prima e Outros Insumos por Ordem de Produção)",
     "Producción Conjunta (Consumo de Materia Prima y Otros Insumos por Orden de Producción)",
     "Joint Production (Raw Material and Other Inputs Consumed per Production Order)"},
    {"LabelInicioConjunta", "text", "Data Início", "Fecha Inicio", "Start Date"},
    {"DBCheckBox_UTILIZA_UN_MEDIDA_INSUMO_CONS", "text", "Utiliza Unidade de Medida do Insumo Consumido",
     "Utiliza Unidad de Medida del Insumo Consumido", "Uses the Consumed Input's Unit of Measure"},
    {"DBCheckBox_GERA_MATERIA_PRIMA_PRODUTO", "text", "Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir",
     "Generar Materia Prima, según Ficha Técnica de los Productos a Producir",
     "Generate Raw Material from the Technical Sheet of the Products to Produce"},
    {"LabelLote", "text", "Número do Lote", "Número de Lote", "Lot Number"},
    {"LabelProcedencia", "text", "Procedência", "Procedencia", "Origin"},
    {"DBCheckBox_EXIBIR_QNTD_PROG_ENT_PROD", "text", "Exibir quantidade Programada na Entrada de Produção",
     "Mostrar cantidad Programada en la Entrada de Producción", "Show Scheduled Quantity at Production Entry"},
    {"DBCheckBox_PERMITIR_SUBST_MP_ENT_PROD", "text", "Permitir Substituir Matéria Prima na Entrada de Produção",
     "Permitir Sustituir Materia Prima en la Entrada de Producción", "Allow Replacing Raw Material at Production Entry"},
    {"DBCheckBox_BLOQUEIA_MATERIA_PRIMA_VENCIDA", "text", "Bloqueia Matéria-Prima vencida na Entrada de Produção",
     "Bloquea Materia Prima vencida en la Entrada de Producción", "Blocks Expired Raw Material at Production Entry"},
    {"DBCheckBox_ATIVAR_VALIDACAO_PROCEDENCIA", "text", "Ativar validação Procedência da Matéria-Prima",
     "Activar validación Procedencia de la Materia Prima", "Enable Raw Material Origin Check"},
    {"DBCheckBox_OBRIGA_ORDEM_RECEBIMENTO_OP", "text", "Obrigatório Informar Ordem de Recebimento na OP (Matéria-Prima)",
     "Obligatorio Informar Orden de Recepción en la OP (Materia Prima)", "Receipt Order Required on the PO (Raw Material)"},
    {"LabelDiasAbate", "text", "Limite dias Data Abate", "Límite días Fecha Faena", "Slaughter Date Limit (days)"},
    {"LabelLocalRecebimento", "text", "Local Recebimento de Animais", "Local Recepción de Animales", "Animal Receiving Site"},
    // Page "Controle de Lote Abate na OP"
    {"DBCheckBox_LOTE_ABATE_ETIQUETA", "text", "Ativar", "Activar", "Enable"},
    {"DBCheckBox_LOTE_ABATE_ETIQUETA_OP", "text", "Permite usuário controlar a ativação na OP",
     "Permite al usuario controlar la activación en la OP", "Lets the user control the activation on the PO"},
    {"DBCheckBox_LOTE_ABATE_ETIQUETA_OP_DESTINO", "text",
     "Informar Lote Abate na Pesagem de Produção de Acordo com Exigências do Mercado Destino",
     "Informar Lote de Faena en el Pesaje de Producción según Exigencias del Mercado Destino",
     "Enter Slaughter Lot at Production Weighing as the Destination Market Requires"},
    {"DBRadioGroupComportamento", "title", "Comportamento Padrão", "Comportamiento Estándar", "Default Behaviour"},
    // Page "Usuários"
    {"B_IncluiUsuario", "text", "Inclui Usuário", "Incluye Usuario", "Add User"},
    {"B_ExcluiUsuario", "text", "Exclui Usuário", "Borra Usuario", "Remove User"},
    {"IncluiUsuario1", "text", "Inclui Usuário", "Incluye Usuario", "Add User"},
    {"ExcluiUsuario1", "text", "Exclui Usuário", "Borra Usuario", "Remove User"},
    // Page "Automação"
    {"DBCheckBox_UTILIZA_ESTEIRA_AUTOMATIZADA", "text", "Utiliza Esteira Automatizada", "Utiliza Cinta Automatizada",
     "Uses Automated Conveyor"},
    {"LabelEsteira", "text", "Esteira", "Cinta", "Conveyor"},
    {"LabelTimeoutPesagem", "text", "Timeout Pesagem", "Timeout Pesaje", "Weighing Timeout"},
    {"LabelTimeoutPing", "text", "Timeout Ping", "Timeout Ping", "Ping Timeout"},
    {"LabelMilisegundos", "text", "Milisegundos", "Milisegundos", "Milliseconds"},
    {"LabelHost", "text", "Host Server Automação", "Host Servidor Automatización", "Automation Server Host"},
    {"LabelPorta", "text", "Porta Automação", "Puerto Automatización", "Automation Port"},
    {"LabelLayoutPreEtqProduto", "text", "Modelo Pré-Etiqueta Produto", "Modelo Pre-Etiqueta Producto", "Product Pre-Label Layout"},
    {"LabelLayoutPreEtqQuantidade", "text", "Modelo Pré-Etiqueta Quantidade", "Modelo Pre-Etiqueta Cantidad",
     "Quantity Pre-Label Layout"},
    {"LabelLayoutEtiquetaErro", "text", "Modelo Etiqueta de Erro", "Modelo Etiqueta de Error", "Error Label Layout"},
    {"LabelCodigoLinha", "text", "Código Linha", "Código Línea", "Line Code"},
    {"DBCheckBox_IMPRIME_ETIQUETA_ERRO", "text", "Imprimir Etiqueta de Erro", "Imprimir Etiqueta de Error", "Print Error Label"},
    {"DBCheckBox_PRE_ETIQUETA_SAIDA_PRODUCAO", "text", "Automatizar Leitura de Pré-Etiqueta na Saída de Produção",
     "Automatizar Lectura de Pre-Etiqueta en la Salida de Producción", "Automate Pre-Label Reading at Production Output"},
    {"DBCheckBox_PRE_ETIQUETA_QTD_PRODUTOS", "text", "Utilizar Quantidade de Peças na Pré-Etiquetade Produto",
     "Utilizar Cantidad de Piezas en la Pre-Etiqueta de Producto", "Use Piece Count on the Product Pre-Label"},
    {"DBCheckBox_UTILIZA_PRE_ETQ_QUANTIDADE", "text", "Utilizar Etiqueta de Quantidade de Peças",
     "Utilizar Etiqueta de Cantidad de Piezas", "Use Piece Count Label"},
    {"DBCheckBox_PRE_ETIQUETA_IDALFANUMERICO", "text", "Utilizar ID Alfanumérico na Pré-Etiqueta",
     "Utilizar ID Alfanumérico en la Pre-Etiqueta", "Use Alphanumeric ID on the Pre-Label"},
    // Page "API Integração"
    {"DBCheckBox_UTILIZA_INTEG_API_VELQUORA", "text", "Utiliza API de Integração Velquora", "Utiliza API de Integración Velquora",
     "Uses the Velquora Integration API"},
    {"LabelApi", "text", "API", "API", "API"},
    {"GroupModoOperacao", "title", "Modo Operação", "Modo Operación", "Operation Mode"},
    {"B_GerenciarIntegracao", "text", "Gerenciar Integração", "Gestionar Integración", "Manage Integration"},
    // Page "Contabilidade"
    {"GroupMaoObra", "title", "Mão de Obra (M.O)", "Mano de Obra (M.O)", "Labour"},
    {"GroupCustosIndiretos", "title", "Custos Indiretos (C.I.F)", "Costos Indirectos (C.I.F)", "Indirect Costs"},
    {"GroupInsumosContabil", "title", "Insumos", "Insumos", "Inputs"},
    {"DBCheckBox_PERMITE_FECHAR_OP_ELABORACAO", "text",
     "Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)",
     "Permite Cierre Parcial de Órdenes de Producción (Productos en Elaboración)",
     "Allows Partial Closing of Production Orders (Work in Progress)"},
};

// Titles of the detail window's pages, by the page's object name.
constexpr Text kTabs[] = {
    {"TabGeral", "", "Geral", "General", "General"},
    {"TabMateriaPrima", "", "Matéria-Prima/Insumos", "Materia Prima/Insumos", "Raw Material/Inputs"},
    {"TabProcessos", "", "Processos de Produção", "Procesos de Producción", "Production Processes"},
    {"TabLoteAbate", "", "Controle de Lote Abate na OP", "Control de Lote de Faena en la OP", "Slaughter Lot Control on the PO"},
    {"TabUsuarios", "", "Usuários", "Usuarios", "Users"},
    {"TabContabilidade", "", "Contabilidade", "Contabilidad", "Accounting"},
    {"TabIndicadores", "", "Indicadores", "Indicadores", "Indicators"},
    {"TabApiIntegracao", "", "API Integração", "API Integración", "Integration API"},
    {"TabAutomacao", "", "Automação", "Automatización", "Automation"},
    {"TabProdutoAcabado", "", "Produto Acabado", "Producto Terminado", "Finished Product"},
    {"TabProducaoElaboracao", "", "Produção em Elaboração", "Producción en Elaboración", "Work in Progress"},
};

// Column titles of the grids: grid object name and field.
struct ColumnText {
    const char *grid;
    const char *field;
    const char *portuguese;
    const char *spanish;
    const char *english;
};
constexpr ColumnText kColumns[] = {
    {"DBGridUsuarios", "USUARIO", "Usuário", "Usuario", "User"},
    {"DBGridUsuarios", "TIPO_USUARIO", "Tipo", "Tipo", "Type"},
    {"DBGridUsuarios", "TURNO1", "1º", "1º", "1st"},
    {"DBGridUsuarios", "TURNO2", "2º", "2º", "2nd"},
    {"DBGridUsuarios", "TURNO3", "3º", "3º", "3rd"},
    {"DBGridUsuarios", "TURNO4", "4º", "4º", "4th"},
    {"DBGrid1", "CODIGO_EMPRESA", "Empresa", "Empresa", "Company"},
    {"DBGrid1", "ID_LINHA_PRODUCAO", "Linha", "Línea", "Line"},
    {"DBGrid1", "DESCRICAO", "Descrição", "Descripción", "Description"},
};

constexpr Text kList = {"", "windowTitle", "Linha de Produção", "Línea de Producción", "Production Line"};

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void addColumns(ui::TranslationTable &t, const char *grid)
{
    for (const ColumnText &c : kColumns) {
        if (qstrcmp(c.grid, grid) != 0)
            continue;
        const QString gridName = u(c.grid);
        const QString field = u(c.field);
        t.addCustom(gridName + QLatin1Char('.') + field, u(c.portuguese), u(c.spanish), u(c.english),
                    [gridName, field](QWidget *window, const QString &text) {
                        auto *grid = window->findChild<ui::DatasetGrid *>(gridName);
                        if (!grid)
                            return;
                        const auto columns = grid->columns();
                        for (int i = 0; i < columns.size(); ++i) {
                            if (columns[i].fieldName == field)
                                grid->setColumnTitle(i, text);
                        }
                    });
    }
}

}  // namespace

QString pt(const QString &objectName)
{
    for (const Text &t : kDetail) {
        if (objectName == QLatin1String(t.objectName))
            return u(t.portuguese);
    }
    for (const Text &t : kTabs) {
        if (objectName == QLatin1String(t.objectName))
            return u(t.portuguese);
    }
    for (const ColumnText &c : kColumns) {
        if (objectName == QLatin1String(c.grid) + QLatin1Char('.') + QLatin1String(c.field))
            return u(c.portuguese);
    }
    return objectName;
}

const ui::TranslationTable &detailTable()
{
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        for (const Text &e : kDetail)
            t.add(u(e.objectName), e.property, u(e.portuguese), u(e.spanish), u(e.english));
        for (const Text &e : kTabs)
            window_texts::addTabTitle(t, u(e.objectName), u(e.portuguese), u(e.spanish), u(e.english));
        addColumns(t, "DBGridUsuarios");
        return t;
    }();
    return table;
}

const ui::TranslationTable &listTable()
{
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        t.add(QString(), kList.property, u(kList.portuguese), u(kList.spanish), u(kList.english));
        addColumns(t, "DBGrid1");
        return t;
    }();
    return table;
}

}  // namespace korva::line_texts
