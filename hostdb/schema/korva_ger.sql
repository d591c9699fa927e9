-- Management accounting: cost objects.
-- Cost object of a production line (line registry)

CREATE TABLE korva_ger.objeto_custo (
  codigo_objeto_custo NUMBER(10) NOT NULL PRIMARY KEY,
  descricao           VARCHAR2(100) NOT NULL,
  ativo               NUMBER(1) DEFAULT 1 NOT NULL
);
