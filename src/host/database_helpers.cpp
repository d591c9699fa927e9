/*
 * Small database helpers that other subsystems call. Most helpers build a db::Query on the
 * connection name "Data_Base" (BuscaValor and ValorConfiguracao use "data_base", and
 * RegistraUsoLayout uses whatever name it is given), then set its SQL, bind any parameters, open
 * or execute it, and read one field. Most share no state, but LimpaClausulaIn and InsereClausulaIn
 * together manage the rows of one key list in KORVA.CLAUSULA_IN. The rest is text work that needs
 * no database: turning lower-case ASCII letters into upper case, decoding hexadecimal UTF-16LE,
 * and choosing a workstation name from the environment or the host name.
 */
#include "host/database_helpers.h"

#include "platform/core/ansi_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QStringDecoder>
#include <QtEndian>
#include <unistd.h>

namespace korva {

namespace {

// The connection name that most helpers here give to db::Query.
const QString kDataBase = QStringLiteral("Data_Base");

// The kinds of value a key list stores, and the column each goes to.
enum class KeyColumn { None, Number, Date, Text };

// Picks which KORVA.CLAUSULA_IN column a value kind goes to. Any kind not listed here maps to
// None, and InsereClausulaIn refuses None.
KeyColumn keyColumnFor(db::ValueKind kind)
{
    using db::ValueKind;
    switch (kind) {
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Currency:
    case ValueKind::UInt8:
        return KeyColumn::Number;
    case ValueKind::DateTime:
        return KeyColumn::Date;
    case ValueKind::AnsiString:
    case ValueKind::UnicodeString:
        return KeyColumn::Text;
    default:
        return KeyColumn::None;
    }
}

// Gives the value of one hexadecimal digit in either case, for example 'B' gives 11, or -1 when
// the character is not a hex digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An environment variable's bytes as text: UTF-8 when they are UTF-8, as a Linux session
// writes them; otherwise the 8-bit text of a terminal session (Windows-1252), where a
// byte such as 255 is "ÿ" and not an undecodable character.
QString environmentText(const QByteArray &bytes)
{
    // The decoder is stateless, so each call decodes its bytes on their own. Any invalid UTF-8
    // sequence sets hasError, and the text is then decoded again as 8-bit ANSI text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromAnsi(bytes) : text;
}

}  // namespace

// Shifts only the code points 'a' to 'z' down by 32, so "ação" becomes "AçãO". Every other
// character is copied unchanged.
QString upperAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return out;
}

DayCount DataHoraServidor()
{
    db::Query q(kDataBase);
    // The alias is quoted so that it keeps its case and can be read back as the field "Data".
    q.sql() = QStringList{QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")};
    q.open();
    return q.field(QStringLiteral("Data")).asDateTime();
}

double ProximoSequencial(const QString &name)
{
    // The trimmed name is written into the SQL text itself, because a sequence name cannot be
    // passed as a bind parameter.
    const QString sequence = name.trimmed();
    try {
        db::Query q(kDataBase);
        q.sql() = QStringList{QStringLiteral("SELECT ") + sequence + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")};
        q.open();
        return q.field(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (...) {
        throw db::Error(QStringLiteral("Sequence ") + sequence + QStringLiteral(" não existe!"));
    }
}

db::Value EmpresaAtual()
{
    db::Query q(kDataBase);
    q.sql() = QStringList{QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")};
    q.open();
    // The package function's result is read as an integer and wrapped as a 32-bit value.
    return db::Value::int32(q.field(QStringLiteral("EMPRESA")).asInteger());
}

QString NomeEmpresa(double code)
{
    // A code of 0 or below returns "<Todas>" without opening any query.
    if (code <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(kDataBase);
    q.sql() = QStringList{QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
    q.param(QStringLiteral("empresa")).setAsFloat(code);
    q.open();
    return upperAscii(q.field(QStringLiteral("NOME")).asString());
}

QImage LogotipoEmpresa()
{
    try {
        db::Query q(kDataBase);
        // The two strings become one statement, which reads the logo of the company the session's
        // package function returns.
        q.sql() = QStringList{QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                              QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")};
        q.open();
        // No row, or a null LOGOTIPO, gives a null image. If loadFromData cannot read the bytes,
        // the image also stays null.
        if (q.isEmpty() || q.field(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        QImage logo;
        logo.loadFromData(q.field(QStringLiteral("LOGOTIPO")).asBytes());
        return logo;
    } catch (...) {
        return {};  // a company without a readable logo prints without one
    }
}

QString UsuarioBanco()
{
    db::Query q(kDataBase);
    q.sql() = QStringList{QStringLiteral("select user \"USER\" from dual")};
    q.open();
    return q.field(QStringLiteral("USER")).asString();
}

db::Value BuscaValor(const QString &table, const QString &column, const QString &keyColumn, const QString &condition,
                     const db::Value &key)
{
    // Builds a statement such as "SELECT NOME FROM T WHERE ID = :1", and "AND (cond)" is added as
    // a second line when a condition is given.
    db::Query q(QStringLiteral("data_base"));
    QStringList sql{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                    + keyColumn + QStringLiteral(" = :1")};
    if (!condition.isEmpty())
        sql << QStringLiteral("AND (") + condition + QStringLiteral(")");
    q.sql() = sql;
    // A Null key becomes an empty text, which binds as NULL and matches no row.
    q.param(QStringLiteral("1")).setAsString(key.toText());
    q.open();
    if (q.isEmpty())
        return {};
    // Only the first column of the first row is returned; any further rows are ignored.
    return q.field(0).value();
}

db::Value ValorConfiguracao(const QString &name)
{
    db::Query q(QStringLiteral("data_base"));
    // The name is used both as the selected column and as the field read back, so it must be a
    // plain column name rather than an expression.
    q.sql() = QStringList{QStringLiteral("SELECT ") + name + QStringLiteral(" FROM KORVA.CONFIG_KORVA")};
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(name).value();
}

void LimpaClausulaIn(int key)
{
    db::Query q(kDataBase);
    // Removes every row of the list, so the same key can then be filled again from empty.
    q.sql() = QStringList{QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")};
    q.param(QStringLiteral("Chave")).setAsInteger(key);
    q.execSql();
}

void InsereClausulaIn(int key, const db::Value &value)
{
    QString column;
    // Each column text carries the closing parenthesis of the column list that the first SQL
    // string opens.
    switch (keyColumnFor(value.kind())) {
    case KeyColumn::Number: column = QStringLiteral("NUMERO ) "); break;
    case KeyColumn::Date: column = QStringLiteral("DATA )"); break;
    case KeyColumn::Text: column = QStringLiteral("CARACTER ) "); break;
    case KeyColumn::None: throw db::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    db::Query q(kDataBase);
    q.sql() = QStringList{QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), column,
                          QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
    q.param(QStringLiteral("CHAVE")).setAsInteger(key);
    // Bound in the column's own type: a number or date passed as text would depend on the
    // session's decimal separator and date format (a decimal comma or a time part is lost
    // or refused).
    db::Param &data = q.param(QStringLiteral("DADOS"));
    switch (keyColumnFor(value.kind())) {
    case KeyColumn::Number:
        // A single keeps the digits it shows, not its binary tail.
        data.setAsFloat(value.kind() == db::ValueKind::Single ? QString::number(value.toDouble(), 'g', 7).toDouble()
                                                              : value.toDouble());
        break;
    case KeyColumn::Date: data.setAsDateTime(value.toDateTime()); break;
    // Only text kinds reach this branch, because None already threw before the query was built.
    default: data.setAsString(value.toText()); break;
    }
    q.execSql();
}

bool RegistroAlterado(db::Query *query)
{
    // A null query, a closed query, or a negative recNo (no current record) means there is nothing
    // to check.
    if (!query || !query->isActive() || query->recNo() < 0)
        return false;
    const db::DatasetState state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const db::Field field = query->field(i);
        // Blob fields are judged only by their modified flag, whatever the dataset state. In any
        // state other than Edit or Insert, only the blob flags can report a change.
        if (field.isBlob()) {
            if (field.modified())
                return true;
        } else if (state == db::DatasetState::Edit) {
            // In Edit, the current value and the value as read are compared through their text
            // forms.
            if (field.value().toText() != field.oldValue().toText())
                return true;
        } else if (state == db::DatasetState::Insert) {
            if (!field.isNull())
                return true;
        }
    }
    return false;
}

QString computerName()
{
    // Read as into a buffer of 16 characters: 15 and the terminator.
    char name[256] = {};
    // Passing one byte less than the buffer keeps the last byte zero, so the name is always
    // terminated. A failed call gives an empty name.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    // The host name is decoded with the local 8-bit encoding and cut to 15 characters.
    return QString::fromLocal8Bit(name).left(15);
}

QString NomeEstacao()
{
    const QString client = environmentText(qgetenv("ClientName"));
    const QString trimmed = client.trimmed();
    // Terminal services leave these when there is no real client machine behind the session.
    const bool useComputer = trimmed.isEmpty() || trimmed == QLatin1String("Console")
        || trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 || client.contains(u'?')
        || client.contains(QChar(0xFF));
    return upperAscii(useComputer ? computerName() : trimmed);
}

void RegistraUsoLayout(const QString &databaseName, double layoutId)
{
    db::Query q(databaseName);
    // An anonymous PL/SQL block that calls the layout package, so the statement returns no result
    // set and is run with execSql.
    q.sql() = QStringList{QStringLiteral(" begin "),
                          QStringLiteral("   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); "),
                          QStringLiteral(" end; ")};
    // Runs on the database name passed in, not on "Data_Base".
    q.param(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(layoutId);
    q.execSql();
}

bool UtilizaIntegracaoApi(db::Query &line)
{
    // Only the exact value 1 counts as using the API; any other integer gives false.
    return line.field(QStringLiteral("utiliza_integ_api_velquora")).asInteger() == 1;
}

int ModoOperacaoIntegracao(db::Query &line)
{
    return line.field(QStringLiteral("modo_operacao_integracao")).asInteger();
}

QString HexParaTexto(const QByteArray &hex)
{
    // An odd hex digit count is rounded down by the division. For example, "41004" gives 2 bytes
    // and its last digit is never read.
    QByteArray bytes(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            break;  // the rest stays zero
        bytes[i] = char(high * 16 + low);
    }
    // Dividing the byte count by 2 drops an odd last byte, so 3 bytes make 1 character.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

}  // namespace korva
