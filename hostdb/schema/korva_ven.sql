-- Label and export layouts maintained by the host.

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
