-- Core host objects: the one-row table DUAL, installation settings, users and their
-- permissions per program, and the messages the error dialog shows for failures.
-- Oracle dialect; the bundled backends translate it. Each statement ends with ";" at the
-- end of a line.
-- Session, permissions and error texts (every subsystem)
-- Installation settings: cost accounting and yield control (line registry, automated production)
-- The companies a user may work for (line registry, automated production station)
-- Database users offered for a production line (line registry)

CREATE TABLE dual (
  dummy VARCHAR2(1) NOT NULL
);
INSERT INTO dual (dummy) VALUES ('X');

-- One row of installation settings, one column per setting.
CREATE TABLE korva.config_korva (
  utiliza_rendimento   NUMBER(1) DEFAULT 0 NOT NULL,
  utiliza_ctb_custo    NUMBER(1) DEFAULT 0 NOT NULL,
  nome_instalacao      VARCHAR2(100)
);

CREATE TABLE korva.usuario (
  usuario   VARCHAR2(30) NOT NULL PRIMARY KEY,
  nome      VARCHAR2(100) NOT NULL,
  ativo     NUMBER(1) DEFAULT 1 NOT NULL,
  id_idioma NUMBER(1) DEFAULT 1 NOT NULL
);

-- What a user may not do in a program: 1 = not allowed. No row: everything allowed.
CREATE TABLE korva.permissao_programa (
  usuario   VARCHAR2(30) NOT NULL,
  programa  VARCHAR2(60) NOT NULL,
  no_insert NUMBER(1) DEFAULT 0 NOT NULL,
  no_update NUMBER(1) DEFAULT 0 NOT NULL,
  no_delete NUMBER(1) DEFAULT 0 NOT NULL,
  PRIMARY KEY (usuario, programa)
);

-- User texts for failures: a failure whose technical text contains PADRAO is shown as
-- MENSAGEM; the longest matching pattern wins.
CREATE TABLE korva.mensagem_erro (
  id_mensagem_erro NUMBER(10) NOT NULL PRIMARY KEY,
  padrao           VARCHAR2(400) NOT NULL,
  mensagem         VARCHAR2(4000) NOT NULL
);

CREATE SEQUENCE korva.sq_mensagem_erro START WITH 1 INCREMENT BY 1;

-- Application roles, as the data dictionary keeps them: a session enables a role with its
-- password (DBMS_SESSION.SET_ROLE). The password is kept as a slow salted hash (PBKDF2,
-- see hostdb/role_password.h); a role without one cannot be enabled with a password until
-- the installation sets it.
CREATE TABLE korva.papel (
  papel      VARCHAR2(30) NOT NULL PRIMARY KEY,
  sal        VARCHAR2(64),
  senha_hash VARCHAR2(128)
);
INSERT INTO korva.papel (papel) VALUES ('KORVA_USER');

-- The companies a user may work for: a user sees a company's data only when a row grants it.
CREATE TABLE korva.usuario_empresa (
  usuario        VARCHAR2(30) NOT NULL REFERENCES korva.usuario (usuario) ON DELETE CASCADE,
  codigo_empresa NUMBER(6) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- The companies the session's user may work for.
CREATE VIEW korva.empresas_permitidas AS
SELECT ue.codigo_empresa
  FROM korva.usuario_empresa ue
 WHERE ue.usuario = USER;

-- The database users, as the data dictionary lists them: every user of the installation
-- is a database user of the same name.
CREATE VIEW all_users AS
SELECT u.usuario username
  FROM korva.usuario u;
