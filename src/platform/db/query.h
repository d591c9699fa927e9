#pragma once
// db::Query, the dataset of the system: SQL kept as lines (the framework edits marker
// lines), named typed parameters that keep their values when the SQL changes, all rows
// fetched at open, fields with value, old value and type, the browse/edit/insert states,
// the events windows hook into, and cached updates applied through an UpdateSql object.
//
//   db::Query q("Data_Base");
//   q.sql() = QStringList{"select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA", "WHERE Codigo_Empresa=:empresa"};
//   q.param("empresa").setAsFloat(1);
//   q.open();                       // throws db::Error with the database's message
//   QString name = q.field("NOME").asString();

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace korva::db {

class Connection;
class Database;
class Query;

enum class FieldType { Unknown, String, Integer, Float, DateTime, Memo, Blob, Boolean };
enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

const char *fieldTypeName(FieldType type);

/// A named parameter of a query. Its type is set by the typed setters (setAsFloat makes it
/// a Float parameter) or explicitly; an unset parameter fails the statement.
class Param {
public:
    explicit Param(QString name = {}) : name_(std::move(name)) {}
    QString name() const { return name_; }
    FieldType dataType() const { return dataType_; }
    void setDataType(FieldType type) { dataType_ = type; }
    bool isBound() const { return bound_; }
    bool isNull() const { return value_.isNull(); }
    const Value &value() const { return value_; }

    /// Sets the value, converted to the parameter's type when it has one.
    void setValue(const Value &value);
    void setAsString(const QString &v);
    void setAsInteger(int v);
    void setAsFloat(double v);
    void setAsDateTime(DayCount v);
    void setAsBlob(const QByteArray &v);
    /// NULL, of the parameter's type.
    void clear();

    QString asString() const { return value_.toText(); }
    int asInteger() const { return int(value_.toInt64()); }
    double asFloat() const { return value_.toDouble(); }

private:
    QString name_;
    FieldType dataType_ = FieldType::Unknown;
    Value value_;
    bool bound_ = false;
};

/// How a result column is seen: name, type and size (characters, for text), and for a
/// column declared NUMBER(p,s) its precision and scale (-1 when the column declares none).
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    int precision = -1;
    int scale = -1;
};

/// A field of the current record: a light handle on the query, valid while the query's
/// fields stay the same (until it is reopened with other SQL).
class Field {
public:
    Field(Query *query, int index) : query_(query), index_(index) {}
    QString fieldName() const;
    FieldType dataType() const;
    int size() const;
    /// Digits a NUMBER(p,s) column holds (p), and decimals it keeps (s; 0 for NUMBER(p));
    /// -1 when the column declares none (an expression, NUMBER without precision, FLOAT).
    /// A display with scale() decimals shows the value as the database keeps it.
    int precision() const;
    int scale() const;
    int index() const { return index_; }
    bool isBlob() const { auto t = dataType(); return t == FieldType::Blob || t == FieldType::Memo; }

    /// The value in the current record (the edit buffer while editing or inserting).
    Value value() const;
    /// The value as it was read from the database, before any cached change.
    Value oldValue() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().toText(); }
    int asInteger() const { return int(value().toInt64()); }
    std::int64_t asLargeInt() const { return value().toInt64(); }
    double asFloat() const { return value().toDouble(); }
    DayCount asDateTime() const { return value().toDateTime(); }
    bool asBoolean() const { return value().toBool(); }
    QByteArray asBytes() const { return value().toBytes(); }
    /// Text for display: dates without a time part as dates, floats as general numbers.
    QString displayText() const;

    /// Writes the field; the query must be editing or inserting (throws otherwise). The
    /// value is converted to the field's type; an empty text makes the field NULL.
    void setValue(const Value &v);
    void setAsString(const QString &v) { setValue(Value::string(v)); }
    void setAsInteger(int v) { setValue(Value::int32(v)); }
    void setAsFloat(double v) { setValue(Value::real(v)); }
    void setAsDateTime(DayCount v) { setValue(Value::dateTime(v)); }
    void setAsBytes(const QByteArray &v) { setValue(Value::bytes(v)); }
    void clear() { setValue(Value()); }
    /// For blob and memo fields: written since the record was last posted or read.
    bool modified() const;

private:
    Query *query_;
    int index_;
};

/// The statements that write a cached dataset's changes: :FIELD is a field's new value,
/// :OLD_FIELD its value as read.
class UpdateSql {
public:
    QStringList modifySql;
    QStringList insertSql;
    QStringList deleteSql;
};

/// The SQL of a query as lines. Every change closes the query, as the platform's did, and
/// makes it learn its parameters again (keeping their values by name).
class SqlLines {
public:
    explicit SqlLines(Query *owner) : owner_(owner) {}
    SqlLines(const SqlLines &) = delete;
    SqlLines &operator=(const SqlLines &) = delete;
    SqlLines &operator=(const QStringList &lines);
    void setText(const QString &text);
    void clear();
    void add(const QString &line);
    void insert(int index, const QString &line);
    void removeAt(int index);
    void replace(int index, const QString &line);

    const QStringList &lines() const { return lines_; }
    /// The lines joined by line breaks (kept until the next change).
    const QString &text() const;
    int count() const { return int(lines_.size()); }
    const QString &at(int index) const { return lines_.at(index); }
    const QString &operator[](int index) const { return lines_.at(index); }
    bool contains(const QString &part) const { return text().contains(part); }

private:
    void changed();
    Query *owner_;
    QStringList lines_;
    mutable QString text_;
    mutable bool textValid_ = false;
};

/// Rows, states and events of one dataset. Emits signals for views (Qt::DirectConnection
/// only: a query belongs to one thread).
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(const QString &databaseName = QStringLiteral("Data_Base"), QObject *parent = nullptr);
    ~Query() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &name);

    // --- SQL and parameters -----------------------------------------------------------
    /// The SQL lines. Changing them closes the query; the parameter list follows the new
    /// text, keeping values by name.
    SqlLines &sql() { return sql_; }
    const SqlLines &sql() const { return sql_; }
    QString sqlText() const { return sql_.text(); }
    std::vector<Param> &params();
    /// The parameter of that name (case-insensitive); throws when the SQL has none.
    Param &param(const QString &name);
    Param *findParam(const QString &name);

    // --- open, close, run -------------------------------------------------------------
    void open();
    void close();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    /// Runs the SQL as a statement (or block); returns the rows affected.
    int execSql();
    int rowsAffected() const { return rowsAffected_; }
    /// Closes and opens again, keeping the current position where it can.
    void refresh();
    /// Closes and opens again (new parameter values take effect; the events of both run as
    /// usual, from the first record). When the same columns come back with as many rows,
    /// the views are not reset: they get rowChanged for each row whose values differ and
    /// currentChanged, so that a list read again unchanged is not laid out and painted anew.
    void reopen();

    // --- fields -----------------------------------------------------------------------
    int fieldCount() const { return int(fieldDefs_.size()); }
    const std::vector<FieldDef> &fieldDefs() const { return fieldDefs_; }
    Field field(int index);
    /// Throws db::Error "Field 'X' not found" when the result has no such column.
    Field field(const QString &name);
    std::optional<Field> findField(const QString &name);
    int fieldIndex(const QString &name) const;  // -1 when absent
    /// The value at a row and column (the edit buffer for the record being edited).
    Value valueAt(int row, int column) const;
    UpdateStatus rowStatus(int row) const { return rows_.at(size_t(row)).status; }

    // --- navigation -------------------------------------------------------------------
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    /// 0-based position of the current record, -1 when there is none.
    int recNo() const { return current_; }
    void setRecNo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    /// Moves to the first record whose field equals the value (as text when either is text).
    bool locate(const QString &fieldName, const Value &value);

    // --- editing ----------------------------------------------------------------------
    DatasetState state() const { return state_; }
    void edit();
    /// A new empty record before the current one (insert) or after the last (append).
    void insert();
    void append();
    void post();
    void cancel();
    void remove();  // the platform's Delete
    /// Posts a pending edit or insert (what navigation does before it moves).
    void checkBrowseMode();
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool value) { readOnly_ = value; }

    // --- cached updates ---------------------------------------------------------------
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql *updates) { updateObject_ = updates; }
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    /// Writes the cached changes through the update object, in the order they were made.
    /// Throws on the first failure; the cache stays as it was.
    void applyUpdates();
    /// Forgets the change log: what was applied is now the data as read.
    void commitUpdates();
    /// Undoes every cached change.
    void cancelUpdates();

    // --- views ------------------------------------------------------------------------
    /// While disabled (counted), no signal tells views about changes; enabling again
    /// resets them.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // --- events (one handler each, as windows assign them; a handler may throw to abort)
    using Handler = std::function<void(Query &)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose, afterScroll;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
    Handler beforeCancel, afterCancel, beforeDelete, afterDelete, onNewRecord;

signals:
    void reset();               // opened, closed, or rows replaced
    void rowInserted(int row);  // a row appeared at that position
    void rowRemoved(int row);
    void rowChanged(int row);   // values of that row changed (also while editing)
    void currentChanged(int row);
    void stateChanged(korva::db::DatasetState state);
    /// A post is about to write the record: bound controls hand over what they still hold.
    void recordUpdateRequested();

private:
    friend class Field;
    friend class SqlLines;

    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;  // as read; empty while unmodified
        UpdateStatus status = UpdateStatus::Unmodified;
        quint64 changeOrder = 0;      // when first changed, for applying in order
    };

    Connection &connection();
    Database *database();
    BindLookup paramLookup() const;
    void refreshParams();
    void sqlChanged();
    void buildFields(const ResultSet &result);
    Value convertToField(const Value &raw, FieldType type) const;
    const std::vector<Value> &currentValues() const;
    // What reopen() had shown before, kept from close() to open().
    struct Replaced {
        std::vector<FieldDef> defs;
        std::vector<Row> rows;
    };

    void requireActive() const;
    void requireBrowsable() const;
    /// Tells the views that reopen() read the rows again: a reset, or only what changed.
    void notifyReplaced(const Replaced &before);
    void setState(DatasetState s);
    void moveTo(int row);
    void scrolled();
    void beginEditBuffer();
    void writeRow(const Row &row, UpdateStatus status);
    void fire(const Handler &h) { if (h) h(*this); }
    template <typename Signal, typename... Args>
    void notify(Signal signal, Args... args)
    {
        if (!controlsDisabled_)
            (this->*signal)(args...);
    }

    QString databaseName_;
    SqlLines sql_{this};
    bool paramsStale_ = false;    // SQL changed since the parameter list was built
    std::vector<Param> params_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<Row> rows_;
    std::vector<Row> deleted_;    // cached deletions, waiting to be applied
    std::vector<Value> editBuffer_;
    std::vector<bool> blobModified_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int rowsAffected_ = 0;
    DatasetState state_ = DatasetState::Inactive;
    bool cachedUpdates_ = false;
    bool readOnly_ = false;
    UpdateSql *updateObject_ = nullptr;
    quint64 changeCounter_ = 0;
    int controlsDisabled_ = 0;
    Replaced *replaced_ = nullptr;  // set by reopen() between its close and its open
    Database *registeredWith_ = nullptr;
    Database *resolved_ = nullptr;  // the database of databaseName_, while the registry is unchanged
    quint64 resolvedGeneration_ = 0;
    std::vector<ResultColumn> builtFrom_;  // the last columns fields were built from ...
    std::vector<FieldDef> builtDefs_;      // ... and the fields built from them
};

}  // namespace korva::db
