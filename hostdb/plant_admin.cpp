/*
 * Adds companies and users to a plant database after checking each input, with every check run
 * before the first write. Names are trimmed and limited to the columns' length, a user's row and
 * company rows go in one transaction, and each refusal is a db::Error in Portuguese.
 */
#include "hostdb/plant_admin.h"

#include "platform/db/bind_map.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QRegularExpression>
#include <algorithm>

namespace korva::hostdb {

namespace {

constexpr int kLargestCompany = 999999;  // NUMBER(6)
constexpr int kNameLength = 100;         // RAZAO_SOCIAL, NOME

bool exists(db::Connection &connection, const QString &sql, const QString &bind, const db::Value &value)
{
    // count(*) always returns one row, so the at(0) lookups cannot miss; any count above zero
    // means the key is taken.
    return connection.select(sql, db::BindMap({{bind, value}})).rows.at(0).at(0).toInt64() > 0;
}

bool companyExists(db::Connection &connection, int code)
{
    return exists(connection, QStringLiteral("select count(*) from korva_fis.empresa where codigo_empresa = :codigo"),
                  QStringLiteral("CODIGO"), db::Value::int32(code));
}

QString checkedName(const QString &name, const QString &what)
{
    // Trimming comes first, so "  ACME  " is stored as ACME and a name of spaces counts as empty;
    // the length is measured after trimming, so 100 characters pass and 101 are refused.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw db::Error(QStringLiteral("%1 não pode ficar vazio.").arg(what));
    if (trimmed.size() > kNameLength)
        throw db::Error(QStringLiteral("%1 tem %2 caracteres; o máximo é %3.").arg(what).arg(trimmed.size()).arg(kNameLength));
    return trimmed;
}

}  // namespace

void addCompany(db::Connection &connection, int code, const QString &name)
{
    // The upper bound is the largest six-digit code, so 0 and 1000000 are both refused.
    if (code < 1 || code > kLargestCompany)
        throw db::Error(QStringLiteral("O código da empresa deve ser um número de 1 a %1.").arg(kLargestCompany));
    const QString companyName = checkedName(name, QStringLiteral("A razão social"));
    if (companyExists(connection, code))
        throw db::Error(QStringLiteral("A empresa %1 já está cadastrada.").arg(code));
    connection.execute(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (:codigo, :razao)"),
                       db::BindMap({{QStringLiteral("CODIGO"), db::Value::int32(code)},
                              {QStringLiteral("RAZAO"), db::Value(companyName)}}));
}

void addUser(db::Connection &connection, const QString &user, const QString &fullName, const QList<int> &companies)
{
    // A database user name: a letter, then letters, digits, _, $ or #; 30 at most.
    static const QRegularExpression userName(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    // The name is trimmed and upper-cased before both the pattern check and the duplicate test, so
    // " ana " and "ANA" are the same user.
    const QString key = user.trimmed().toUpper();
    if (!userName.match(key).hasMatch()) {
        throw db::Error(QStringLiteral("\"%1\" não serve como nome de usuário: use até 30 letras sem acento, algarismos "
                                       "ou _ $ #, começando por uma letra.")
                            .arg(user));
    }
    const QString name = checkedName(fullName, QStringLiteral("O nome do usuário"));
    if (exists(connection, QStringLiteral("select count(*) from korva.usuario where usuario = :usuario"),
               QStringLiteral("USUARIO"), db::Value(key))) {
        throw db::Error(QStringLiteral("O usuário %1 já está cadastrado.").arg(key));
    }
    QList<int> granted = companies;
    // Sorting lets std::unique drop every repeat, so {3, 1, 3} grants companies 1 and 3, one row
    // each.
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    for (int company : granted) {
        if (!companyExists(connection, company))
            throw db::Error(QStringLiteral("A empresa %1 não está cadastrada (cadastre-a com add-company).").arg(company));
    }
    // Every check above is done before the transaction opens; the user row and its company rows
    // are then written together and committed only at the end.
    db::Transaction tx(connection);
    connection.execute(QStringLiteral("insert into korva.usuario (usuario, nome, ativo) values (:usuario, :nome, 1)"),
                       db::BindMap({{QStringLiteral("USUARIO"), db::Value(key)}, {QStringLiteral("NOME"), db::Value(name)}}));
    if (granted.isEmpty()) {
        // An empty list grants the companies present now; a company added later is not granted to
        // this user.
        connection.execute(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) "
                                          "select :usuario, codigo_empresa from korva_fis.empresa"),
                           db::BindMap({{QStringLiteral("USUARIO"), db::Value(key)}}));
    }
    for (int company : granted) {
        connection.execute(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) values (:usuario, :codigo)"),
                           db::BindMap({{QStringLiteral("USUARIO"), db::Value(key)}, {QStringLiteral("CODIGO"), db::Value::int32(company)}}));
    }
    tx.commit();
}

}  // namespace korva::hostdb
