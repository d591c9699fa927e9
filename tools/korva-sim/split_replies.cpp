/*
 * Splits received text into replies at line breaks and just before each "200: ", "400: " or "500:
 * ", trimming each piece and dropping empty ones.
 */
#include "split_replies.h"

#include <QRegularExpression>

namespace korva::sim {

QStringList splitReplies(const QString &received)
{
    // The lookahead matches an empty span, so the code stays with the reply it begins: "200: A500:
    // B" splits into "200: A" and "500: B".
    static const QRegularExpression boundary(QStringLiteral("[\\r\\n]+|(?=[245]00: )"));
    QStringList replies;
    for (const QString &piece : received.split(boundary)) {
        if (const QString reply = piece.trimmed(); !reply.isEmpty())
            replies.append(reply);
    }
    return replies;
}

}  // namespace korva::sim
