/*
 * Builds the exception and hands std::runtime_error the message as a std::string, so what()
 * carries the same text.
 */
#include "platform/db/error.h"

namespace korva::db {

Error::Error(const QString &message, int code, int extendedCode, QString sql)
    : std::runtime_error(message.toStdString()),
      message_(message),
      code_(code),
      extendedCode_(extendedCode),
      sql_(std::move(sql))
{
}

}  // namespace korva::db
