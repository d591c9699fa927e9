// The Oracle-to-SQLite translator on arbitrary text. Properties: no crash and no hang;
// a statement it cannot translate is a db::Error, nothing else; learning the binds of any
// text never throws.
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "platform/db/dialect_translator.h"

namespace korva::fuzz {

void dialectTranslator(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const QString sql = in.restText();
    try {
        db::DialectTranslator::toSqlite(sql);
    } catch (const db::Error &) {
        // Refused, with a message naming the construct.
    }
    try {
        db::DialectTranslator::bindNames(sql);
    } catch (...) {
        require(false, "learning the binds of a text never throws");
    }
}

}  // namespace korva::fuzz
