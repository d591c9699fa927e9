-- Companies, branches and the accounting inconsistencies of the host's on-line accounting.

CREATE TABLE korva_fis.empresa (
  codigo_empresa NUMBER(6) NOT NULL PRIMARY KEY,
  razao_social   VARCHAR2(100) NOT NULL,
  nome_fantasia  VARCHAR2(60),
  cgc            VARCHAR2(20),
  logotipo       BLOB
);

-- A branch: CODIGO_EMPRESA belongs to the group headed by CODIGO_EMPRESA_FILIAL.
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
