#pragma once
// db::BindMap: values by bind name for a statement's ":NAME" binds, as the connection asks
// for them (upper case, without the colon).
//
//   conn.execute(QStringLiteral("update korva_pcp.corte set peso_medio = :peso where id_corte = :id"),
//                db::BindMap{{QStringLiteral("peso"), 1.25}, {QStringLiteral("id"), 7}});

#include "platform/db/value.h"

#include <QMap>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

namespace korva::db {

/// Gives the value for a bind name (upper case, without the colon), or nullptr when the
/// caller has no parameter of that name.
using BindLookup = std::function<const Value *(const QString &name)>;

class BindMap {
public:
    BindMap() = default;
    BindMap(std::initializer_list<std::pair<QString, Value>> values);

    /// Sets the value of a bind; the name is matched without regard to case.
    BindMap &set(const QString &name, const Value &value);
    /// The value of a bind name, or nullptr.
    const Value *find(const QString &name) const;

    /// A lookup over a copy of the values (cheap: the map is shared until changed), so it
    /// stays valid after this map is gone.
    operator BindLookup() const;

private:
    QMap<QString, Value> values_;
};

}  // namespace korva::db
