-- Livestock: slaughter destinations, cattle purchase orders and their receipt, slaughter
-- lots with their pens, and carcass weighings.
-- Slaughter data sent to the integration API (integration API client)
-- Lot separation, sampling and traceable pieces of a destination (automated production)

-- A slaughter destination (market). Lot separation: boxes of a product are grouped in lots
-- of at most QTDE_MAXIMA_KG_LOTE kg (or the order's quantity with CONTROLE_LOTE_POR_OP 1),
-- and a lot stays open while boxes follow within TEMPO_PARADA_LOTE days of each other.
-- Sampling: the first, the last and QTDE_CAIXA_COLETA_LOTE drawn boxes of a lot.
-- TIPO_DESTINO 'D' with MERCADO_INTERNO 1 is the domestic market.
CREATE TABLE korva_pec.destino_abate (
  id_destino_abate            NUMBER(10) NOT NULL PRIMARY KEY,
  sigla                       VARCHAR2(10) NOT NULL,
  descricao                   VARCHAR2(100) NOT NULL,
  tipo_destino                VARCHAR2(1),
  mercado_interno             NUMBER(1) DEFAULT 0 NOT NULL,
  id_familia                  NUMBER(10),
  utiliza_separacao_lote      NUMBER(1) DEFAULT 0 NOT NULL,
  qtde_maxima_kg_lote         NUMBER(14,3),
  formatacao_lote             VARCHAR2(30),
  tempo_parada_lote           NUMBER(12,6),
  controle_lote_por_op        NUMBER(1) DEFAULT 0 NOT NULL,
  utiliza_coleta_lote         NUMBER(1) DEFAULT 0 NOT NULL,
  coleta_primeira_caixa_lote  NUMBER(1) DEFAULT 0 NOT NULL,
  coleta_ultima_caixa_lote    NUMBER(1) DEFAULT 0 NOT NULL,
  coleta_aleatoria_caixa_lote NUMBER(1) DEFAULT 0 NOT NULL,
  qtde_caixa_coleta_lote      NUMBER(4) DEFAULT 0 NOT NULL,
  utiliza_controle_peca       NUMBER(1) DEFAULT 0 NOT NULL
);

-- A cattle purchase order, slaughtered on a production line. ID_ORDEM_COMPRA_INTEGRACAO is
-- the order's number at the integration API.
CREATE TABLE korva_pec.ordem_compra_gado (
  id_ordem_compra_gado       NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa             NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  id_linha_producao          NUMBER(10),
  data_abate                 DATE,
  id_ordem_compra_integracao NUMBER(15)
);

-- A weighing of cattle on the truck scale: loaded truck in, empty truck out.
CREATE TABLE korva_pec.pesagem_gado (
  id_pesagem_gado NUMBER(10) NOT NULL PRIMARY KEY,
  data_entrada    DATE,
  peso_entrada    NUMBER(12,3),
  data_saida      DATE,
  peso_saida      NUMBER(12,3),
  peso_liquido    NUMBER(12,3),
  placa_caminhao  VARCHAR2(10),
  usuario         VARCHAR2(30)
);

CREATE TABLE korva_pec.recebimento_gado (
  id_recebimento_gado      NUMBER(10) NOT NULL PRIMARY KEY,
  id_ordem_compra_gado     NUMBER(10) NOT NULL REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
  data_emissao             DATE,
  conferente               VARCHAR2(60),
  id_propriedade_rural     NUMBER(10),
  id_entidade_proprietario NUMBER(10),
  observacao               VARCHAR2(400),
  id_pesagem_gado          NUMBER(10) REFERENCES korva_pec.pesagem_gado (id_pesagem_gado),
  meio_transporte          VARCHAR2(20),
  pecuarista_principal     VARCHAR2(100),
  km_recebimento           NUMBER(10,2),
  km_negociado             NUMBER(10,2),
  km_negociado_terra       NUMBER(10,2),
  data_embarque            DATE,
  data_chegada             DATE,
  tempo_viagem             NUMBER(8,2),
  placa_caminhao           VARCHAR2(10),
  uf_placa                 VARCHAR2(2),
  valor_frete              NUMBER(15,2),
  cabecas_negociada        NUMBER(6),
  usuario_fechamento       VARCHAR2(30),
  data_fechamento          DATE
);

CREATE TABLE korva_pec.item_recebimento_gado (
  id_item_recebimento_gado NUMBER(10) NOT NULL PRIMARY KEY,
  id_recebimento_gado      NUMBER(10) NOT NULL REFERENCES korva_pec.recebimento_gado (id_recebimento_gado) ON DELETE CASCADE,
  id_especie_gado          NUMBER(10),
  id_raca                  NUMBER(10),
  quantidade               NUMBER(6)
);

-- Producer invoices that came with the cattle of an order, and their items.
CREATE TABLE korva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor NUMBER(10) NOT NULL PRIMARY KEY,
  id_ordem_compra_gado    NUMBER(10) NOT NULL REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
  numero_nota             NUMBER(10),
  serie                   VARCHAR2(3),
  data_emissao            DATE,
  id_entidade_produtor    NUMBER(10),
  valor_total             NUMBER(15,2)
);

CREATE TABLE korva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor NUMBER(10) NOT NULL PRIMARY KEY,
  id_nota_fiscal_produtor      NUMBER(10) NOT NULL REFERENCES korva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor) ON DELETE CASCADE,
  id_especie_gado              NUMBER(10),
  quantidade                   NUMBER(6),
  peso                         NUMBER(12,3),
  valor_unitario               NUMBER(15,4),
  valor_total                  NUMBER(15,2)
);

-- A slaughter lot: the animals of one order slaughtered on one day, in sequence.
CREATE TABLE korva_pec.lote_abate (
  id_lote_abate        NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa       NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  id_ordem_compra_gado NUMBER(10) REFERENCES korva_pec.ordem_compra_gado (id_ordem_compra_gado),
  data                 DATE NOT NULL,
  sequencia            NUMBER(6),
  numero_lote          NUMBER(10),
  integral             NUMBER(1),
  situacao_lote        VARCHAR2(1),
  rastreado            NUMBER(1),
  habilitado_ue        NUMBER(1),
  qtde_graxa_boi       NUMBER(12,3),
  qtde_graxa_vaca      NUMBER(12,3),
  data_fechamento      DATE,
  usuario_fechamento   VARCHAR2(30),
  data_encerramento    DATE,
  usuario_encerramento VARCHAR2(30)
);

CREATE INDEX korva_pec.ix_lote_abate_data ON korva_pec.lote_abate (data);

-- The pens a lot's animals came from, per receipt item.
CREATE TABLE korva_pec.lote_abate_curral (
  id_lote_abate_curral     NUMBER(10) NOT NULL PRIMARY KEY,
  id_lote_abate            NUMBER(10) NOT NULL REFERENCES korva_pec.lote_abate (id_lote_abate) ON DELETE CASCADE,
  id_item_recebimento_gado NUMBER(10) REFERENCES korva_pec.item_recebimento_gado (id_item_recebimento_gado),
  numero_curral            NUMBER(6),
  quantidade               NUMBER(6),
  quantidade_morto         NUMBER(6),
  quantidade_rejeitado     NUMBER(6),
  quantidade_emergencia    NUMBER(6),
  situacao                 VARCHAR2(1),
  rastreado                NUMBER(1),
  observacao               VARCHAR2(400)
);

-- The weighing of one carcass (two half carcasses) of a slaughter lot.
CREATE TABLE korva_pec.carcaca_pesagem (
  id_carcaca_pesagem       NUMBER(10) NOT NULL PRIMARY KEY,
  id_lote_abate            NUMBER(10) NOT NULL REFERENCES korva_pec.lote_abate (id_lote_abate),
  id_classificacao_pesagem NUMBER(10),
  carcaca1                 NUMBER(10),
  carcaca2                 NUMBER(10),
  peso1                    NUMBER(12,3),
  peso2                    NUMBER(12,3),
  tara                     NUMBER(12,3),
  id_qualidade_carcaca     NUMBER(10),
  id_tipificacao_gado      NUMBER(10),
  id_tipificacao_carcaca   NUMBER(10),
  id_especie_gado          NUMBER(10),
  id_endereco_almoxarifado NUMBER(10),
  id_ocorrencia_abate      NUMBER(10),
  origem                   VARCHAR2(1),
  modificado               NUMBER(1),
  nome_terminal            VARCHAR2(60)
);
