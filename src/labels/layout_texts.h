#pragma once
// Texts about layouts that both kinds of layout show the operator.

#include "platform/db/query.h"

#include <QString>
#include <vector>

namespace korva::labels {

/// A layout id as messages write it: the shortest decimal text ("15").
QString layoutIdText(double idLayout);

/// The message of a data query that gave no row: the layout and every parameter with its value.
QString unprintedLabelText(double idLayout, const std::vector<db::Param> &params);

}  // namespace korva::labels
