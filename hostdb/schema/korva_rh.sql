-- Human resources: the plant's employees and the companies they work for.
-- Employees who may be allowed on a production line (line registry)

-- An employee; USERNAME is the employee's database user, when the employee has one.
CREATE TABLE korva_rh.funcionario (
  codigo_funcionario NUMBER(10) NOT NULL PRIMARY KEY,
  nome               VARCHAR2(100) NOT NULL,
  username           VARCHAR2(30) UNIQUE,
  ativo              NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE korva_rh.funcionario_empresa (
  codigo_funcionario NUMBER(10) NOT NULL REFERENCES korva_rh.funcionario (codigo_funcionario) ON DELETE CASCADE,
  codigo_empresa     NUMBER(6) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
  PRIMARY KEY (codigo_funcionario, codigo_empresa)
);
