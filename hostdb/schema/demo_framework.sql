-- A small registry to exercise the form framework in the demo and in tests: the cuts a
-- plant produces, with a text, a code, a decimal, a date and a flag column, so that
-- lists, edit windows, lookups, filters and listings have every kind of value to show.

CREATE TABLE korva_pcp.corte (
  id_corte       NUMBER(10) NOT NULL PRIMARY KEY,
  codigo_empresa NUMBER(6) NOT NULL,
  descricao      VARCHAR2(60) NOT NULL,
  especie        VARCHAR2(1) DEFAULT 'B' NOT NULL,
  peso_medio     NUMBER(10,3),
  data_cadastro  DATE,
  ativo          NUMBER(1) DEFAULT 1 NOT NULL,
  observacao     VARCHAR2(400)
);

CREATE SEQUENCE korva_pcp.sq_corte START WITH 100 INCREMENT BY 1;
