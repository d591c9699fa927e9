-- Per-session objects. Oracle keeps them as global temporary tables: each session sees
-- only its own rows. The bundled backends create them on every connection.

-- Values a host hands to the library it loads: rows named "*BDE*" + key carry the
-- library's connection parameters.
CREATE GLOBAL TEMPORARY TABLE korva.korva_session (
  name    VARCHAR2(100) NOT NULL,
  c_value VARCHAR2(2000),
  n_value NUMBER
) ON COMMIT PRESERVE ROWS;

-- Key lists for IN clauses of any length: callers agree on a key, delete its list, insert
-- the values, and join by CHAVE.
CREATE GLOBAL TEMPORARY TABLE korva.clausula_in (
  chave    NUMBER(10) NOT NULL,
  numero   NUMBER,
  data     DATE,
  caracter VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- Inconsistencies of the session's last accounting run, before they are recorded.
CREATE GLOBAL TEMPORARY TABLE korva_fis.inconsistencia_pendente (
  codigo_empresa NUMBER(6) NOT NULL,
  data           DATE NOT NULL,
  chave          NUMBER(12),
  especie        VARCHAR2(10),
  documento      VARCHAR2(30),
  descricao_erro CLOB
) ON COMMIT PRESERVE ROWS;
