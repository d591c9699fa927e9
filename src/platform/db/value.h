#pragma once
// db::Value, the dynamic value of the data-access layer: what a field holds, what a
// parameter is bound to, what a lookup returns. Each kind stays distinguishable (the
// key-list insert chooses its column by the kind), and every kind converts to text the
// way the platform does (numbers with the current decimal separator, dates as dd/mm/yyyy).

#include "platform/core/date_time.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace korva::db {

enum class ValueKind {
    Null,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    Boolean,
    Single,
    Double,
    Currency,
    DateTime,
    AnsiString,     // 8-bit string
    UnicodeString,  // UTF-16 string, the system's usual text
    WideString,     // OLE wide string
    Bytes,          // binary data of a blob field
};

/// Money with four decimal places, kept as a scaled integer as the platform does.
struct Currency {
    std::int64_t scaled = 0;  // value * 10000
    static Currency fromDouble(double v);
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

class Value {
public:
    Value() = default;  // Null
    static Value null() { return {}; }
    static Value int8(std::int8_t v) { return Value(ValueKind::Int8, std::int64_t(v)); }
    static Value int16(std::int16_t v) { return Value(ValueKind::Int16, std::int64_t(v)); }
    static Value int32(std::int32_t v) { return Value(ValueKind::Int32, std::int64_t(v)); }
    static Value int64(std::int64_t v) { return Value(ValueKind::Int64, v); }
    static Value uint8(std::uint8_t v) { return Value(ValueKind::UInt8, std::int64_t(v)); }
    static Value uint16(std::uint16_t v) { return Value(ValueKind::UInt16, std::int64_t(v)); }
    static Value uint32(std::uint32_t v) { return Value(ValueKind::UInt32, std::int64_t(v)); }
    static Value boolean(bool v) { return Value(ValueKind::Boolean, std::int64_t(v ? 1 : 0)); }
    static Value single(float v) { return Value(ValueKind::Single, double(v)); }
    static Value real(double v) { return Value(ValueKind::Double, v); }
    static Value currency(Currency v) { return Value(ValueKind::Currency, v.scaled); }
    static Value dateTime(DayCount v) { return Value(ValueKind::DateTime, v); }
    static Value ansiString(const QByteArray &v) { return Value(ValueKind::AnsiString, v); }
    static Value string(const QString &v) { return Value(ValueKind::UnicodeString, v); }
    static Value wideString(const QString &v) { return Value(ValueKind::WideString, v); }
    static Value bytes(const QByteArray &v) { return Value(ValueKind::Bytes, v); }

    // Convenience constructors for the common kinds.
    Value(int v) : Value(int32(v)) {}
    Value(long v) : Value(int64(v)) {}
    Value(long long v) : Value(int64(v)) {}
    Value(double v) : Value(real(v)) {}
    Value(bool v) : Value(boolean(v)) {}
    Value(const QString &v) : Value(string(v)) {}
    Value(const char *v) : Value(string(QString::fromUtf8(v))) {}

    ValueKind kind() const { return kind_; }
    bool isNull() const { return kind_ == ValueKind::Null; }
    bool isInteger() const;  // any of the integer kinds (not Boolean)
    bool isNumber() const;   // integer, single, double or currency
    bool isText() const;     // any of the three string kinds

    /// Text as the platform converts it: Null gives "", numbers use the current decimal
    /// separator, date-times the short date format (with the time when there is one),
    /// Booleans "True"/"False", bytes are taken as Latin-1.
    QString toText() const;
    QString toText(const FormatSettings &settings) const;
    /// Numeric value; text is read with the current decimal separator. Throws db::Error
    /// when the value cannot be read as a number. Null gives 0.
    double toDouble() const;
    /// Integer value, rounding floating-point values to the nearest. Throws like toDouble.
    std::int64_t toInt64() const;
    bool toBool() const;
    DayCount toDateTime() const;
    QByteArray toBytes() const;

    /// Same kind class and same value (integers compare with integers and numbers across
    /// kinds; text with text).
    friend bool operator==(const Value &a, const Value &b);

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;
    Value(ValueKind kind, Storage storage) : kind_(kind), storage_(std::move(storage)) {}

    ValueKind kind_ = ValueKind::Null;
    Storage storage_;
};

const char *kindName(ValueKind kind);

}  // namespace korva::db
