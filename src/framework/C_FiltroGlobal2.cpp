/*
 * Edits a list of criteria rows (connector, column, operator and one or two values) held in
 * Q_Criterio and turns them into a WHERE clause on the list's query. Filtro fills the column combo
 * from the query's fields and runs the dialog modally. It then keeps the statement up to its last
 * where marker and appends the criteria and the saved order-by lines. It test-runs the result with
 * a false condition on QryTeste and only then opens the list. A criterion that cannot be written
 * stops the filter with a message before the list's statement is touched. The list's parameter
 * values are given to every statement run, and OK turns true only when the new statement opened.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/criteria_query.h"
#include "framework/sql_clauses.h"
#include "framework/tool_bar_strip.h"
#include "platform/core/date_time.h"
#include "platform/ui/combo_box_binding.h"
#include "platform/ui/control_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace korva {

namespace {

// A criterion that cannot be written as SQL, and a value that is not a date.
struct InvalidCriterion {};
// Thrown while criteria are written and caught in Filtro, which picks the message from the type.
struct InvalidDate {};

const QString kErroCriterio = QStringLiteral("Erro no Critério de Seleção!");
// The criteria table keeps a value in 40 characters; a longer one is no criterion of
// this dialog (and a very long pattern would only fail once the list runs it).
constexpr qsizetype kValueSize = 40;
const QString kDataInvalida = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");

struct Operator {
    const char *name;
    const char *sql;
};
// The names are DBComboBox2's items; the three LIKE operators differ only in where criterionLine
// puts the % wildcard.
const Operator kOperators[] = {
    {"IGUAL", "="},     {"DIFERENTE", "<>"}, {"MAIOR", ">"},     {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},     {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"}, {"ENTRE", "BETWEEN"}, {"DENTRO", "IN"},  {"NULO", "IS NULL"},
};

QString sqlOperator(const QString &name)
{
    for (const Operator &op : kOperators) {
        if (name == QLatin1String(op.name))
            return QString::fromLatin1(op.sql);
    }
    // An empty or unknown operator name rejects the whole criterion.
    throw InvalidCriterion{};
}

// A number as the database reads it: digits with an optional sign and decimals (either
// separator is taken, written with a point).
QString numberLiteral(const QString &text)
{
    // "-12,5" becomes "-12.5"; "12.", "1.000,5" and text with spaces fail.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (!number.match(text).hasMatch())
        throw InvalidCriterion{};
    QString literal = text;
    literal.replace(u',', u'.');
    return literal;
}

// An IN list: numbers and single-quoted literals separated by commas.
QString inList(const QString &text)
{
    // An item is optional spaces, then a number with point decimals or a single-quoted literal in
    // which '' stands for a quote.
    static const QRegularExpression item(QStringLiteral(R"(\s*([+-]?[0-9]+(\.[0-9]+)?|'([^']|'')*')\s*)"));
    qsizetype at = 0;
    while (true) {
        // Each match is anchored at `at` and must end at the text's end or at a comma: "1, 'a''b'
        // ,3" passes and is returned unchanged in parentheses, while "", "1," and "1;2" fail.
        const auto m = item.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            throw InvalidCriterion{};
        at = m.capturedEnd();
        if (at == text.size())
            break;
        if (text[at] != u',')
            throw InvalidCriterion{};
        ++at;
    }
    return u'(' + text + u')';
}

// The column's type decides the literal: strings and memos are quoted, dates are parsed and
// rewritten in day/month/year inside TO_DATE, and every other type must be a number.
QString valueFor(const QString &value, db::FieldType type)
{
    switch (type) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return clauses::quotedText(value);
    case db::FieldType::DateTime: {
        const auto date = parseDateTime(value);
        if (!date)
            throw InvalidDate{};
        return QStringLiteral("TO_DATE('") + formatDateTime(QStringLiteral("dd/mm/yyyy"), *date)
               + QStringLiteral("', 'DD-MM-YYYY')");
    }
    default:
        // A LIKE pattern on a numeric column fails here, for example CONTENDO 5 gives "%5%", which
        // is no number.
        return numberLiteral(value);
    }
}

QString trimmedText(db::Query &q, const char *field)
{
    return q.field(QString::fromLatin1(field)).asString().trimmed();
}

QString criterionValue(db::Query &q, const char *field)
{
    QString value = trimmedText(q, field);
    if (value.size() > kValueSize)
        throw InvalidCriterion{};
    return value;
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBorderStyle(BorderStyle::Single);
    setClosesOnEscape(true);
    resize(602, 309);

    Q_Criterio = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    // Prepared like the list window's Q_Criterio_Filtro2, so CopiaCriterios can move rows between
    // the two.
    prepareCriteriaQuery(*Q_Criterio, Upd_Criterio);
    DS_Criterio = new ui::DataSource(Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    QryTeste = new db::Query(QStringLiteral("Data_Base"), this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));

    buildControls();
    new ui::ComboBoxBinding(DBComboBox3, DS_Criterio, QStringLiteral("CONECTOR"));
    // Kept because Filtro must reset it after filling the column combo.
    campoBinding_ = new ui::ComboBoxBinding(DBComboBox1, DS_Criterio, QStringLiteral("CAMPO"));
    new ui::ComboBoxBinding(DBComboBox2, DS_Criterio, QStringLiteral("OPERADOR"));
    new ui::LineEditBinding(DBEdit1, DS_Criterio, QStringLiteral("VALOR1"));
    new ui::LineEditBinding(DBEdit2, DS_Criterio, QStringLiteral("VALOR2"));

    Q_Criterio->afterInsert = [this](db::Query &) { Q_CriterioAfterInsert(); };
    // On every move between rows the value edits are set again from that row's operator.
    Q_Criterio->afterScroll = [this](db::Query &) { AjustaValores(); };
    onClicked(B_OK, &TF_FiltroGlobal2::B_OKClick);
    onClicked(B_Cancela, &TF_FiltroGlobal2::B_CancelaClick);
    connect(nbInsert, &QAbstractButton::clicked, this, [this] { guarded([this] { Q_Criterio->append(); }); });
    connect(nbDelete, &QAbstractButton::clicked, this, [this] {
        guarded([this] {
            // Remove runs only when a row exists.
            if (!Q_Criterio->isEmpty())
                Q_Criterio->remove();
        });
    });
    // activated is emitted only for a choice made by the user, not when the binding sets the
    // index.
    connect(DBComboBox2, &QComboBox::activated, this, [this] { guarded([this] { DBComboBox2Change(); }); });
    Q_Criterio->open();
}

void TF_FiltroGlobal2::buildControls()
{
    Panel_ToolBar = new ToolBarStrip(this, QStringLiteral("ToolBar1"), QSize(67, 25));
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));

    // Header: the title, the column captions over the row's controls, the navigator.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    auto *title = new QLabel(QStringLiteral("Critério de Seleção"), Panel2);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(6, 2, 200, 18);
    const struct {
        const char *name;
        const char *text;
        int left;
    } captions[] = {{"Label2", "Campo", 58}, {"Label3", "Operador", 232}, {"Label4", "Valor", 356}};
    for (const auto &c : captions) {
        auto *label = new QLabel(QString::fromUtf8(c.text), Panel2);
        label->setObjectName(QString::fromLatin1(c.name));
        label->setGeometry(c.left, 21, 120, 17);
    }
    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(530, 4, 66, 26);
    nbInsert = new ui::SpeedButton(QStringLiteral("nbInsert"), QStringLiteral("+"), QStringLiteral("Inserir critério"), DBNavigator1);
    nbInsert->setGeometry(0, 0, 32, 26);
    nbDelete = new ui::SpeedButton(QStringLiteral("nbDelete"), QStringLiteral("−"), QStringLiteral("Excluir critério"), DBNavigator1);
    nbDelete->setGeometry(33, 0, 32, 26);
    for (ui::SpeedButton *b : {nbInsert, nbDelete})
        b->setAutoRaise(false);

    // The repeating row: connector, column, operator, first and second value.
    DBCtrlGrid1 = new ui::ControlGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setRowHeight(29);
    DBCtrlGrid1->setDataset(Q_Criterio);
    QWidget *row = DBCtrlGrid1->panel();
    DBComboBox3 = new QComboBox(row);
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox3->setGeometry(4, 3, 50, 23);
    DBComboBox1 = new QComboBox(row);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setGeometry(58, 3, 170, 23);
    DBComboBox2 = new QComboBox(row);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->addItems({QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),
                           QStringLiteral("ENTRE"), QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
                           QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"),
                           QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")});
    DBComboBox2->setGeometry(232, 3, 120, 23);
    DBEdit1 = new QLineEdit(row);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(356, 3, 110, 23);
    DBEdit1->setCursor(Qt::IBeamCursor);
    DBEdit2 = new QLineEdit(row);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setGeometry(470, 3, 110, 23);
    DBEdit2->setCursor(Qt::ForbiddenCursor);
    for (QLineEdit *value : {DBEdit1, DBEdit2})
        value->setMaxLength(int(kValueSize));
    setTabOrder(DBComboBox3, DBComboBox1);
    setTabOrder(DBComboBox1, DBComboBox2);
    setTabOrder(DBComboBox2, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel2);
    layout->addWidget(DBCtrlGrid1, 1);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->field(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    Q_Criterio->field(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    // CAMPO gets CampoDefault, the list's first field, only when the column combo shows nothing.
    if (DBComboBox1->currentText().isEmpty())
        Q_Criterio->field(QStringLiteral("CAMPO")).setAsString(CampoDefault);
    AjustaValores();
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString op = trimmedText(*Q_Criterio, "OPERADOR");
    // A row in browse mode is put in edit so that the clears below can be written.
    if (Q_Criterio->state() == db::DatasetState::Browse)
        Q_Criterio->edit();
    // NULO clears both values, since it is also not ENTRE; ENTRE keeps both, and every other
    // operator clears only VALOR2.
    if (op == QLatin1String("NULO"))
        Q_Criterio->field(QStringLiteral("VALOR1")).clear();
    if (op != QLatin1String("ENTRE"))
        Q_Criterio->field(QStringLiteral("VALOR2")).clear();
    AjustaValores();
}

void TF_FiltroGlobal2::AjustaValores()
{
    // Without an open query or a current row the operator is empty, which counts as neither NULO
    // nor ENTRE: the first value is editable and the second read-only.
    const bool hasRow = Q_Criterio->isActive() && Q_Criterio->recNo() >= 0;
    const QString op = hasRow ? trimmedText(*Q_Criterio, "OPERADOR") : QString();
    const bool firstUsed = op != QLatin1String("NULO");
    const bool secondUsed = op == QLatin1String("ENTRE");
    DBEdit1->setReadOnly(!firstUsed);
    DBEdit1->setCursor(firstUsed ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    DBEdit2->setReadOnly(!secondUsed);
    DBEdit2->setCursor(secondUsed ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::FormShow()
{
    AjustaValores();
}

void TF_FiltroGlobal2::B_OKClick()
{
    accept();
}

void TF_FiltroGlobal2::B_CancelaClick()
{
    reject();
}

void TF_FiltroGlobal2::Filtro(db::Query &query)
{
    DBComboBox1->clear();
    for (const db::FieldDef &f : query.fieldDefs())
        DBComboBox1->addItem(f.name);
    // The kept criteria came in before their fields were listed: the combo shows the
    // field each criterion filters on only now.
    campoBinding_->reset();
    // A query without fields leaves CampoDefault empty.
    CampoDefault = query.fieldCount() > 0 ? query.fieldDefs().front().name : QString();
    ParametersValues = query.params();
    // The list's parameters are saved for every statement run here and cleared by the guard on
    // every return.
    const auto clearParameters = qScopeGuard([this] { ParametersValues.clear(); });
    QStringList working = query.sql().lines();
    QStringList orderBy;

    Q_Criterio->first();
    // Set false first, so Cancel and every failure below leave it false.
    OK = false;
    if (ShowModal() != QDialog::Accepted)
        return;

    Q_Criterio->first();  // posts a criterion still being edited
    const int orderByAt = clauses::lastMarkerLine(working, clauses::kOrderByMarker);
    if (orderByAt > 0) {
        orderBy = working.mid(orderByAt);
        working.erase(working.begin() + orderByAt, working.end());
    }
    const int whereAt = clauses::lastMarkerLine(working, clauses::kWhereMarker);
    if (whereAt > 0)
        working.erase(working.begin() + whereAt, working.end());

    QStringList criteria;
    try {
        // Failures are caught by type before the list's statement is assigned, so the list keeps
        // its statement.
        criteria = criteriaLines(query);
    } catch (const InvalidDate &) {
        ui::MessageDlg(kDataInvalida, ui::MessageType::Error, ui::mbOK, parentWidget());
        return;
    } catch (const InvalidCriterion &) {
        ui::MessageDlg(kErroCriterio, ui::MessageType::Error, ui::mbOK, parentWidget());
        return;
    }
    working += criteria;
    // The test runs on QryTeste, so a refused statement never reaches the list.
    if (!TestaCriterio(working, !criteria.isEmpty())) {
        ui::MessageDlg(kErroCriterio, ui::MessageType::Error, ui::mbOK, parentWidget());
        return;
    }
    // Kept so the list can go back to its statement if the open below fails.
    const QStringList previous = query.sql().lines();
    query.sql() = working + orderBy;
    giveParameters(query);
    try {
        query.open();
    } catch (const std::exception &) {
        // The database refused at run time what it accepted in the test: the list goes
        // back to its statement and rows, and the criterion is reported like any other.
        query.sql() = previous;
        giveParameters(query);
        query.open();
        ui::MessageDlg(kErroCriterio, ui::MessageType::Error, ui::mbOK, parentWidget());
        return;
    }
    OK = true;
}

QStringList TF_FiltroGlobal2::criteriaLines(db::Query &list)
{
    QStringList lines;
    Q_Criterio->first();
    while (!Q_Criterio->eof()) {
        if (lines.isEmpty())
            lines << clauses::kWhereMarker << QStringLiteral("WHERE ");
        // The size is 2 only for the first criterion, which takes no connector.
        lines << criterionLine(list, lines.size() == 2);
        Q_Criterio->next();
    }
    return lines;
}

QString TF_FiltroGlobal2::criterionLine(db::Query &list, bool first)
{
    const QString connector = trimmedText(*Q_Criterio, "CONECTOR");
    const QString column = trimmedText(*Q_Criterio, "CAMPO");
    const QString op = trimmedText(*Q_Criterio, "OPERADOR");
    const int field = list.fieldIndex(column);
    // The column must be one of the list's fields, since its type picks the literal.
    if (field < 0)
        throw InvalidCriterion{};
    const db::FieldType type = list.fieldDefs().at(size_t(field)).type;
    const QString value1 = criterionValue(*Q_Criterio, "VALOR1");

    QString value;
    if (op == QLatin1String("DENTRO")) {
        value = inList(value1);
    } else if (op == QLatin1String("INICIADO")) {
        // The wildcard is added before valueFor, so on a string column it ends up inside the
        // quoted literal.
        value = valueFor(value1 + u'%', type);
    } else if (op == QLatin1String("FINALIZADO")) {
        value = valueFor(u'%' + value1, type);
    } else if (op == QLatin1String("CONTENDO")) {
        value = valueFor(u'%' + value1 + u'%', type);
    } else if (op == QLatin1String("ENTRE")) {
        // VALOR2 is read only for ENTRE, and both values are converted with the column's type.
        value = valueFor(value1, type) + QStringLiteral(" AND ") + valueFor(criterionValue(*Q_Criterio, "VALOR2"), type);
    } else if (op != QLatin1String("NULO")) {
        value = valueFor(value1, type);
    }
    QString sqlConnector;
    // A connector other than E or OU gives an empty one.
    if (!first)
        sqlConnector = connector == QLatin1String("E") ? QStringLiteral("AND")
                       : connector == QLatin1String("OU") ? QStringLiteral("OR")
                                                          : QString();
    return sqlConnector + QStringLiteral("  ") + clauses::quotedName(column) + u' ' + sqlOperator(op) + u' ' + value;
}

bool TF_FiltroGlobal2::TestaCriterio(const QStringList &lines, bool hasCriteria)
{
    QryTeste->close();
    // The false condition makes the test return no rows while the database still parses the
    // statement; with criteria it joins them with AND, and without them it is the WHERE clause.
    QryTeste->sql() = lines + QStringList{hasCriteria ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")};
    giveParameters(*QryTeste);
    try {
        QryTeste->open();
    } catch (const std::exception &) {
        // A statement the database refuses is what the test is for.
    }
    // Success is judged only by whether the query ended up active.
    const bool opened = QryTeste->isActive();
    QryTeste->close();
    return opened;
}

void TF_FiltroGlobal2::giveParameters(db::Query &query) const
{
    std::vector<db::Param> &params = query.params();
    // Values are copied by position, up to the shorter of the two lists.
    for (size_t i = 0; i < params.size() && i < ParametersValues.size(); ++i)
        params[i] = ParametersValues[i];
}

}  // namespace korva
