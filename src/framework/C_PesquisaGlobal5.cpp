/*
 * Implements the lookup dialog around one db::Query. Open wraps the caller's SQL as a subquery
 * followed by a WHERE marker and an ORDER BY marker, opens it and shows the dialog modally. A word
 * search replaces the lines from the WHERE marker up to the ORDER BY marker. A title click
 * replaces everything from the ORDER BY marker on. After each open, hideRowIdColumns hides ROWID
 * columns and resizes the others. Enter is routed by focus: in the search text it searches,
 * elsewhere it accepts.
 */
#include "framework/C_PesquisaGlobal5.h"

#include "framework/sql_clauses.h"
#include "framework/tool_bar_strip.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/dataset_table_model.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

namespace korva {

namespace {

// A QPointer reads null once the dialog is deleted, so shared() then builds a fresh one instead of
// returning a dangling reference.
QPointer<TF_PesquisaGlobal5> &sharedInstance()
{
    static QPointer<TF_PesquisaGlobal5> instance;
    return instance;
}

// Only the letters a to z change case: accented letters stay as typed.
QString asciiUpper(QString text)
{
    // Adding or subtracting 32 maps 'a'..'z' onto 'A'..'Z' and back; e.g. "ação" becomes "AçãO",
    // because ç and ã are outside the range.
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return text;
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    resize(540, 438);

    Query = new db::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(QStringLiteral("Query"));
    buildControls();

    onClicked(B_OK, &TF_PesquisaGlobal5::B_OKClick);
    onClicked(B_Cancela, &TF_PesquisaGlobal5::B_CancelaClick);
    onClicked(B_Localiza, &TF_PesquisaGlobal5::B_LocalizaClick);
    connect(Pesquisar1, &QAction::triggered, B_Localiza, &QAbstractButton::click);
    connect(OK1, &QAction::triggered, B_OK, &QAbstractButton::click);
    connect(Cancela1, &QAction::triggered, B_Cancela, &QAbstractButton::click);
    connect(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Word_SearchEnter);
    // textChanged has not fired yet at construction, which is why buildControls starts Localizar
    // disabled; from then on it follows whether the search text is empty.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(DBGrid1, &ui::DatasetGrid::titleClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, B_OK, &QAbstractButton::click);
    // Runs after every open, whether from Open, a search or a sort, so the column visibility and
    // widths are redone each time the SQL changes.
    Query->afterOpen = [this](db::Query &) { hideRowIdColumns(); };
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::buildControls()
{
    Panel_ToolBar = new ToolBarStrip(this, QStringLiteral("ToolBar2"));
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar2 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    Panel_ToolBar->addSeparator();
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                          QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = Panel_ToolBar->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();

    // The search panel, placed as the dialog's form lays it out.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 54 pixels fits the three radio buttons stacked at y 2, 19 and 36, each 17 high, so the last
    // ends at 53.
    Panel1->setFixedHeight(54);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(2, 8, 145, 24);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(152, 8, 95, 24);
    ComboBox2->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(252, 7, 181, 26);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setGeometry(438, 2, 100, 17);
    // The three radio buttons share Panel1 as their parent, so checking one unchecks the others;
    // Maiúsculas is the starting case mode.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMinuscula->setGeometry(438, 19, 100, 17);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioIdentico->setGeometry(438, 36, 100, 17);
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(Word_Search)})
        w->setFont(font());

    DBGrid1 = new ui::DatasetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataset(Query);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, DBGrid1);

    PopupMenu1 = new ui::PopupMenu(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    // Enter and Escape are handled as keys (Enter means OK only outside the search text).
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK\tEnter"));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachToWindow(this);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    PopupMenu2 = new ui::PopupMenu(QStringLiteral("PopupMenu2"), this);
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar\tEnter"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

TF_PesquisaGlobal5 &TF_PesquisaGlobal5::shared()
{
    if (!sharedInstance())
        sharedInstance() = new TF_PesquisaGlobal5();
    return *sharedInstance();
}

void TF_PesquisaGlobal5::releaseShared()
{
    // Deleting through the QPointer also nulls it, so a later shared() creates a new dialog; with
    // no instance this deletes nothing.
    delete sharedInstance().data();
}

db::Value TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const QString &OrderField)
{
    Query->close();
    // The caller's SQL becomes a subquery, so later WHERE and ORDER BY lines apply to its output
    // columns; e.g. "SELECT CODE, NAME FROM T" becomes the lines "SELECT * FROM (", that
    // statement, ")", the WHERE marker, then the ORDER BY marker.
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), clauses::kWhereMarker,
                      clauses::kOrderByMarker};
    if (!OrderField.trimmed().isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + clauses::quotedName(OrderField.trimmed()));
    Query->sql() = lines;
    // Opening before the controls are set up lets fieldDefs fill ComboBox1, and a query the
    // database refuses throws here, before the dialog shows.
    Query->open();
    // The guard closes the query on every exit; the return value is copied out of the current row
    // before the guard runs.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });

    style_ = Style;
    const bool wordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        ComboBox1->clear();
        for (const db::FieldDef &f : Query->fieldDefs())
            ComboBox1->addItem(f.name);
        // The default column is chosen by position among all fields, ROWID included, before the
        // ROWID item is removed; a DefaultField of 0 gives index -1 and no selection.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // Only one ROWID item is removed: the loop scans from the end and stops at the first
        // match.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    // Null is returned when the user cancels, when the query is no longer active, or when there is
    // no current row.
    if (ShowModal() != QDialog::Accepted || !Query->isActive() || Query->recNo() < 0)
        return {};
    // A ResultField outside 1..fieldCount, e.g. 0, also yields Null instead of reaching field().
    if (ResultField < 1 || ResultField > Query->fieldCount())
        return {};
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal5::hideRowIdColumns()
{
    for (int c = 0; c < DBGrid1->datasetModel()->columnCount(); ++c) {
        DBGrid1->setColumnVisible(c, DBGrid1->datasetModel()->fieldName(c).toUpper() != QLatin1String("ROWID"));
        // As wide as the rows on screen need, within reason.
        DBGrid1->resizeColumnToContents(c);
        // Contents widths are kept between 60 and 320; e.g. a measured 500 becomes 320 and 20
        // becomes 60.
        DBGrid1->setColumnWidth(c, std::clamp(DBGrid1->columnWidth(c), 60, 320));
    }
}

void TF_PesquisaGlobal5::FormShow()
{
    // Focus goes to where the user acts first: the search text, with its old text selected for
    // overtyping, or else the grid.
    if (style_ == pgWordSearch) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

QString TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor)
{
    // The trimmed value passes through clauses::literalBody and always ends up between single
    // quotes. Iniciado gives LIKE 'v%', Finalizado LIKE '%v', and Contendo LIKE '%v%'; each result
    // ends with a space.
    const QString v = clauses::literalBody(valor.trimmed());
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    static const QStringList comparisons{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                         QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    // The comparison operator is copied into the SQL only after it matches one entry of this fixed
    // list; any other text throws.
    if (!comparisons.contains(operador))
        throw Failure(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString TF_PesquisaGlobal5::searchedColumn() const
{
    // The column is wrapped in Upper or Lower to match the case conversion searchedValue applies,
    // so both sides compare in the same case; Idêntico compares them as stored.
    const QString column = clauses::quotedName(ComboBox1->currentText());
    if (RadioMaiuscula->isChecked())
        return QStringLiteral("Upper(") + column + u')';
    if (RadioMinuscula->isChecked())
        return QStringLiteral("Lower(") + column + u')';
    return column;
}

QString TF_PesquisaGlobal5::searchedValue() const
{
    if (RadioMaiuscula->isChecked())
        return asciiUpper(Word_Search->text());
    if (RadioMinuscula->isChecked())
        return asciiLower(Word_Search->text());
    return Word_Search->text();
}

TF_PesquisaGlobal5::SearchEnd TF_PesquisaGlobal5::search()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QStringList lines = Query->sql().lines();
    // With the lines from Open, the WHERE marker is at 3 and ORDER BY at 4: the erase removes
    // 3..3, then the marker and the WHERE line go in at 3 and 4, and ORDER BY moves to 5. A second
    // search erases 3..4, the old marker and condition together, and reinserts them.
    int where = clauses::lastMarkerLine(lines, clauses::kWhereMarker);
    const int orderBy = clauses::lastMarkerLine(lines, clauses::kOrderByMarker);
    if (where >= 0 && orderBy > where)
        lines.erase(lines.begin() + where, lines.begin() + orderBy);
    // Without a WHERE marker the condition goes just before the ORDER BY marker, or at the end
    // when that is missing too.
    if (where < 0)
        where = orderBy >= 0 ? orderBy : int(lines.size());
    lines.insert(where, clauses::kWhereMarker);
    lines.insert(where + 1, QStringLiteral("WHERE ") + searchedColumn() + u' '
                                + Predicado(ComboBox2->currentText(), searchedValue()));
    Query->sql() = lines;
    Query->open();
    // A single match is accepted at once through B_OK, with that row current, so Open returns it
    // without a further choice.
    if (Query->recordCount() == 1) {
        B_OK->click();
        return SearchEnd::OneRow;
    }
    if (Query->recordCount() > 1) {
        Query->first();
        return SearchEnd::SeveralRows;
    }
    // No match leaves the grid empty; the SQL keeps the failed condition until the next search or
    // a new Open.
    return SearchEnd::NoRow;
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    // The button ignores the outcome, so the focus stays where it was whatever the search found.
    search();
}

void TF_PesquisaGlobal5::Word_SearchEnter()
{
    guarded([this] {
        // Several rows end the search quietly: the focus stays in the search text.
        if (search() != SearchEnd::SeveralRows)
            DBGrid1->setFocus(Qt::OtherFocusReason);
    });
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    guarded([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        const QString fieldName = DBGrid1->datasetModel()->fieldName(column);
        QStringList lines = Query->sql().lines();
        const int orderBy = clauses::lastMarkerLine(lines, clauses::kOrderByMarker);
        // Only the lines from the ORDER BY marker on are dropped; the WHERE marker and condition
        // sit before it and so stay.
        if (orderBy >= 0)
            lines.erase(lines.begin() + orderBy, lines.end());
        lines.append(clauses::orderByClause(fieldName));
        Query->sql() = lines;
        Query->open();
    });
}

bool TF_PesquisaGlobal5::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter in the search text runs the search; anywhere else it accepts the current row. In both
    // cases the key counts as handled.
    if (focusWidget() == Word_Search)
        Word_SearchEnter();
    else
        B_OK->click();
    return true;
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

}  // namespace korva
