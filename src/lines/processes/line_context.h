#pragma once
// What the child lists of a production line need to know about the line itself: its key,
// its company (warehouse and account lookups) and its production warehouse (the default
// warehouse of a new process). The detail window hands over the values of the record it
// edits, which may not be saved yet; without it they are read from the stored line.

#include "platform/db/value.h"

#include <functional>

namespace korva {

struct LinhaContexto {
    db::Value idLinha;
    db::Value codigoEmpresa;
    db::Value almoxarifadoProducao;
    db::Value nomeAlmoxarifadoProducao;

    /// The stored line of that key (only the key is set when there is none).
    static LinhaContexto daLinha(const db::Value &idLinha);
};

/// Where a child list takes the line's values from when it needs them.
using FonteLinha = std::function<LinhaContexto()>;

}  // namespace korva
