/*
 * Names are upper-cased on set and on find, so "peso" and "PESO" are one bind. A repeated name, in
 * set or the initializer list, replaces the earlier value.
 */
#include "platform/db/bind_map.h"

namespace korva::db {

BindMap::BindMap(std::initializer_list<std::pair<QString, Value>> values)
{
    for (const auto &[name, value] : values)
        set(name, value);
}

BindMap &BindMap::set(const QString &name, const Value &value)
{
    values_.insert(name.toUpper(), value);
    return *this;
}

const Value *BindMap::find(const QString &name) const
{
    const auto it = values_.constFind(name.toUpper());
    return it == values_.cend() ? nullptr : &*it;
}

BindMap::operator BindLookup() const
{
    return [map = *this](const QString &name) { return map.find(name); };
}

}  // namespace korva::db
