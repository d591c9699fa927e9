-- Materials: warehouses and their addresses, stock movement types, material families and
-- groups, materials, and the integration APIs with their resources and call log.
-- Warehouses, addresses, movement types, families and groups of a production line (line registry)
-- Integration APIs, their resources and the log of every call (integration API client, contingency mode)
-- Movement species of a box and the material's default label layout (automated production)

-- A warehouse of a company. Only active warehouses can be chosen (V_ALMOXARIFADO).
CREATE TABLE korva_mat.almoxarifado (
  codigo_almoxarifado NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa      NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  nome                VARCHAR2(60) NOT NULL,
  ativo               NUMBER(1) DEFAULT 1 NOT NULL
);

-- The warehouses that may be chosen: active ones, with their company's name.
CREATE VIEW korva_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado,
       a.nome,
       a.codigo_empresa,
       e.razao_social
  FROM korva_mat.almoxarifado a
  JOIN korva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE a.ativo = 1;

-- A storage address (room, rack, position) inside a warehouse.
CREATE TABLE korva_mat.endereco_almoxarifado (
  id_endereco_almoxarifado NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_almoxarifado      NUMBER(10) NOT NULL REFERENCES korva_mat.almoxarifado (codigo_almoxarifado),
  descricao                VARCHAR2(100) NOT NULL
);

-- Stock movement types. OPERACAO: E entry, S exit. CLASSIFICACAO R marks requisitions.
-- CODIGO_ESPECIE is the movement species written on the stock records (a box's
-- ESPECIE_MOVIMENTO); ESPECIE_RELACIONADA the species of the document it relates to.
CREATE TABLE korva_mat.tipo_movimentacao (
  codigo_tipo_movimentacao NUMBER(6) NOT NULL PRIMARY KEY,
  descricao                VARCHAR2(100) NOT NULL,
  operacao                 VARCHAR2(1) NOT NULL CHECK (operacao IN ('E', 'S')),
  classificacao            VARCHAR2(1),
  codigo_especie           VARCHAR2(10),
  especie_relacionada      VARCHAR2(10)
);

CREATE TABLE korva_mat.familia (
  codigo_familia NUMBER(6) NOT NULL PRIMARY KEY,
  nome           VARCHAR2(60) NOT NULL
);

-- A group belongs to one family; its code is unique within the family.
CREATE TABLE korva_mat.grupo (
  codigo_familia NUMBER(6) NOT NULL REFERENCES korva_mat.familia (codigo_familia),
  codigo_grupo   NUMBER(6) NOT NULL,
  nome           VARCHAR2(60) NOT NULL,
  ativo          NUMBER(1) DEFAULT 1 NOT NULL,
  PRIMARY KEY (codigo_familia, codigo_grupo)
);

-- A stock material. A product for sale (KORVA_VEN.PRODUTO) is one material; its default
-- warehouse and label layout are the material's.
CREATE TABLE korva_mat.material (
  codigo_material     NUMBER(10) NOT NULL PRIMARY KEY,
  descricao           VARCHAR2(100) NOT NULL,
  codigo_familia      NUMBER(6),
  codigo_grupo        NUMBER(6),
  codigo_almoxarifado NUMBER(10),
  id_layout_exp       NUMBER(10),
  ativo               NUMBER(1) DEFAULT 1 NOT NULL,
  FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES korva_mat.grupo (codigo_familia, codigo_grupo)
);

-- An outside API the host integrates with. URL is scheme, host and port
-- ("http://api.example:8080"); USUARIO and SENHA are the credentials the client sends.
CREATE TABLE korva_mat.integracao_api (
  id_integracao_api NUMBER(10) NOT NULL PRIMARY KEY,
  nome              VARCHAR2(60) NOT NULL UNIQUE,
  url               VARCHAR2(200),
  usuario           VARCHAR2(60),
  senha             VARCHAR2(100)
);

-- A resource of an API: STORED_PROCEDURE is its path, appended to the API's host.
CREATE TABLE korva_mat.integracao_recurso (
  id_integracao_recurso NUMBER(10) NOT NULL PRIMARY KEY,
  id_integracao_api     NUMBER(10) NOT NULL REFERENCES korva_mat.integracao_api (id_integracao_api),
  nome_recurso          VARCHAR2(60) NOT NULL,
  stored_procedure      VARCHAR2(200),
  UNIQUE (id_integracao_api, nome_recurso)
);

-- One row per integration call, written only by KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG.
-- TIMESTAMP_LOG is the call's time as text "DD/MM/YYYY HH24:MI:SS". CHAVE holds a numeric
-- key, CHAVE_CARACTER a key that is not a number. SITUACAO: "Executada", "Resolvido",
-- "Falha na Execução" or "Offline". A pending row (Offline or failed) that a later call
-- resolved gets RESOLVE_INTEGRACAO 1 and the id of the resolving row.
CREATE TABLE korva_mat.integracao_log (
  id_integracao_log           NUMBER(10) NOT NULL PRIMARY KEY,
  id_integracao_recurso       NUMBER(10) NOT NULL REFERENCES korva_mat.integracao_recurso (id_integracao_recurso),
  timestamp_log               VARCHAR2(19) NOT NULL,
  identificador               VARCHAR2(100),
  chave                       NUMBER(15),
  chave_caracter              VARCHAR2(100),
  situacao                    VARCHAR2(30) NOT NULL,
  json_envio                  CLOB,
  json_retorno                CLOB,
  mensagem_retorno            CLOB,
  resolve_integracao          NUMBER(1) DEFAULT 0 NOT NULL,
  id_resolve_integracao       NUMBER(10),
  id_velquoraapi_contingencia NUMBER(10)
);

CREATE INDEX korva_mat.ix_integracao_log_conting ON korva_mat.integracao_log (id_velquoraapi_contingencia);

-- Keys of the log rows the log procedure writes.
CREATE SEQUENCE korva_mat.sq_integracao_log START WITH 1 INCREMENT BY 1;
