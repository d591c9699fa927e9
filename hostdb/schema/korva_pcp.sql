-- Production planning and control: the weighing stations' device parameters, production
-- lines and their child records, production orders, pre-labels, boxes and the automated
-- production log.
-- Work stations' scales, readers, printers and PLC tags (weighing devices, automated production)
-- Production lines and their child records (line registry)
-- Contingency periods of a line's integration (contingency mode)
-- Production orders and items, raw material taken in, company production parameters (automated production)
-- Pre-labels, separation lots, boxes and the automated production log (automated production)
-- Box-number format of a company (production labelling)

-- Scale models and how their texts are read (ROTINA 'G': the generic parser).
CREATE TABLE korva_pcp.balanca (
  id_balanca                 NUMBER(10) NOT NULL PRIMARY KEY,
  descricao                  VARCHAR2(100) NOT NULL,
  nome_modelo_balanca        VARCHAR2(60),
  rotina                     VARCHAR2(10),
  forma_envio_peso           NUMBER(1),
  posicao_inicio_seq_pesagem NUMBER(4),
  tamanho_seq_pesagem        NUMBER(4)
);

-- One row per station (ESTACAO, the workstation's name) and company: its scale, barcode
-- readers, pH reader, classification equipment, label printer ports and PLC tags. The scale
-- columns are the station's defaults; each scale item may override them. NOME_ALIAS is the
-- work station's name shown to users; RESOLUCAO_IMPRESSORA_ZEBRA the label printer's
-- resolution: 1 203 dpi, 2 300 dpi, 3 600 dpi.
CREATE TABLE korva_pcp.parametro_balanca (
  id_parametro_balanca           NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa                 NUMBER(6) NOT NULL,
  estacao                        VARCHAR2(60) NOT NULL,
  balanca                        VARCHAR2(60),
  armazena_buffer                NUMBER(1),
  bits_dados                     NUMBER(2),
  bits_parada                    NUMBER(3,1),
  bits_segundos                  NUMBER(7),
  caracter_estab                 VARCHAR2(5),
  caracter_zerada                VARCHAR2(5),
  casas_decimais_arredonda_peso  NUMBER(2),
  controle_fluxo                 VARCHAR2(20),
  fim_string                     NUMBER(5),
  inicio_string                  NUMBER(5),
  intervalo_peso                 NUMBER(6),
  mascara_string_peso            VARCHAR2(60),
  numero_decimais                NUMBER(2),
  paridade                       VARCHAR2(20),
  porta                          VARCHAR2(60),
  posicoes_estab                 NUMBER(4),
  posicoes_peso                  NUMBER(4),
  quantidade_verificacao_peso    NUMBER(4),
  sleep                          NUMBER(6),
  tamanho_string                 NUMBER(4),
  utiliza_estabilizacao_balanca  NUMBER(1) DEFAULT 1,
  utiliza_estabilizacao_balancao NUMBER(1) DEFAULT 1,
  variacao_verificacao_peso      NUMBER(10,3),
  trocar_prod_balanca_zerada     NUMBER(1),
  terminal_dif                   NUMBER(1),
  porta_leitor                   VARCHAR2(60),
  tipo_leitor                    VARCHAR2(30),
  string_inicio_leitor           VARCHAR2(10),
  string_fim_leitor              VARCHAR2(10),
  bits_segundos_leitor           NUMBER(7),
  bits_dados_leitor              NUMBER(2),
  bits_parada_leitor             NUMBER(3,1),
  paridade_leitor                VARCHAR2(20),
  controle_fluxo_leitor          VARCHAR2(20),
  enviar_feedback_leitor_serial  NUMBER(1),
  ativa_leitor_2                 NUMBER(1),
  porta_leitor_2                 VARCHAR2(60),
  tipo_leitor_2                  VARCHAR2(30),
  string_inicio_leitor_2         VARCHAR2(10),
  string_fim_leitor_2            VARCHAR2(10),
  tamanho_string_leitor_2        NUMBER(4),
  bits_segundos_leitor_2         NUMBER(7),
  bits_dados_leitor_2            NUMBER(2),
  bits_parada_leitor_2           NUMBER(3,1),
  paridade_leitor_2              VARCHAR2(20),
  controle_fluxo_leitor_2        VARCHAR2(20),
  env_feedback_leitor_serial_2   NUMBER(1),
  porta_leitor_ph                VARCHAR2(60),
  tipo_leitor_ph                 VARCHAR2(30),
  bits_segundos_leitor_ph        NUMBER(7),
  bits_dados_leitor_ph           NUMBER(2),
  bits_parada_leitor_ph          NUMBER(3,1),
  paridade_leitor_ph             VARCHAR2(20),
  controle_fluxo_leitor_ph       VARCHAR2(20),
  utiliza_leitor_ph              NUMBER(1),
  string_inicio_leitor_ph        VARCHAR2(10),
  string_fim_leitor_ph           VARCHAR2(10),
  tamanho_string_leitor_ph       NUMBER(4),
  tamanho_medicao_ph             NUMBER(4),
  posicao_inicio_medicao_ph      NUMBER(4),
  numero_decimais_medicao_ph     NUMBER(2),
  usa_spool_impressao_etiqueta   NUMBER(1),
  terminal_sem_porta_serial      NUMBER(1),
  utiliza_rfid                   NUMBER(1),
  equip_clas_utiliza             NUMBER(1),
  equip_clas_confirmacao_auto    NUMBER(1),
  equip_clas_carc_ini_str        VARCHAR2(10),
  equip_clas_carc_fim_str        VARCHAR2(10),
  equip_clas_porta               VARCHAR2(60),
  equip_clas_bits_segundos       NUMBER(7),
  equip_clas_bits_dados          NUMBER(2),
  equip_clas_bits_parada         NUMBER(3,1),
  equip_clas_paridade            VARCHAR2(20),
  equip_clas_controle_fluxo      VARCHAR2(20),
  equip_clas_inicio_toucinho     NUMBER(4),
  equip_clas_tamanho_toucinho    NUMBER(4),
  equip_clas_inicio_lombo        NUMBER(4),
  equip_clas_tamanho_lombo       NUMBER(4),
  equip_clas_inicio_pcm          NUMBER(4),
  equip_clas_tamanho_pcm         NUMBER(4),
  porta_impressora_1             VARCHAR2(100),
  porta_impressora_2             VARCHAR2(100),
  plc_comunicacao                VARCHAR2(20),
  plc_tag_server                 VARCHAR2(100),
  plc_tag_identificador          VARCHAR2(100),
  plc_tag_read_item1             VARCHAR2(100),
  plc_tag_write_item1            VARCHAR2(100),
  nome_alias                     VARCHAR2(60),
  resolucao_impressora_zebra     VARCHAR2(1) DEFAULT '1',
  UNIQUE (codigo_empresa, estacao)
);

-- The scales of a station, each on its serial port (COMUNICACAO 'S') or network address
-- (COMUNICACAO 'I', IP and IP_PORTA). PADRAO null or 1 marks the station's default scale.
-- A column left null takes the station's value.
CREATE TABLE korva_pcp.parametro_balanca_item (
  id_parametro_balanca_item     NUMBER(10) NOT NULL PRIMARY KEY,
  id_parametro_balanca          NUMBER(10) NOT NULL REFERENCES korva_pcp.parametro_balanca (id_parametro_balanca),
  id_balanca                    NUMBER(10) REFERENCES korva_pcp.balanca (id_balanca),
  descricao                     VARCHAR2(100),
  padrao                        NUMBER(1),
  comunicacao                   VARCHAR2(1) DEFAULT 'S',
  ip                            VARCHAR2(60),
  ip_porta                      NUMBER(5),
  detectar_porta_serial         NUMBER(1) DEFAULT 0,
  comando_leitura_balanca       NUMBER(4),
  protocolo_captura_peso        NUMBER(2),
  tamanho_buffer                NUMBER(4),
  forma_envio_peso              NUMBER(1),
  posicao_inicio_seq_pesagem    NUMBER(4),
  tamanho_seq_pesagem           NUMBER(4),
  armazena_buffer               NUMBER(1),
  bits_dados                    NUMBER(2),
  bits_parada                   NUMBER(3,1),
  bits_segundos                 NUMBER(7),
  caracter_estab                VARCHAR2(5),
  caracter_zerada               VARCHAR2(5),
  casas_decimais_arredonda_peso NUMBER(2),
  controle_fluxo                VARCHAR2(20),
  fim_string                    NUMBER(5),
  inicio_string                 NUMBER(5),
  intervalo_peso                NUMBER(6),
  mascara_string_peso           VARCHAR2(60),
  numero_decimais               NUMBER(2),
  paridade                      VARCHAR2(20),
  porta                         VARCHAR2(60),
  posicoes_estab                NUMBER(4),
  posicoes_peso                 NUMBER(4),
  quantidade_verificacao_peso   NUMBER(4),
  sleep                         NUMBER(6),
  tamanho_string                NUMBER(4),
  utiliza_estabilizacao_balanca NUMBER(1),
  variacao_verificacao_peso     NUMBER(10,3)
);

CREATE SEQUENCE korva_pcp.sq_balanca START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_parametro_balanca START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_parametro_balanca_item START WITH 1 INCREMENT BY 1;

-- Production steps a line can be divided into.
CREATE TABLE korva_pcp.processo (
  id_processo NUMBER(10) NOT NULL PRIMARY KEY,
  descricao   VARCHAR2(100) NOT NULL
);

-- Production shifts 1 to 4.
CREATE TABLE korva_pcp.turno_producao (
  id_turno_producao NUMBER(1) NOT NULL PRIMARY KEY,
  descricao         VARCHAR2(60) NOT NULL
);

-- Lot parameters of a company: NUMERO_LOTE is the lot number users type; OPERACAO the
-- operation of the lot's boxes (RP reprocessing, RC reclassification).
CREATE TABLE korva_pcp.parametro_lote (
  id_parametro_lote NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa    NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  numero_lote       VARCHAR2(20) NOT NULL,
  descricao         VARCHAR2(100),
  origem            VARCHAR2(1),
  operacao          VARCHAR2(2),
  UNIQUE (codigo_empresa, numero_lote)
);

-- Origins of raw material.
CREATE TABLE korva_pcp.procedencia (
  id_procedencia NUMBER(10) NOT NULL PRIMARY KEY,
  descricao      VARCHAR2(100) NOT NULL
);

-- A production line and its settings. Flags are 0/1 (1 = the setting applies).
-- TIPO_PROCESSO: D deboning, M slaughter and offal, T hanging room, I industrialised,
-- B external processing. TIPO_ABATE (type M): B cattle, S pigs.
-- VALIDA_DATA_ENCERRAMENTO_OP: I equal to, M on or after the last movement date.
-- IDENTIFICA_PRODUTO_PRODUZIR: P manual, B EAN barcode.
-- FORMA_ENTRADA_PADRAO: B scale, M manual, L reader, A reader and scale.
-- MODO_OPERACAO_INTEGRACAO: 0 on-line, 1 off-line (contingency); written only when a
-- contingency period opens or closes, never by the line's own insert or update.
-- FORNECEDOR_ESTEIRA_AUTOMAT: the conveyor supplier, null for none.
-- Accounts are KORVA_FIS.CONTA_CONTABIL codes, histories KORVA_FIS.HISTORICO ids; keys
-- chosen in lookups carry no foreign key, as a cleared lookup may leave 0 behind.
CREATE TABLE korva_pcp.linha_producao (
  id_linha_producao              NUMBER(10) NOT NULL PRIMARY KEY,
  descricao                      VARCHAR2(100),
  codigo_empresa                 NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  codigo_objeto_custo            NUMBER(10),
  tipo_processo                  VARCHAR2(1) DEFAULT 'D' NOT NULL CHECK (tipo_processo IN ('D', 'M', 'T', 'I', 'B')),
  ativa                          NUMBER(1) DEFAULT 1 NOT NULL,
  tipo_abate                     VARCHAR2(1) CHECK (tipo_abate IN ('B', 'S')),
  utiliza_plano_armazenagem      NUMBER(1) DEFAULT 0,
  -- General settings
  codigo_almoxarifado_producao   NUMBER(10),
  id_endereco_almoxarifado       NUMBER(10),
  sif                            VARCHAR2(10),
  dias_producao                  NUMBER(4) DEFAULT 1 NOT NULL,
  reabertura_producao            NUMBER(4) DEFAULT 2 NOT NULL,
  local_producao                 VARCHAR2(60),
  codigo_fabrica                 VARCHAR2(10) NOT NULL,
  valida_data_encerramento_op    VARCHAR2(1) DEFAULT 'M' CHECK (valida_data_encerramento_op IN ('I', 'M')),
  identifica_produto_produzir    VARCHAR2(1) DEFAULT 'P' CHECK (identifica_produto_produzir IN ('P', 'B')),
  dias_futuro_data_etiqueta      NUMBER(4) DEFAULT 0 NOT NULL,
  desativar_controle_pc_produz   NUMBER(1) DEFAULT 0,
  permite_selecionar_op          NUMBER(1) DEFAULT 0,
  data_producao_igual_program    NUMBER(1) DEFAULT 0,
  informar_qtde_pecas            NUMBER(1) DEFAULT 1,
  possui_etapas_producao         NUMBER(1) DEFAULT 0,
  localiza_op_said_prod_codbarra NUMBER(1) DEFAULT 0,
  id_layout_etq_entrada_desossa  NUMBER(10),
  utiliza_turno_producao         NUMBER(1) DEFAULT 0,
  operacao_producao              NUMBER(1) DEFAULT 1,
  operacao_reprocesso            NUMBER(1) DEFAULT 1,
  operacao_reclassificacao       NUMBER(1) DEFAULT 0,
  permite_alt_dt_impres_sd_prd   NUMBER(1) DEFAULT 1,
  ativar_controle_qtd_etq_int    NUMBER(1) DEFAULT 0,
  permite_informar_dias_validade NUMBER(1),
  lote_abate_condenacoes         NUMBER(1) DEFAULT 0,
  ativa_recebimento_producao     NUMBER(1) DEFAULT 0,
  utiliza_mix_corte              NUMBER(1) DEFAULT 0,
  editar_modificar_tara          NUMBER(1) DEFAULT 0,
  -- Raw material and inputs
  utiliza_retorno_materia_prima  NUMBER(1) DEFAULT 0,
  tp_mov_entrada_retorno_des     NUMBER(6),
  forma_entrada_padrao           VARCHAR2(1) DEFAULT 'B' CHECK (forma_entrada_padrao IN ('B', 'M', 'L', 'A')),
  codigo_almoxarifado_insumo     NUMBER(10),
  tipo_movimentacao_requisicao   NUMBER(6),
  codigo_conta_contabil_consumo  NUMBER(10),
  controlar_insumo               NUMBER(1) DEFAULT 0,
  gera_requisicao_automatica     NUMBER(1) DEFAULT 0,
  pesagem                        NUMBER(1) DEFAULT 1,
  producao_conjunta              NUMBER(1) DEFAULT 0,
  inicio_producao_conjunta       DATE,
  utiliza_un_medida_insumo_cons  NUMBER(1) DEFAULT 0,
  gera_materia_prima_produto     NUMBER(1) DEFAULT 0,
  id_parametro_lote              NUMBER(10),
  id_procedencia                 NUMBER(10),
  exibir_qntd_prog_ent_prod      NUMBER(1) DEFAULT 1,
  permitir_subst_mp_ent_prod     NUMBER(1) DEFAULT 0,
  bloqueia_materia_prima_vencida NUMBER(1) DEFAULT 0,
  ativar_validacao_procedencia   NUMBER(1) DEFAULT 0,
  dias_limite_data_abate         NUMBER(4) DEFAULT 5,
  obriga_ordem_recebimento_op    NUMBER(1) DEFAULT 0,
  local_recebimento_animais      VARCHAR2(60),
  codigo_almoxarifado_mp         NUMBER(10),
  -- Slaughter-lot control in the production order
  lote_abate_etiqueta            NUMBER(1) DEFAULT 0,
  lote_abate_etiqueta_op         NUMBER(1) DEFAULT 0,
  lote_abate_etiqueta_op_default NUMBER(1) DEFAULT 0,
  lote_abate_etiqueta_op_destino NUMBER(1) DEFAULT 0,
  -- Accounting
  conta_debito_mao_obra          NUMBER(10),
  conta_credito_mao_obra         NUMBER(10),
  id_historico_mao_obra          NUMBER(10),
  conta_debito_custos_indiretos  NUMBER(10),
  conta_credito_custos_indiretos NUMBER(10),
  id_historico_custos_indiretos  NUMBER(10),
  conta_credito_produto_acabado  NUMBER(10),
  id_historico_produto_acabado   NUMBER(10),
  id_historico_insumos           NUMBER(10),
  conta_debito_produto_elabora   NUMBER(10),
  conta_credito_produto_elabora  NUMBER(10),
  id_historico_produto_elabora   NUMBER(10),
  permite_fechar_op_elaboracao   NUMBER(1) DEFAULT 0,
  -- Integration and automation
  utiliza_integ_api_velquora     NUMBER(1) DEFAULT 0,
  id_integracao_api              NUMBER(10),
  modo_operacao_integracao       NUMBER(1) DEFAULT 0 NOT NULL CHECK (modo_operacao_integracao IN (0, 1)),
  utiliza_esteira_automatizada   NUMBER(1) DEFAULT 0,
  fornecedor_esteira_automat     VARCHAR2(30) CHECK (fornecedor_esteira_automat IN ('Aplipack', 'Asuan', 'Serial', 'Torfresma', 'WR Automação')),
  host_automatizacao             VARCHAR2(100),
  port_automatizacao             NUMBER(5),
  timeout_pesagem                NUMBER(10),
  id_layout_pre_etq_produto      NUMBER(10),
  id_layout_pre_etq_quantidade   NUMBER(10),
  id_layout_pre_etq_erro         NUMBER(10),
  pre_etiqueta_linhaproducao     VARCHAR2(10),
  imprime_etiqueta_erro          NUMBER(1) DEFAULT 1,
  pre_etiqueta_saida_producao    NUMBER(1) DEFAULT 0,
  utiliza_pre_etq_quantidade     NUMBER(1) DEFAULT 0,
  pre_etiqueta_qtd_produtos      NUMBER(1) DEFAULT 0,
  pre_etiqueta_idalfanumerico    NUMBER(1) DEFAULT 0
);

-- The users allowed on a line: TIPO_USUARIO O operational, G managerial (no shift).
-- TURNO1 to TURNO4: the production shift an operational user works in.
CREATE TABLE korva_pcp.usuario_linha_producao (
  id_usuario_linha_producao NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao         NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
  usuario                   VARCHAR2(30) NOT NULL,
  tipo_usuario              VARCHAR2(1) DEFAULT 'O' NOT NULL CHECK (tipo_usuario IN ('O', 'G')),
  turno1                    NUMBER(1) DEFAULT 0 NOT NULL,
  turno2                    NUMBER(1) DEFAULT 0 NOT NULL,
  turno3                    NUMBER(1) DEFAULT 0 NOT NULL,
  turno4                    NUMBER(1) DEFAULT 0 NOT NULL,
  UNIQUE (id_linha_producao, usuario)
);

-- The processes of a line, in SEQUENCIA. PESAGEM_ENTRADA and PESAGEM_SAIDA: A automatic,
-- M manual weighing. Processes with the same AGRUPAR form one chain.
CREATE TABLE korva_pcp.linha_producao_processo (
  id_linha_producao_processo NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao          NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
  id_processo                NUMBER(10) NOT NULL REFERENCES korva_pcp.processo (id_processo),
  sequencia                  NUMBER(4) NOT NULL,
  pesagem_entrada            VARCHAR2(1) DEFAULT 'M' NOT NULL CHECK (pesagem_entrada IN ('A', 'M')),
  pesagem_saida              VARCHAR2(1) DEFAULT 'M' NOT NULL CHECK (pesagem_saida IN ('A', 'M')),
  agrupar                    VARCHAR2(10) DEFAULT 'A' NOT NULL,
  imprimir_etiqueta          NUMBER(1) DEFAULT 0,
  codigo_almoxarifado        NUMBER(10),
  gerar_resultado_custo      NUMBER(1) DEFAULT 1,
  UNIQUE (id_linha_producao, id_processo)
);

-- The work stations that feed a process (TIPO E) or take from it (TIPO S).
CREATE TABLE korva_pcp.linha_producao_proc_terminal (
  id_linha_producao_proc_term NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao_processo  NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao_processo (id_linha_producao_processo) ON DELETE CASCADE,
  tipo                        VARCHAR2(1) NOT NULL CHECK (tipo IN ('E', 'S')),
  id_parametro_balanca        NUMBER(10) NOT NULL REFERENCES korva_pcp.parametro_balanca (id_parametro_balanca),
  UNIQUE (id_linha_producao_processo, tipo, id_parametro_balanca)
);

-- The products a work station of a process is restricted to (none: any product).
CREATE TABLE korva_pcp.linha_proc_terminal_produto (
  id_linha_proc_terminal_produto NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao_proc_term    NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term) ON DELETE CASCADE,
  sequencial_produto             NUMBER(10) NOT NULL REFERENCES korva_ven.produto (sequencial_produto),
  UNIQUE (id_linha_producao_proc_term, sequencial_produto)
);

-- The debit account of the inputs of a material family and group consumed by a line.
CREATE TABLE korva_pcp.linha_producao_contabil (
  id_linha_producao_contabil NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao          NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
  codigo_familia             NUMBER(6) NOT NULL,
  codigo_grupo               NUMBER(6) NOT NULL,
  codigo_conta_debito        NUMBER(10) NOT NULL REFERENCES korva_fis.conta_contabil (codigo_conta_contabil),
  FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES korva_mat.grupo (codigo_familia, codigo_grupo),
  UNIQUE (id_linha_producao, codigo_familia, codigo_grupo)
);

-- Production indicators. TIPO 1: segments with a lower limit; any other type: weight ranges.
CREATE TABLE korva_pcp.indicador (
  id_indicador NUMBER(10) NOT NULL PRIMARY KEY,
  descricao    VARCHAR2(100) NOT NULL,
  tipo         NUMBER(2) NOT NULL,
  ativo        NUMBER(1) DEFAULT 1 NOT NULL
);

-- The indicators a line may use: the active ones, with the text of their type.
CREATE VIEW korva_pcp.v_indicador AS
SELECT i.id_indicador,
       i.descricao descricao_indicador,
       i.tipo,
       CASE WHEN i.tipo = 1 THEN 'Segmento' ELSE 'Faixa Peso' END descricao_tipo
  FROM korva_pcp.indicador i
 WHERE i.ativo = 1;

-- The indicators of a line (at most seven, each once).
CREATE TABLE korva_pcp.linha_producao_indicador (
  id_linha_producao_indicador NUMBER(10) NOT NULL PRIMARY KEY,
  id_indicador                NUMBER(10) NOT NULL REFERENCES korva_pcp.indicador (id_indicador),
  id_linha_producao           NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
  UNIQUE (id_linha_producao, id_indicador)
);

-- The coloured items of a line's indicator: a named segment from LIMITE_INICIAL (type 1)
-- or a weight range LIMITE_INICIAL to LIMITE_FINAL. COR is an RGB colour value.
CREATE TABLE korva_pcp.linha_producao_indicador_item (
  id_linha_producao_indicador_it NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao_indicador    NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao_indicador (id_linha_producao_indicador) ON DELETE CASCADE,
  descricao_segmento             VARCHAR2(60),
  limite_inicial                 NUMBER(14,3),
  limite_final                   NUMBER(14,3),
  cor                            NUMBER(10) NOT NULL
);

-- Contingency periods of a line's integration: a line is off-line while its latest period
-- has no DATA_FIM. Periods are never deleted.
CREATE TABLE korva_pcp.velquoraapi_contingencia (
  id_velquoraapi_contingencia NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao           NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao),
  data_inicio                 DATE NOT NULL,
  motivo                      VARCHAR2(2000) NOT NULL,
  usuario_contingencia        VARCHAR2(30),
  data_fim                    DATE,
  usuario_online              VARCHAR2(30)
);

CREATE INDEX korva_pcp.ix_velquoraapi_conting_linha ON korva_pcp.velquoraapi_contingencia (id_linha_producao);

-- Production parameters of a company. ID_TABELA_PCP: the company's default production
-- order. PRODUCAO, REPROCESSAMENTO, RECLASSIFICACAO: movement types of boxes produced,
-- reprocessed and reclassified. HORA_INICIO_DIA: the time of day a production day starts
-- (only the time counts); earlier boxes belong to the day before.
CREATE TABLE korva_pcp.parametros (
  codigo_empresa             NUMBER(6) NOT NULL PRIMARY KEY REFERENCES korva_fis.empresa (codigo_empresa),
  id_tabela_pcp              NUMBER(10),
  producao                   NUMBER(6),
  reprocessamento            NUMBER(6),
  reclassificacao            NUMBER(6),
  hora_inicio_dia            DATE,
  informar_layout_reprocesso NUMBER(1) DEFAULT 0,
  tara_carretilha            NUMBER(12,3),
  tara_gancheira             NUMBER(12,3),
  habilitado_ue              NUMBER(1) DEFAULT 0,
  utiliza_controle_producao  NUMBER(1) DEFAULT 0
);

-- How a company numbers its boxes: FORMATO_NUMERO_CAIXA is a number mask ('0' a digit,
-- '#' an optional digit; "00000000" when empty); IMPRIME_EMPRESA 1 appends the line's
-- factory code.
CREATE TABLE korva_pcp.parametro_numero_etiqueta (
  codigo_empresa       NUMBER(6) NOT NULL PRIMARY KEY REFERENCES korva_fis.empresa (codigo_empresa),
  formato_numero_caixa VARCHAR2(20),
  imprime_empresa      NUMBER(1) DEFAULT 0
);

-- A production order of a line. DATA_PROGRAMACAO: the day it is programmed for (none: a
-- generic order). SITUACAO A active; other codes are closed or cancelled orders.
CREATE TABLE korva_pcp.tabela_pcp (
  id_tabela_pcp     NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa    NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  id_linha_producao NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao),
  descricao         VARCHAR2(100),
  data_programacao  DATE,
  situacao          VARCHAR2(1) DEFAULT 'A' NOT NULL,
  prioridade        NUMBER(4),
  operacao          VARCHAR2(2),
  producao_conjunta NUMBER(1) DEFAULT 0
);

CREATE INDEX korva_pcp.ix_tabela_pcp_linha ON korva_pcp.tabela_pcp (id_linha_producao, data_programacao);

-- The start and stop history of a production order, read by the order's state function.
CREATE TABLE korva_pcp.historico_horas_tabela_pcp (
  id_historico_horas_tabela_pcp NUMBER(10) NOT NULL PRIMARY KEY,
  id_tabela_pcp                 NUMBER(10) NOT NULL REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE,
  data_hora                     DATE NOT NULL,
  situacao                      VARCHAR2(1) NOT NULL,
  usuario                       VARCHAR2(30)
);

CREATE INDEX korva_pcp.ix_historico_horas_tabela_pcp ON korva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_hora);

-- An item of a production order: a product to produce. SITUACAO A open, C concluded
-- (closed when QUANTIDADE_PRODUZIR is reached), P paused. Quantities in units when the
-- product's unit type is U, else in kg; TOLERANCIA a percentage. Weights and tares in kg.
-- OPERACAO P production. ID_LAYOUT_EXP_REPROCESSO: the label layout of reprocessed boxes.
CREATE TABLE korva_pcp.item_tabela_pcp (
  id_item_tabela_pcp          NUMBER(10) NOT NULL PRIMARY KEY,
  id_tabela_pcp               NUMBER(10) NOT NULL REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE,
  sequencial_produto          NUMBER(10) NOT NULL REFERENCES korva_ven.produto (sequencial_produto),
  situacao                    VARCHAR2(1) DEFAULT 'A' NOT NULL,
  operacao                    VARCHAR2(2),
  origem                      VARCHAR2(1),
  id_processo                 NUMBER(10),
  prioridade_producao         NUMBER(4),
  quantidade_produzir         NUMBER(14,3),
  tolerancia                  NUMBER(6,2),
  quantidade_produzida        NUMBER(14,3) DEFAULT 0,
  qtd_minima_pecas            NUMBER(4),
  qtd_maxima_pecas            NUMBER(4),
  limite_minimo_peso          NUMBER(12,3),
  limite_maximo_peso          NUMBER(12,3),
  tara_embalagem              NUMBER(12,3),
  tara_ordem_producao         NUMBER(12,3),
  data_producao               DATE,
  data_etiqueta               DATE,
  data_abate                  DATE,
  dias_validade               NUMBER(5),
  sexo                        VARCHAR2(1),
  id_idioma                   NUMBER(2),
  id_layout_exp               NUMBER(10),
  id_layout_exp_reprocesso    NUMBER(10),
  id_parametro_lote           NUMBER(10),
  id_ordem_venda              NUMBER(10),
  imprime_etiqueta_pallet     NUMBER(1) DEFAULT 0,
  id_layout_etiqueta_pallet   NUMBER(10),
  quantidade_produzida_pallet NUMBER(14,3),
  unidade_produzida_pallet    VARCHAR2(1),
  enderecar_automaticamente   NUMBER(1) DEFAULT 0,
  id_endereco_almoxarifado    NUMBER(10),
  pallet_distinto             NUMBER(1) DEFAULT 0,
  exige_etiqueta_interna      NUMBER(1) DEFAULT 0
);

CREATE INDEX korva_pcp.ix_item_tabela_pcp_ordem ON korva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto);

-- Raw material taken into production for an order item: the heads (carcasses; 0.5 a half
-- carcass) that went in, one row per intake. Traceable pieces: with piece control on for
-- the item's destination, the pieces an item's boxes may still report are the item's heads
-- times its product's QTDE_PECAS_CABECA, less the pieces of the production boxes of the
-- item's order whose product is the item's, or of its product group or composition family
-- (each box once; reversed boxes do not count). No intake: no pieces.
CREATE TABLE korva_pcp.entrada_materia_prima (
  id_entrada_materia_prima NUMBER(10) NOT NULL PRIMARY KEY,
  id_item_tabela_pcp       NUMBER(10) NOT NULL REFERENCES korva_pcp.item_tabela_pcp (id_item_tabela_pcp) ON DELETE CASCADE,
  quantidade_cabecas       NUMBER(10,2) NOT NULL,
  data_entrada             DATE DEFAULT SYSDATE NOT NULL
);

CREATE INDEX korva_pcp.ix_entrada_materia_prima_item ON korva_pcp.entrada_materia_prima (id_item_tabela_pcp);

-- A pre-label, printed before the box is packed: the line reads its number (or, on
-- alphanumeric lines, ID_ALFA) with the box. AMOSTRA S marks a sample box; the weighing
-- writes the weights, the separation lot and the sampling columns.
CREATE TABLE korva_pcp.pre_etiqueta (
  id_pre_etiqueta        NUMBER(10) NOT NULL PRIMARY KEY,
  id_alfa                VARCHAR2(20),
  id_linha_producao      NUMBER(10) NOT NULL REFERENCES korva_pcp.linha_producao (id_linha_producao),
  sequencial_produto     NUMBER(10),
  id_tabela_pcp          NUMBER(10),
  pecas                  NUMBER(4),
  peso_liquido           NUMBER(12,3),
  tara                   NUMBER(12,3),
  data_criacao           DATE DEFAULT SYSDATE,
  id_lote_separacao      NUMBER(10),
  sequencia_etiqueta     NUMBER(6),
  ultima_etiqueta_lote   NUMBER(1) DEFAULT 0,
  amostra                VARCHAR2(1) DEFAULT 'N' CHECK (amostra IN ('S', 'N')),
  amostra_automatica     NUMBER(1) DEFAULT 0,
  user_separacao_amostra VARCHAR2(30),
  data_separacao_amostra DATE,
  data_coleta_amostra    DATE
);

CREATE INDEX korva_pcp.ix_pre_etiqueta_id_alfa ON korva_pcp.pre_etiqueta (id_alfa);
CREATE INDEX korva_pcp.ix_pre_etiqueta_lote ON korva_pcp.pre_etiqueta (id_lote_separacao);

-- A separation lot: the boxes of a product of one day, up to PESO_LIMITE_LOTE kg.
-- SITUACAO A open, F closed.
CREATE TABLE korva_pcp.lote_separacao (
  id_lote_separacao  NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa     NUMBER(6) NOT NULL,
  data_lote          DATE NOT NULL,
  sequencial_produto NUMBER(10) NOT NULL,
  sequencia_lote     NUMBER(6) NOT NULL,
  peso_limite_lote   NUMBER(14,3),
  peso_produzido     NUMBER(14,3) DEFAULT 0,
  total_amostras     NUMBER(4) DEFAULT 0,
  situacao           VARCHAR2(1) DEFAULT 'A' NOT NULL CHECK (situacao IN ('A', 'F'))
);

CREATE INDEX korva_pcp.ix_lote_separacao_data ON korva_pcp.lote_separacao (data_lote, sequencial_produto);

-- A produced box (stock entry). Weights and tares in kg; PESO is the net weight recorded,
-- PESO_PADRAO_REAL the weighed net weight when a standard weight replaced it. The flags
-- PRODUCAO, REPROCESSAMENTO, REIMPRESSAO, ESTORNO, SEGUNDA_VIA, LIBERADO are 0/1. Written
-- by the station with the values it read: references carry no foreign key, so that a box
-- is never refused once weighed.
CREATE TABLE korva_pcp.lote_entrada (
  id_lote_entrada           NUMBER(10) NOT NULL PRIMARY KEY,
  numero_caixa              VARCHAR2(30),
  data_producao             DATE,
  data_validade             DATE,
  data_etiqueta             DATE,
  data_impressa             DATE,
  data_abate                DATE,
  sequencial_produto        NUMBER(10),
  peso                      NUMBER(12,3),
  peso_padrao_real          NUMBER(12,3),
  quantidade                NUMBER(6),
  tipo_movimento            NUMBER(6),
  especie_movimento         VARCHAR2(10),
  tipo_embalagem            NUMBER(2),
  tara_total                NUMBER(12,3),
  tara_embalagem            NUMBER(12,3),
  tara_caixa                NUMBER(12,3),
  estorno                   NUMBER(1) DEFAULT 0,
  segunda_via               NUMBER(1) DEFAULT 0,
  reprocessamento           NUMBER(1) DEFAULT 0,
  reimpressao               NUMBER(1) DEFAULT 0,
  producao                  NUMBER(1) DEFAULT 0,
  liberado                  NUMBER(1) DEFAULT 0,
  codigo_almoxarifado       NUMBER(10),
  usuario_criacao           VARCHAR2(30),
  id_idioma                 NUMBER(2),
  sexo                      VARCHAR2(1),
  origem                    VARCHAR2(1),
  nome_terminal             VARCHAR2(60),
  id_linha_producao         NUMBER(10),
  id_tabela_pcp             NUMBER(10),
  id_item_tabela_pcp        NUMBER(10),
  id_processo               NUMBER(10),
  id_parametro_lote         NUMBER(10),
  id_ordem_venda            NUMBER(10),
  id_lote_anterior          NUMBER(10),
  codigo_sif                VARCHAR2(10),
  utiliza_processo_producao NUMBER(1) DEFAULT 0,
  peso_recipiente           NUMBER(12,3),
  qtde_vara                 NUMBER(6),
  tara_total_vara           NUMBER(12,3)
);

CREATE INDEX korva_pcp.ix_lote_entrada_item ON korva_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX korva_pcp.ix_lote_entrada_ordem ON korva_pcp.lote_entrada (id_tabela_pcp);
CREATE INDEX korva_pcp.ix_lote_entrada_numero_caixa ON korva_pcp.lote_entrada (numero_caixa);

-- The automated production log: one row per reading outcome of a station, the box
-- registered ("Gerado Lote Entrada") or the error text (ERROR_nnnn). ID_LINHA_PRODUCAO 0:
-- the station ran all lines. ORIGEM_AUTOMATICA 1: written by an automated station.
CREATE TABLE korva_pcp.producao_automatica (
  id_producao_automatica NUMBER(10) NOT NULL PRIMARY KEY,
  id_linha_producao      NUMBER(10),
  id_pre_etiqueta        NUMBER(10),
  id_lote_entrada        NUMBER(10),
  id_tabela_pcp          NUMBER(10),
  data_producao          DATE,
  data_criacao           DATE DEFAULT SYSDATE NOT NULL,
  usuario_criacao        VARCHAR2(30),
  string_plc             VARCHAR2(500),
  mensagem_erro          VARCHAR2(4000),
  origem_automatica      NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE INDEX korva_pcp.ix_producao_automatica_pre_etq ON korva_pcp.producao_automatica (id_pre_etiqueta);
CREATE INDEX korva_pcp.ix_producao_automatica_data ON korva_pcp.producao_automatica (data_criacao);

CREATE SEQUENCE korva_pcp.sq_linha_producao START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_usuario_linha_producao START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_producao_processo START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_producao_proc_term START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_proc_terminal_produto START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_producao_contabil START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_producao_indicador START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_linha_producao_indicador_it START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_velquoraapi_contingencia START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_pre_etiqueta START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_lote_separacao START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_lote_entrada START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_entrada_materia_prima START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_numero_caixa START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE korva_pcp.sq_producao_automatica START WITH 1 INCREMENT BY 1;
