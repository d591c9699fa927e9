#pragma once
// The filter criteria table: a query that selects no row and only defines five text
// columns (CONECTOR 2, CAMPO 30, OPERADOR 15, VALOR1 40, VALOR2 40). With cached updates
// and update statements that are only comments it works as a table in memory: rows are
// appended, changed and deleted and never written to the database.

namespace korva::db {
class Query;
class UpdateSql;
}  // namespace korva::db

namespace korva {

/// Gives the query the criteria statement, cached updates and the comment-only update
/// statements.
void prepareCriteriaQuery(db::Query &query, db::UpdateSql &updates);

}  // namespace korva
