-- Sales: label and export layouts maintained by the host, products with their product
-- lines and packaging, and sales orders.
-- Label layouts and the records and fields of line-oriented layouts (production labelling)
-- Layouts of a production line's labels and pre-labels (line registry)
-- Products, packaging and sales orders of a box, pieces a head gives (automated production)
-- Products a work station may produce (line registry)

-- A label or export layout. NOVO_LAYOUT 1: a printer template (LAYOUT_ETIQUETA at 203 dpi,
-- the 300 and 600 dpi columns) filled from the rows of SQL; otherwise a line-oriented
-- layout built from its records and fields.

CREATE TABLE korva_ven.layout_exp (
  id_layout_exp          NUMBER(10) NOT NULL PRIMARY KEY,
  descricao              VARCHAR2(100) NOT NULL,
  prefixo                VARCHAR2(20),
  extensao               VARCHAR2(10),
  tipo                   VARCHAR2(2),
  id_idioma              NUMBER(1),
  sql                    CLOB,
  ativo                  NUMBER(1) DEFAULT 1 NOT NULL,
  novo_layout            NUMBER(1),
  layout_etiqueta        CLOB,
  layout_etiqueta_300dpi CLOB,
  layout_etiqueta_600dpi CLOB,
  data_utilizacao        DATE
);

CREATE SEQUENCE korva_ven.sq_layout_exp START WITH 1 INCREMENT BY 1;

-- The lines of a line-oriented layout, in ORDEM. FIXO 1: every field padded to its width.
CREATE TABLE korva_ven.layout_exp_registro (
  id_layout_exp_registro NUMBER(10) NOT NULL PRIMARY KEY,
  id_layout_exp          NUMBER(10) NOT NULL REFERENCES korva_ven.layout_exp (id_layout_exp) ON DELETE CASCADE,
  ordem                  NUMBER(4) NOT NULL,
  fixo                   NUMBER(1) DEFAULT 0 NOT NULL
);

-- The fields of a layout line, in ORDEM. TIPO: V a data column named in CONTEUDO, U a data
-- column holding hexadecimal UTF-16 text, anything else the constant text CONTEUDO.
-- FORMATO is an Oracle TO_CHAR format; TAMANHO the fixed width; ELIMINA_ESPACO_VAZIO 1
-- trims instead of padding.
CREATE TABLE korva_ven.layout_exp_campo (
  id_layout_exp_campo    NUMBER(10) NOT NULL PRIMARY KEY,
  id_layout_exp_registro NUMBER(10) NOT NULL REFERENCES korva_ven.layout_exp_registro (id_layout_exp_registro) ON DELETE CASCADE,
  ordem                  NUMBER(4) NOT NULL,
  nome                   VARCHAR2(60),
  tipo                   VARCHAR2(1) NOT NULL,
  conteudo               VARCHAR2(4000),
  formato                VARCHAR2(60),
  tamanho                NUMBER(4),
  elimina_espaco_vazio   NUMBER(1) DEFAULT 0 NOT NULL
);

-- A product line. ORIGEM: the production origin of its products, the code a box takes from
-- its line's process type (P for deboning lines, M, I, T, E), used when an order item does
-- not name one.
CREATE TABLE korva_ven.linha (
  codigo_linha NUMBER(6) NOT NULL PRIMARY KEY,
  descricao    VARCHAR2(60) NOT NULL,
  origem       VARCHAR2(1)
);

-- Packaging: the weight of the outer box and, for plastic packaging, of the plastic
-- inside it.
CREATE TABLE korva_ven.embalagem (
  id_embalagem               NUMBER(10) NOT NULL PRIMARY KEY,
  descricao                  VARCHAR2(60) NOT NULL,
  peso_embalagem             NUMBER(12,3) DEFAULT 0 NOT NULL,
  utiliza_embalagem_plastica NUMBER(1) DEFAULT 0 NOT NULL,
  peso_embalagem_plastica    NUMBER(12,3)
);

-- A product. CODIGO_PRODUTO is the code on pre-labels and in the line's record strings,
-- SEQUENCIAL_PRODUTO the key other tables hold. Weights in kg. Standard weight:
-- PERMITE_PESO_PADRAO 1 with TIPO_PESO_PADRAO 'V' records PESO_LIQUIDO for every box weighed
-- within the two variations. CALCULA_VALIDADE_SOBRE: E (or null) expiry counted from the
-- label date, A from the slaughter date. TIPO_CLASSIFICACAO 'CCO': carcass on a trolley
-- (trolley and hook tares). TIPO_UNIDADE_MEDIDA 'U': counted in units, else weighed.
-- Traceable pieces: QTDE_PECAS_CABECA is how many pieces of the product one head (carcass)
-- taken into production gives (null: one); CODIGO_GRUPO_PRODUTO and CODIGO_FAMILIA_COMPOSICAO
-- group the products cut from the same part of the carcass (the chilled and the frozen cut,
-- the cut in another packing, the compositions made of it), whose pieces draw on the same
-- heads. Plain codes: the bundled database keeps no table of their names.
CREATE TABLE korva_ven.produto (
  sequencial_produto          NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_produto              VARCHAR2(20) NOT NULL UNIQUE,
  descricao                   VARCHAR2(100) NOT NULL,
  codigo_unidade_medida       VARCHAR2(6),
  tipo_unidade_medida         VARCHAR2(1),
  codigo_linha                NUMBER(6) REFERENCES korva_ven.linha (codigo_linha),
  codigo_material             NUMBER(10) REFERENCES korva_mat.material (codigo_material),
  id_embalagem                NUMBER(10) REFERENCES korva_ven.embalagem (id_embalagem),
  peso_liquido                NUMBER(12,3),
  peso_bruto                  NUMBER(12,3),
  permite_peso_padrao         NUMBER(1) DEFAULT 0 NOT NULL,
  tipo_peso_padrao            VARCHAR2(1),
  variacao_peso_padrao_minimo NUMBER(12,3),
  variacao_peso_padrao_maximo NUMBER(12,3),
  tara_producao               NUMBER(12,3),
  tipo_classificacao          VARCHAR2(3),
  tara_carretilha             NUMBER(12,3),
  utiliza_gancheira           NUMBER(1) DEFAULT 0 NOT NULL,
  tara_gancheira              NUMBER(12,3),
  dias_validade               NUMBER(5),
  calcula_validade_sobre      VARCHAR2(1),
  dias_congelamento           NUMBER(5),
  qtde_pecas_cabeca           NUMBER(10,4),
  codigo_grupo_produto        NUMBER(6),
  codigo_familia_composicao   NUMBER(6)
);

-- A sales order; its slaughter destination sets the lot and sampling rules of its boxes.
CREATE TABLE korva_ven.ordem_venda (
  id_ordem_venda   NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa   NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  data_emissao     DATE,
  id_destino_abate NUMBER(10) REFERENCES korva_pec.destino_abate (id_destino_abate)
);
