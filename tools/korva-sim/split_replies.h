#pragma once
// sim::splitReplies cuts what a station's server sent into its replies. The station sends
// "200: Transação OK", "400: " + error or "500: " + error + "-" + message without any end
// mark, so two replies sent close together may arrive as one read: a reply ends where the
// next "200: ", "400: " or "500: " begins, or at a line end. Pieces are trimmed; empty
// pieces dropped.

#include <QStringList>

namespace korva::sim {

QStringList splitReplies(const QString &received);

}  // namespace korva::sim
