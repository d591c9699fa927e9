-- Companies, branches and the accounting inconsistencies of the host's on-line accounting.
-- Companies and branches (every subsystem; the box's inspection number in automated production)
-- Accounts and accounting histories of a production line (line registry)
-- Accounting inconsistencies (form framework)

CREATE TABLE korva_fis.empresa (
  codigo_empresa NUMBER(6) NOT NULL PRIMARY KEY,
  razao_social   VARCHAR2(100) NOT NULL,
  nome_fantasia  VARCHAR2(60),
  cgc            VARCHAR2(20),
  logotipo       BLOB,
  sif            VARCHAR2(10)
);

-- A branch: CODIGO_EMPRESA_FILIAL is a branch of the head company CODIGO_EMPRESA.
CREATE TABLE korva_fis.filial (
  codigo_empresa        NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  codigo_empresa_filial NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);

CREATE TABLE korva_fis.inconsistencia_contabilizacao (
  id_inconsistencia NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa    NUMBER(6) NOT NULL,
  data              DATE NOT NULL,
  chave             NUMBER(12),
  especie           VARCHAR2(10),
  documento         VARCHAR2(30),
  descricao_erro    CLOB
);

CREATE SEQUENCE korva_fis.sq_inconsistencia_contabilizacao START WITH 1 INCREMENT BY 1;

-- The chart of accounts, one per company. An account with children (CODIGO_CONTA_CONTABIL_PAI
-- pointing at it) is a grouping account; only last-level accounts take postings. CONTA is the
-- number users type.
CREATE TABLE korva_fis.conta_contabil (
  codigo_conta_contabil     NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa            NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  conta                     NUMBER(15) NOT NULL,
  descricao                 VARCHAR2(100) NOT NULL,
  codigo_conta_contabil_pai NUMBER(10) REFERENCES korva_fis.conta_contabil (codigo_conta_contabil),
  visivel_financeiro        NUMBER(1) DEFAULT 1 NOT NULL,
  ativa                     NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE INDEX korva_fis.ix_conta_contabil_conta ON korva_fis.conta_contabil (conta, codigo_empresa);

-- Standard texts of accounting entries; CODIGO_HISTORICO is the code users type.
CREATE TABLE korva_fis.historico (
  id_historico     NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_historico NUMBER(6) NOT NULL UNIQUE,
  descricao        VARCHAR2(100) NOT NULL
);
