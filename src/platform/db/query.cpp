/*
 * Query holds the full result of a SQL select in memory and lets callers browse, edit, insert and
 * delete its rows. Rows are written back through the update object's modify, insert and delete
 * statements, either at once on post and remove, or later in change order through applyUpdates
 * when cached updates are on. SqlLines holds the statement text; every change calls
 * Query::sqlChanged, which closes the query and marks the parameters for rebuilding from the
 * text's bind names on next use. A Field is a (query, column) handle that reads the query's field
 * definitions, edit buffer and rows. State goes Inactive to Browse on open, to Edit or Insert on
 * edit, insert or append, and back to Browse on post or cancel; navigation first posts a pending
 * edit through checkBrowseMode.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dialect_translator.h"
#include "platform/db/display_text.h"
#include "platform/db/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva::db {

// Any value outside the listed enumerators gives "?".
const char *fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::String: return "String";
    case FieldType::Integer: return "Integer";
    case FieldType::Float: return "Float";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Memo: return "Memo";
    case FieldType::Blob: return "Blob";
    case FieldType::Boolean: return "Boolean";
    }
    return "?";
}

namespace {

// A value in the representation of a field or parameter type. Empty text is NULL for
// every type, as in Oracle.
Value convertTo(const Value &v, FieldType type)
{
    // Checked before the switch, so '' bound to an Integer or DateTime parameter becomes NULL
    // rather than being converted.
    if (v.isNull() || (v.isText() && v.toText().isEmpty()))
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return v.kind() == ValueKind::UnicodeString ? v : Value::string(v.toText());
    // An integer that fits 32 bits becomes int32 and a wider one stays int64: 42 gives int32,
    // 3000000000 gives int64.
    case FieldType::Integer: {
        const std::int64_t i = v.toInt64();
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return Value::int32(std::int32_t(i));
        return Value::int64(i);
    }
    case FieldType::Float:
        return v.kind() == ValueKind::Double ? v : Value::real(v.toDouble());
    case FieldType::DateTime:
        return Value::dateTime(v.toDateTime());
    case FieldType::Blob:
        return Value::bytes(v.toBytes());
    case FieldType::Boolean:
        return Value::boolean(v.toBool());
    // An untyped target leaves the value exactly as given.
    case FieldType::Unknown:
        break;
    }
    return v;
}

// Every kind not listed, which includes the integer kinds, maps to Integer. Null maps to Unknown,
// so Param::setValue leaves a parameter untyped until a non-null value arrives.
FieldType typeOfKind(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Null: return FieldType::Unknown;
    case ValueKind::Boolean: return FieldType::Boolean;
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Currency: return FieldType::Float;
    case ValueKind::DateTime: return FieldType::DateTime;
    case ValueKind::AnsiString:
    case ValueKind::UnicodeString:
    case ValueKind::WideString: return FieldType::String;
    case ValueKind::Bytes: return FieldType::Blob;
    default: return FieldType::Integer;
    }
}

// Precision and scale of a declared type such as "NUMBER(12,3)"; 0 when absent.
void typeArguments(QStringView t, int &precision, bool &hasScale, int &scale)
{
    precision = 0;
    scale = 0;
    hasScale = false;
    // Without '(' all three outputs stay 0 and false.
    const qsizetype open = t.indexOf(u'(');
    if (open < 0)
        return;
    qsizetype i = open + 1;
    // Skips spaces, takes an optional '-' and then digits, and stops at the first other character
    // without complaint. "NUMBER(12, 3)" gives 12 and 3 with hasScale set, "VARCHAR2(40)" gives 40
    // with no scale, and "NUMBER(5,-2)" gives scale -2.
    auto number = [&](int &out) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        const bool negative = i < t.size() && t[i] == u'-';
        if (negative)
            ++i;
        int v = 0;
        while (i < t.size() && t[i].isDigit())
            v = v * 10 + t[i++].digitValue();
        while (i < t.size() && t[i].isSpace())
            ++i;
        out = negative ? -v : v;
    };
    number(precision);
    if (i < t.size() && t[i] == u',') {
        ++i;
        number(scale);
        hasScale = true;
    }
}

// The field type of a declared column type, Oracle's names first. NUMBER with a
// precision and no decimals is an integer; NUMBER alone or with decimals a float. A
// NUMBER(p,s) also gives its precision and scale.
FieldType typeOfDeclaration(const QString &declared, int &size, int &numberPrecision, int &numberScale)
{
    if (declared.isEmpty())
        return FieldType::Unknown;
    const QString t = declared.trimmed().toUpper();
    int precision, scale;
    bool hasScale;
    typeArguments(t, precision, hasScale, scale);
    // Tested before the INT and CHAR checks.
    if (t.startsWith(QLatin1String("NUMBER")) || t.startsWith(QLatin1String("NUMERIC")) ||
        t.startsWith(QLatin1String("DECIMAL"))) {
        // numberPrecision and numberScale are written only for an explicit precision; otherwise
        // they keep the caller's values.
        if (precision > 0) {
            numberPrecision = precision;
            numberScale = scale;
        }
        // NUMBER(10) gives Integer. NUMBER(10,2), NUMBER(5,-2) and plain NUMBER (precision 0) give
        // Float.
        return (precision > 0 && scale == 0) ? FieldType::Integer : FieldType::Float;
    }
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    // Exact matches only: "LONG RAW" is not LONG and falls through to the RAW test, so it becomes
    // Blob.
    if (t.contains(QLatin1String("CLOB")) || t == QLatin1String("LONG") || t == QLatin1String("TEXT"))
        return FieldType::Memo;
    if (t.contains(QLatin1String("CHAR"))) {
        // Only string types report a size: VARCHAR2(40) gives 40, and CHAR without a length gives
        // 0.
        size = precision;
        return FieldType::String;
    }
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("RAW")) || t.contains(QLatin1String("BINARY")))
        return FieldType::Blob;
    if (t.contains(QLatin1String("FLOAT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUBLE")))
        return FieldType::Float;
    if (t.startsWith(QLatin1String("BOOL")))
        return FieldType::Boolean;
    return FieldType::Unknown;
}

bool sameName(const QString &a, const QString &b)
{
    // Comparing lengths first rejects most non-matches before the case-insensitive comparison
    // runs.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

}  // namespace

// --- Param --------------------------------------------------------------------------------

void Param::setValue(const Value &value)
{
    // The first non-null value fixes an untyped parameter's type. Every later value is converted
    // to that type by convertTo.
    if (dataType_ == FieldType::Unknown)
        dataType_ = typeOfKind(value.kind());
    value_ = dataType_ == FieldType::Unknown ? value : convertTo(value, dataType_);
    bound_ = true;
}

void Param::setAsString(const QString &v)
{
    // Each setAs* method overrides any earlier type before storing. It goes through setValue so
    // that conversion and the bound flag apply as usual.
    dataType_ = FieldType::String;
    setValue(Value::string(v));
}

void Param::setAsInteger(int v)
{
    dataType_ = FieldType::Integer;
    setValue(Value::int32(v));
}

void Param::setAsFloat(double v)
{
    dataType_ = FieldType::Float;
    setValue(Value::real(v));
}

void Param::setAsDateTime(DayCount v)
{
    dataType_ = FieldType::DateTime;
    setValue(Value::dateTime(v));
}

void Param::setAsBlob(const QByteArray &v)
{
    dataType_ = FieldType::Blob;
    setValue(Value::bytes(v));
}

void Param::clear()
{
    // The type is kept and the parameter counts as bound, so the statement binds NULL. paramLookup
    // gives nullptr for an unbound parameter.
    value_ = Value();
    bound_ = true;
}

// --- SqlLines -----------------------------------------------------------------------------

SqlLines &SqlLines::operator=(const QStringList &lines)
{
    lines_ = lines;
    // Every mutation goes through changed(), so editing the text closes the owning query.
    changed();
    return *this;
}

void SqlLines::setText(const QString &text)
{
    // Trailing '\r' is stripped, so CRLF and LF text give the same lines.
    lines_ = text.split(u'\n');
    for (QString &l : lines_) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    changed();
}

void SqlLines::clear()
{
    lines_.clear();
    changed();
}

void SqlLines::add(const QString &line)
{
    lines_.append(line);
    changed();
}

void SqlLines::insert(int index, const QString &line)
{
    lines_.insert(index, line);
    changed();
}

void SqlLines::removeAt(int index)
{
    lines_.removeAt(index);
    changed();
}

void SqlLines::replace(int index, const QString &line)
{
    lines_[index] = line;
    changed();
}

const QString &SqlLines::text() const
{
    // The joined text is cached until the next change invalidates it.
    if (!textValid_) {
        text_ = lines_.join(u'\n');
        textValid_ = true;
    }
    return text_;
}

void SqlLines::changed()
{
    textValid_ = false;
    owner_->sqlChanged();
}

// --- Field --------------------------------------------------------------------------------

QString Field::fieldName() const
{
    // Every accessor reads fieldDefs_ by index with at(). After close clears the definitions, it
    // throws std::out_of_range.
    return query_->fieldDefs_.at(size_t(index_)).name;
}

FieldType Field::dataType() const
{
    return query_->fieldDefs_.at(size_t(index_)).type;
}

int Field::size() const
{
    return query_->fieldDefs_.at(size_t(index_)).size;
}

int Field::precision() const
{
    return query_->fieldDefs_.at(size_t(index_)).precision;
}

int Field::scale() const
{
    return query_->fieldDefs_.at(size_t(index_)).scale;
}

Value Field::value() const
{
    query_->requireActive();
    // In Edit or Insert state this reads the edit buffer. It returns NULL when there is no current
    // row.
    const auto &values = query_->currentValues();
    if (values.empty())
        return {};
    return values.at(size_t(index_));
}

Value Field::oldValue() const
{
    query_->requireActive();
    if (query_->current_ < 0)
        return {};
    const auto &row = query_->rows_.at(size_t(query_->current_));
    if (row.status == UpdateStatus::Inserted)
        return {};
    // An empty original means the row is unchanged since it was read, so its values are the values
    // as read.
    const auto &values = row.original.empty() ? row.values : row.original;
    return values.at(size_t(index_));
}

QString Field::displayText() const
{
    return db::displayText(value(), query_->fieldDefs_.at(size_t(index_)));
}

void Field::setValue(const Value &v)
{
    Query &q = *query_;
    if (q.state_ != DatasetState::Edit && q.state_ != DatasetState::Insert)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    // Only the edit buffer changes; rows_ keeps the old values until post.
    q.editBuffer_.at(size_t(index_)) = convertTo(v, dataType());
    if (isBlob())
        q.blobModified_.at(size_t(index_)) = true;
    q.notify(&Query::rowChanged, q.current_);
}

bool Field::modified() const
{
    // Only blob fields are tracked, and only since the last edit or insert. The flags are empty
    // before the first edit.
    if (query_->blobModified_.empty())
        return false;
    return query_->blobModified_.at(size_t(index_));
}

// --- Query --------------------------------------------------------------------------------

Query::Query(const QString &databaseName, QObject *parent) : QObject(parent), databaseName_(databaseName)
{
}

Query::~Query()
{
    // Compared with database(), so a Database the registry no longer resolves to under this name
    // is not called.
    if (registeredWith_ && database() == registeredWith_)
        registeredWith_->datasetClosed(this);
}

void Query::setDatabaseName(const QString &name)
{
    close();
    databaseName_ = name;
    // Zeroing the cached generation makes database() look up the new name, whenever the registry's
    // generation is not 0.
    resolvedGeneration_ = 0;
}

Database *Query::database()
{
    // Database::find runs only when the registry's generation has moved since the last lookup. The
    // result may be null.
    const quint64 generation = Database::registryGeneration();
    if (generation != resolvedGeneration_) {
        resolved_ = Database::find(databaseName_);
        resolvedGeneration_ = generation;
    }
    return resolved_;
}

void Query::sqlChanged()
{
    close();
    // Parameters are not rebuilt here. refreshParams does it on next use, so several SqlLines
    // edits in a row parse the text only once.
    paramsStale_ = true;
}

Connection &Query::connection()
{
    if (Database *d = database())
        return d->connection();
    throw Error(QStringLiteral("Unknown database: %1").arg(databaseName_));
}

// The values of the bound parameters, by name; valid while the parameters stay as they are.
BindLookup Query::paramLookup() const
{
    // Returns a pointer into params_, valid until the parameters are rebuilt. An unbound parameter
    // and an unknown name both give nullptr.
    return [this](const QString &name) -> const Value * {
        for (const Param &p : params_) {
            if (sameName(p.name(), name))
                return p.isBound() ? &p.value() : nullptr;
        }
        return nullptr;
    };
}

void Query::refreshParams()
{
    if (!paramsStale_)
        return;
    std::vector<Param> fresh;
    // Parameters are rebuilt in the order of the text's bind names. A parameter whose name
    // survives, matched case-insensitively, keeps its value and type. A new name starts unbound.
    for (const QString &name : DialectTranslator::bindNames(sql_.text())) {
        auto old = std::find_if(params_.begin(), params_.end(), [&](const Param &p) { return sameName(p.name(), name); });
        fresh.push_back(old != params_.end() ? *old : Param(name));
    }
    params_ = std::move(fresh);
    paramsStale_ = false;
}

std::vector<Param> &Query::params()
{
    refreshParams();
    return params_;
}

Param *Query::findParam(const QString &name)
{
    refreshParams();
    for (Param &p : params_) {
        if (sameName(p.name(), name))
            return &p;
    }
    return nullptr;
}

Param &Query::param(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::open()
{
    if (isActive())
        return;
    // beforeOpen runs before the parameters are refreshed, so a handler may still change the SQL
    // or set parameter values.
    fire(beforeOpen);
    refreshParams();
    ResultSet result = connection().select(sql_.text(), paramLookup());
    buildFields(result);
    rows_.clear();
    deleted_.clear();
    rows_.reserve(result.rows.size());
    for (auto &raw : result.rows) {
        // Relies on every row having one value per result column.
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = convertToField(raw[i], fieldDefs_[i].type);
        rows_.push_back(Row{std::move(raw), {}, UpdateStatus::Unmodified, 0});
    }
    // The cursor starts on the first row, or at -1 when the result is empty.
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    editBuffer_.clear();
    if (Database *db = database()) {
        db->datasetOpened(this);
        registeredWith_ = db;
    }
    setState(DatasetState::Browse);
    // std::exchange clears replaced_, so the stack-held Replaced of reopen is read only here. A
    // reopen with the same shape sends per-row changes instead of a reset.
    if (Replaced *before = std::exchange(replaced_, nullptr))
        notifyReplaced(*before);
    else
        notify(&Query::reset);
    fire(afterOpen);
    scrolled();
}

void Query::buildFields(const ResultSet &result)
{
    // Reopened with the same columns of declared types: the fields stay as they were.
    const bool allDeclared = std::all_of(result.columns.begin(), result.columns.end(),
                                         [](const ResultColumn &c) { return !c.declaredType.isEmpty(); });
    // An expression column's type depends on the rows read, so the cached definitions are reused
    // only when every column has a declared type and the columns equal those of the last build.
    if (allDeclared && !builtDefs_.empty() && builtFrom_ == result.columns) {
        fieldDefs_ = builtDefs_;
        return;
    }
    fieldDefs_.clear();
    fieldDefs_.reserve(result.columns.size());
    for (size_t c = 0; c < result.columns.size(); ++c) {
        const ResultColumn &col = result.columns[c];
        FieldDef def;
        def.name = col.name;
        def.type = typeOfDeclaration(col.declaredType, def.size, def.precision, def.scale);
        // The whole result is scanned. Priority runs date, then text, then blob, then real, then
        // integer. A column holding 1 in some rows and 'abc' in others becomes String of size 3. A
        // column with only NULLs becomes String.
        if (def.type == FieldType::Unknown) {
            // An expression: its type follows from what it returns.
            bool anyInteger = false, anyReal = false, anyText = false, anyBlob = false;
            int longest = 0;
            for (const auto &row : result.rows) {
                switch (row[c].kind()) {
                case ValueKind::Int64: anyInteger = true; break;
                case ValueKind::Double: anyReal = true; break;
                case ValueKind::Bytes: anyBlob = true; break;
                case ValueKind::UnicodeString:
                    anyText = true;
                    longest = std::max(longest, int(row[c].toText().size()));
                    break;
                default: break;
                }
            }
            if (col.dateResult)
                def.type = FieldType::DateTime;
            else if (anyText)
                def.type = FieldType::String, def.size = longest;
            else if (anyBlob)
                def.type = FieldType::Blob;
            else if (anyReal)
                def.type = FieldType::Float;
            else if (anyInteger)
                def.type = FieldType::Integer;
            else
                def.type = FieldType::String;
        }
        fieldDefs_.push_back(def);
    }
    builtFrom_ = result.columns;
    builtDefs_ = fieldDefs_;
}

Value Query::convertToField(const Value &raw, FieldType type) const
{
    if (raw.isNull())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (raw.kind() == ValueKind::UnicodeString)
            return raw;
        // QString::number with 'g' and 15 digits writes 12.0 as "12" and 0.1 as "0.1".
        if (raw.kind() == ValueKind::Double) {
            // Numbers stored in a text column read back as Oracle would write them.
            return Value::string(QString::number(raw.toDouble(), 'g', 15));
        }
        return Value::string(QString::fromUtf8(raw.toBytes()));
    case FieldType::DateTime:
        // Text in a date column is parsed through convertTo. A number is taken as a day count, so
        // 45000.5 is noon of day 45000.
        if (raw.isText())
            return convertTo(raw, type);
        return Value::dateTime(raw.toDouble());
    default:
        return convertTo(raw, type);
    }
}

void Query::close()
{
    if (!isActive())
        return;
    fire(beforeClose);
    // During reopen, the old definitions and rows are moved into the Replaced record so
    // notifyReplaced can compare them with the new result.
    if (replaced_) {
        replaced_->defs = std::move(fieldDefs_);
        replaced_->rows = std::move(rows_);
    }
    rows_.clear();
    deleted_.clear();
    editBuffer_.clear();
    fieldDefs_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    if (registeredWith_ && database() == registeredWith_)
        registeredWith_->datasetClosed(this);
    registeredWith_ = nullptr;
    setState(DatasetState::Inactive);
    // During reopen the reset is withheld, so views keep showing the old rows until open() decides
    // what to report.
    if (!replaced_)
        notify(&Query::reset);
    fire(afterClose);
}

int Query::execSql()
{
    refreshParams();
    // Runs a statement without a result set; rows, cursor and state are left as they are.
    rowsAffected_ = connection().execute(sql_.text(), paramLookup());
    return rowsAffected_;
}

void Query::reopen()
{
    if (!isActive()) {
        open();
        return;
    }
    Replaced before;
    // replaced_ points at this stack object only while close and open run; it is cleared on every
    // path out.
    replaced_ = &before;
    try {
        close();
        open();
    } catch (...) {
        // Failed before open() told the views: they still show the rows read before.
        if (std::exchange(replaced_, nullptr))
            notify(&Query::reset);
        throw;
    }
    replaced_ = nullptr;
}

void Query::notifyReplaced(const Replaced &before)
{
    const auto sameField = [](const FieldDef &a, const FieldDef &b) {
        return sameName(a.name, b.name) && a.type == b.type && a.size == b.size && a.scale == b.scale;
    };
    // The shape matches when the row count and every field's name, type, size and scale are the
    // same; anything else gives a full reset.
    const bool sameShape = before.rows.size() == rows_.size()
                           && std::equal(before.defs.begin(), before.defs.end(), fieldDefs_.begin(), fieldDefs_.end(), sameField);
    if (!sameShape) {
        notify(&Query::reset);
        return;
    }
    // A value of another kind counts as changed even when == would call it equal. With 10 rows
    // before and after and only row 3 different, the views get rowChanged(3) and then
    // currentChanged.
    const auto sameValue = [](const Value &a, const Value &b) { return a.kind() == b.kind() && a == b; };
    for (size_t r = 0; r < rows_.size(); ++r) {
        const std::vector<Value> &was = before.rows[r].values;
        const std::vector<Value> &now = rows_[r].values;
        if (!std::equal(was.begin(), was.end(), now.begin(), now.end(), sameValue))
            notify(&Query::rowChanged, int(r));
    }
    notify(&Query::currentChanged, current_);
}

void Query::refresh()
{
    requireBrowsable();
    // The row position survives the reopen, clamped to the new size: row 7 with only 5 rows left
    // gives row 4.
    const int position = current_;
    close();
    open();
    if (position >= 0 && !rows_.empty())
        moveTo(std::min(position, int(rows_.size()) - 1));
}

// --- fields -------------------------------------------------------------------------------

Field Query::field(int index)
{
    requireActive();
    // Out-of-range indexes throw. field(name) on a closed query also throws, because fieldIndex
    // finds nothing.
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index out of range: %1").arg(index));
    return Field(this, index);
}

Field Query::field(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, index);
}

std::optional<Field> Query::findField(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return Field(this, index);
}

int Query::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < fieldDefs_.size(); ++i) {
        if (sameName(fieldDefs_[i].name, name))
            return int(i);
    }
    return -1;
}

Value Query::valueAt(int row, int column) const
{
    // The row under edit shows the edit buffer, so views see uncommitted values.
    if ((state_ == DatasetState::Edit || state_ == DatasetState::Insert) && row == current_)
        return editBuffer_.at(size_t(column));
    return rows_.at(size_t(row)).values.at(size_t(column));
}

const std::vector<Value> &Query::currentValues() const
{
    // The static empty vector is returned when there is no current row, so Field::value can return
    // NULL.
    static const std::vector<Value> none;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return editBuffer_;
    if (current_ < 0)
        return none;
    return rows_.at(size_t(current_)).values;
}

void Query::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::requireBrowsable() const
{
    requireActive();
}

void Query::setState(DatasetState s)
{
    // Only a real change of state is reported.
    if (state_ == s)
        return;
    state_ = s;
    notify(&Query::stateChanged, s);
}

// --- navigation ---------------------------------------------------------------------------

void Query::moveTo(int row)
{
    // Moving to the same row sends neither currentChanged nor afterScroll.
    if (row == current_)
        return;
    current_ = row;
    notify(&Query::currentChanged, current_);
    scrolled();
}

void Query::scrolled()
{
    fire(afterScroll);
}

void Query::setRecNo(int row)
{
    requireActive();
    checkBrowseMode();
    if (rows_.empty())
        return;
    bof_ = eof_ = false;
    // Posts a pending edit first, then clamps: 99 with 10 rows gives row 9, and -3 gives row 0.
    moveTo(std::clamp(row, 0, int(rows_.size()) - 1));
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    bof_ = true;
    // On an empty dataset both bof_ and eof_ end up true and the cursor stays at -1.
    eof_ = rows_.empty();
    if (!rows_.empty())
        moveTo(0);
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    eof_ = true;
    bof_ = rows_.empty();
    if (!rows_.empty())
        moveTo(int(rows_.size()) - 1);
}

void Query::next()
{
    requireActive();
    checkBrowseMode();
    bof_ = false;
    // At the last row only eof_ is set; the cursor stays, so a `while (!eof())` loop ends after
    // visiting it.
    if (current_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    eof_ = false;
    moveTo(current_ + 1);
}

void Query::prior()
{
    requireActive();
    checkBrowseMode();
    eof_ = false;
    // At the first row only bof_ is set, and the cursor does not move.
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    moveTo(current_ - 1);
}

bool Query::locate(const QString &fieldName, const Value &value)
{
    requireActive();
    checkBrowseMode();
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    for (size_t r = 0; r < rows_.size(); ++r) {
        // Compares the stored row values, not the edit buffer, and stops at the first match; the
        // value is not converted to the field type first.
        if (rows_[r].values[size_t(column)] == value) {
            bof_ = eof_ = false;
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

// --- editing ------------------------------------------------------------------------------

void Query::beginEditBuffer()
{
    // One flag per field, all false: every edit or insert starts with no blob marked modified.
    blobModified_.assign(fieldDefs_.size(), false);
}

void Query::edit()
{
    requireActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (readOnly_)
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    // Editing an empty dataset starts an insert instead.
    if (rows_.empty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    // The current row is copied into the edit buffer; rows_ keeps the old values until post.
    editBuffer_ = rows_.at(size_t(current_)).values;
    beginEditBuffer();
    setState(DatasetState::Edit);
    fire(afterEdit);
}

void Query::insert()
{
    requireActive();
    checkBrowseMode();
    if (readOnly_)
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    fire(beforeInsert);
    // The new row goes before the current row, or at 0 when there is none. It is in rows_ at once
    // with status Inserted, so cancel must remove it.
    const int position = current_ < 0 ? 0 : current_;
    Row row;
    row.values.assign(fieldDefs_.size(), Value());
    row.status = UpdateStatus::Inserted;
    rows_.insert(rows_.begin() + position, row);
    editBuffer_ = row.values;
    beginEditBuffer();
    current_ = position;
    bof_ = eof_ = false;
    setState(DatasetState::Insert);
    notify(&Query::rowInserted, position);
    notify(&Query::currentChanged, position);
    fire(onNewRecord);
    fire(afterInsert);
    scrolled();
}

void Query::append()
{
    requireActive();
    checkBrowseMode();
    if (readOnly_)
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    fire(beforeInsert);
    Row row;
    row.values.assign(fieldDefs_.size(), Value());
    row.status = UpdateStatus::Inserted;
    rows_.push_back(row);
    // Unlike insert, the new row always goes last, and eof_ is set.
    const int position = int(rows_.size()) - 1;
    editBuffer_ = row.values;
    beginEditBuffer();
    current_ = position;
    bof_ = false;
    eof_ = true;
    setState(DatasetState::Insert);
    notify(&Query::rowInserted, position);
    notify(&Query::currentChanged, position);
    fire(onNewRecord);
    fire(afterInsert);
    scrolled();
}

void Query::writeRow(const Row &row, UpdateStatus status)
{
    if (!updateObject_)
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    // Modified uses modifySql and Inserted uses insertSql; every other status uses deleteSql.
    const QStringList &lines = status == UpdateStatus::Modified   ? updateObject_->modifySql
                               : status == UpdateStatus::Inserted ? updateObject_->insertSql
                                                                  : updateObject_->deleteSql;
    const QString text = lines.join(u'\n');
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral("No SQL statement available to apply the update"));
    const auto &original = row.original.empty() ? row.values : row.original;
    // :FIELD is the row's value, :OLD_FIELD the value as read.
    connection().execute(text, [&](const QString &name) -> const Value * {
        // A field's own name wins. Only when no field matches does an OLD_ prefix resolve to the
        // value as read: with field NAME, :NAME and :OLD_NAME bind the new and old values. An
        // unknown name gets nullptr.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        int column = fieldIndex(name);
        if (column < 0 && old) {
            column = fieldIndex(name.mid(4));
            if (column >= 0)
                return &original.at(size_t(column));
        }
        if (column < 0)
            return nullptr;
        return &row.values.at(size_t(column));
    });
}

void Query::post()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    // The row is prepared as a copy. If writeRow throws, rows_ and the edit buffer stay as they
    // were and the dataset remains in Edit or Insert.
    emit recordUpdateRequested();
    fire(beforePost);
    Row &row = rows_.at(size_t(current_));
    const bool inserting = state_ == DatasetState::Insert;
    Row updated = row;
    // The values as read are captured only on the first post, so later posts keep them for :OLD_
    // binding and for cancelUpdates.
    if (!inserting && updated.original.empty())
        updated.original = row.values;
    updated.values = editBuffer_;
    // An inserted row stays Inserted however often it is edited before the updates are applied.
    if (!inserting && updated.status == UpdateStatus::Unmodified)
        updated.status = UpdateStatus::Modified;
    // The change order is assigned once per row. applyUpdates writes rows in this order.
    if (updated.changeOrder == 0)
        updated.changeOrder = ++changeCounter_;
    if (!cachedUpdates_) {
        // Written at once, through the update statements.
        writeRow(updated, inserting ? UpdateStatus::Inserted : UpdateStatus::Modified);
        // Once written at once, the row is clean again, so it is not written a second time by
        // applyUpdates.
        updated.status = UpdateStatus::Unmodified;
        updated.original.clear();
        updated.changeOrder = 0;
    }
    row = std::move(updated);
    editBuffer_.clear();
    blobModified_.assign(fieldDefs_.size(), false);
    setState(DatasetState::Browse);
    notify(&Query::rowChanged, current_);
    fire(afterPost);
}

void Query::cancel()
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    fire(beforeCancel);
    const bool inserting = state_ == DatasetState::Insert;
    editBuffer_.clear();
    blobModified_.assign(fieldDefs_.size(), false);
    setState(DatasetState::Browse);
    if (inserting) {
        const int removed = current_;
        rows_.erase(rows_.begin() + removed);
        notify(&Query::rowRemoved, removed);
        // After an insert is cancelled, the cursor stays at the same index, clamped to the new
        // last row, or goes to -1 when no rows remain.
        current_ = rows_.empty() ? -1 : std::min(removed, int(rows_.size()) - 1);
        bof_ = current_ <= 0;
        eof_ = rows_.empty();
        notify(&Query::currentChanged, current_);
    } else {
        notify(&Query::rowChanged, current_);
    }
    fire(afterCancel);
    if (inserting)
        scrolled();
}

void Query::remove()
{
    requireActive();
    if (state_ == DatasetState::Insert) {
        // Removing a row still being inserted just cancels the insert.
        cancel();
        return;
    }
    if (readOnly_)
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    if (rows_.empty())
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // A pending edit is discarded, not posted, before the row is deleted.
    if (state_ == DatasetState::Edit)
        cancel();
    fire(beforeDelete);
    Row row = rows_.at(size_t(current_));
    // Without cached updates, the delete is written first; if it throws, the row stays in place.
    if (!cachedUpdates_) {
        writeRow(row, UpdateStatus::Deleted);
    } else if (row.status != UpdateStatus::Inserted) {
        if (row.original.empty())
            row.original = row.values;
        row.status = UpdateStatus::Deleted;
        if (row.changeOrder == 0)
            row.changeOrder = ++changeCounter_;
        deleted_.push_back(std::move(row));
    }
    const int removed = current_;
    rows_.erase(rows_.begin() + removed);
    notify(&Query::rowRemoved, removed);
    current_ = rows_.empty() ? -1 : std::min(removed, int(rows_.size()) - 1);
    bof_ = current_ <= 0;
    // eof_ is set when the removed row was the last one.
    eof_ = rows_.empty() || removed >= int(rows_.size());
    notify(&Query::currentChanged, current_);
    fire(afterDelete);
    scrolled();
}

void Query::checkBrowseMode()
{
    // Every navigation and applyUpdates call passes through here, so any of them can throw from
    // writeRow while posting.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        post();
}

// --- cached updates -----------------------------------------------------------------------

void Query::setCachedUpdates(bool on)
{
    if (on == cachedUpdates_)
        return;
    // Turning cached updates off is refused while changes are pending, because they would never be
    // written.
    if (!on && updatesPending())
        throw Error(QStringLiteral("Cached updates are pending"));
    cachedUpdates_ = on;
}

bool Query::updatesPending() const
{
    if (!deleted_.empty())
        return true;
    return std::any_of(rows_.begin(), rows_.end(), [this](const Row &r) {
        // The row of an insert not yet posted is not a change yet.
        const bool pendingInsert = state_ == DatasetState::Insert && &r == &rows_[size_t(current_)];
        return r.status != UpdateStatus::Unmodified && !pendingInsert;
    });
}

UpdateStatus Query::updateStatus() const
{
    if (current_ < 0)
        return UpdateStatus::Unmodified;
    return rows_.at(size_t(current_)).status;
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    std::vector<const Row *> changes;
    for (const Row &r : rows_) {
        if (r.status != UpdateStatus::Unmodified)
            changes.push_back(&r);
    }
    for (const Row &r : deleted_)
        changes.push_back(&r);
    // The rows are written in the order of their first change, wherever they now sit. Statuses are
    // not cleared here: commitUpdates must follow. If a write throws, the earlier writes have
    // already run and every row keeps its status.
    std::sort(changes.begin(), changes.end(), [](const Row *a, const Row *b) { return a->changeOrder < b->changeOrder; });
    for (const Row *r : changes)
        writeRow(*r, r->status);
}

void Query::commitUpdates()
{
    // Marks everything clean without writing anything. It is meant to follow a successful
    // applyUpdates.
    deleted_.clear();
    for (Row &r : rows_) {
        r.status = UpdateStatus::Unmodified;
        r.original.clear();
        r.changeOrder = 0;
    }
}

void Query::cancelUpdates()
{
    if (!isActive())
        return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        cancel();
    std::vector<Row> restored;
    restored.reserve(rows_.size() + deleted_.size());
    // Inserted rows are dropped, modified rows get their values as read back, and unmodified rows
    // stay as they are.
    for (Row &r : rows_) {
        if (r.status == UpdateStatus::Inserted)
            continue;
        if (r.status == UpdateStatus::Modified)
            r.values = r.original;
        r.status = UpdateStatus::Unmodified;
        r.original.clear();
        r.changeOrder = 0;
        restored.push_back(std::move(r));
    }
    // Deleted rows come back, at the end: their places are no longer known.
    for (Row &r : deleted_) {
        r.values = r.original;
        r.status = UpdateStatus::Unmodified;
        r.original.clear();
        r.changeOrder = 0;
        restored.push_back(std::move(r));
    }
    deleted_.clear();
    rows_ = std::move(restored);
    // The cursor keeps its index, clamped to the new row count, or goes to -1 when no rows remain.
    current_ = rows_.empty() ? -1 : std::min(std::max(current_, 0), int(rows_.size()) - 1);
    bof_ = current_ <= 0;
    eof_ = rows_.empty();
    notify(&Query::reset);
    notify(&Query::currentChanged, current_);
    scrolled();
}

// --- views --------------------------------------------------------------------------------

void Query::disableControls()
{
    // A counter, so nested disable and enable calls pair up.
    ++controlsDisabled_;
}

void Query::enableControls()
{
    // Extra enable calls do nothing. The last one makes views reload through reset and
    // currentChanged.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) {
        emit reset();
        emit currentChanged(current_);
    }
}

}  // namespace korva::db
