#pragma once
// The statements of the automated production window and of its reading thread's set-up,
// in the database's Oracle dialect, as lines of a query. Keys and names are bound
// parameters.

#include <QStringList>

namespace korva::automation::sql {

/// Q_Empresa: the fixed row "TODAS" (id 0) and the user's active automated lines of the
/// companies the user may see, by description.
QStringList Q_Empresa();
/// Q_LinhaProducao: one line of Q_Empresa's second part, :id_linha_producao.
QStringList Q_LinhaProducao();
/// Q_ValidaTodasLinhas…: the user's active automated lines of one vendor, :fornecedor.
QStringList Q_ValidaTodasLinhas();
/// Q_Processo: the line's processes whose exit weighing is manual, :id_linha_producao.
QStringList Q_Processo();
/// Q_Parametros: the company's production parameters, :codigo_empresa.
QStringList Q_Parametros();
/// Q_ParametrosPLC: the station's OPC names, :codigo_empresa and :estacao.
QStringList Q_ParametrosPLC();
/// Q_Balanca: the station's default scale items with their port's position, :NOME_ESTACAO
/// and :CODIGO_EMPRESA.
QStringList Q_Balanca();
/// Q_ListaBalanca: the station's ports in order with the first item of each.
QStringList Q_ListaBalanca();
/// MainTable: the day's automated production records, :data_criacao and
/// :id_linha_producao (0: every line), newest first.
QStringList MainTable();
/// Q_ListError: the printed table of error codes.
QStringList Q_ListError();
/// Q_Aux's pre-label lookups: by Aplipack label id (:vIdAlfanumerico) and by number
/// (:id_pre_etiqueta).
QStringList PreEtiquetaPorIdAlfa();
QStringList PreEtiquetaPorNumero();

}  // namespace korva::automation::sql
