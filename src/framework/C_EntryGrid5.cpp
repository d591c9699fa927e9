/*
 * Builds the base list window: a cached-updates record query with its data source, a criteria
 * query that keeps the filter between dialog openings, a tool bar, and a popup menu whose items
 * click the matching buttons. Showing the window reopens the criteria query, reads the user's
 * permissions and opens MainTable. The base open, post and delete handlers then re-run
 * Ativa_Desativa_Botoes, so the buttons follow the rows. Sorting rewrites the grid dataset's SQL
 * from its last order-by marker. The filter copies the kept criteria into the dialog and copies
 * them back only when the dialog reports OK.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Listagem5.h"
#include "framework/criteria_query.h"
#include "framework/sql_clauses.h"
#include "framework/tool_bar_strip.h"
#include "framework/user_permissions.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/dataset_table_model.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace korva {

const ui::TranslationTable &TF_EntryGrid5::translations()
{
    // Built on the first call and shared by every window as a function-local static; each row
    // names a button, its menu item or none, and the Portuguese, Spanish and English captions.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        const struct {
            const char *button;
            const char *item;
            const char *pt;
            const char *es;
            const char *en;
        } texts[] = {
            {"B_Novo", "Novo1", "&Novo", "&Nuevo", "&New"},
            {"B_Altera", "Altera1", "&Altera", "&Edita", "&Edit"},
            {"B_Exclui", "Exclui1", "&Exclui", "&Borra", "&Delete"},
            {"B_Localiza", nullptr, "&Localiza", "En&contra", "&Find"},
            {"B_Filtro", "Filtro1", "&Filtro", "&Filtro", "&Filter"},
            {"B_Print", "Imprime1", "&Imprime", "&Imprime", "&Print"},
            {"B_Sair", "Sair1", "&Sair", "&Salir", "E&xit"},
        };
        for (const auto &e : texts) {
            t.add(QString::fromUtf8(e.button), "text", QString::fromUtf8(e.pt), QString::fromUtf8(e.es),
                  QString::fromUtf8(e.en));
            // B_Localiza has no menu item, so its row carries nullptr and only the button gets the
            // caption.
            if (e.item)
                t.add(QString::fromUtf8(e.item), "text", QString::fromUtf8(e.pt), QString::fromUtf8(e.es),
                      QString::fromUtf8(e.en));
        }
        // IDS_0 is the prefix of the printed listing's title in B_PrintClick; the Portuguese text
        // ends in a space so that it joins the window title.
        t.addString(QStringLiteral("IDS_0"), QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report"));
        return t;
    }();
    return table;
}

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("EntryGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(720, 460);

    // Datasets
    MainTable = new db::Query(QStringLiteral("Data_Base"), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // Changes stay cached in MainTable until they are applied; UPD_MainTable holds the update
    // statements a derived window writes.
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(&UPD_MainTable);
    DS_MainTable = new ui::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    Q_Criterio_Filtro2 = new db::Query(QStringLiteral("Data_base"), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    // Prepared the same way as the filter dialog's Q_Criterio, so CopiaCriterios can move criteria
    // rows between the two by position.
    prepareCriteriaQuery(*Q_Criterio_Filtro2, Upd_Criterio);

    // Controls
    buildToolBar();
    buildMenu();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Template_Panel1);
    // The table addresses buttons and items by the object names given in buildToolBar and
    // buildMenu.
    registerTranslations(translations());

    // Dataset events
    MainTable->afterOpen = [this](db::Query &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](db::Query &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](db::Query &) { MainTableAfterDelete(); };
    MainTable->afterInsert = [this](db::Query &) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](db::Query &) { MainTableBeforePost(); };

    // Buttons and menu items
    onClicked(B_Novo, &TF_EntryGrid5::B_NovoClick);
    onClicked(B_Altera, &TF_EntryGrid5::B_AlteraClick);
    onClicked(B_Exclui, &TF_EntryGrid5::B_ExcluiClick);
    onClicked(B_Localiza, &TF_EntryGrid5::B_LocalizaClick);
    onClicked(B_Filtro, &TF_EntryGrid5::B_FiltroClick);
    onClicked(B_Print, &TF_EntryGrid5::B_PrintClick);
    onClicked(B_Sair, &TF_EntryGrid5::B_SairClick);
    const std::pair<QAction *, ui::SpeedButton *> itemButtons[] = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui}, {Filtro1, B_Filtro}, {Imprime1, B_Print}, {Sair1, B_Sair},
    };
    // Each item clicks its button, so a shortcut runs the button's handler, a derived override
    // covers the item too, and a disabled button makes the click do nothing.
    for (const auto &[item, button] : itemButtons)
        connect(item, &QAction::triggered, button, &QAbstractButton::click);
}

void TF_EntryGrid5::buildToolBar()
{
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    Panel_ToolBar = new ToolBarStrip(Template_Panel1);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    auto *panelLayout = new QVBoxLayout(Template_Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Panel_ToolBar);

    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = Panel_ToolBar->addButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                                        QStringLiteral("Altera o registro corrente"));
    B_Exclui = Panel_ToolBar->addButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                                        QStringLiteral("Exclui o registro corrente"));
    Panel_ToolBar->addSeparator();
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                          QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = Panel_ToolBar->addButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                                    QStringLiteral("Localiza um registro"));
    // Created but hidden; the base gives it no handler and no menu item.
    B_Pesquisa_Principal->hide();
    B_Filtro = Panel_ToolBar->addButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = Panel_ToolBar->addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                       QStringLiteral("Imprime relatório de conferência"));
    Panel_ToolBar->addSeparator();
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
}

void TF_EntryGrid5::buildMenu()
{
    PopupMenu1 = new ui::PopupMenu(QStringLiteral("PopupMenu1"), this);
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    // Two sequences, so that Alt with either the main Return key or the keypad Enter triggers
    // editing.
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                  {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu1->addSeparator();
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
    PopupMenu1->attachToWindow(this);
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // Runs in the destructor body, while MainTable, a child object, still exists; Qt deletes
    // children only afterwards.
    MainTable->close();
}

void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2->close();
    // Each show starts from a fresh open of the criteria query; FormClose closes it again.
    Q_Criterio_Filtro2->open();
    processMessages();
    // Permissions are read on every show and before MainTable opens, so the button update in
    // MainTableAfterOpen already sees them.
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(bool &)
{
    Q_Criterio_Filtro2->close();
}

bool TF_EntryGrid5::FormKeyPress(QKeyEvent *event)
{
    // Keys other than Return and Enter return false and go on as usual; for these two,
    // moveOnEnter's result decides whether the key is consumed.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return moveOnEnter(false);
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Buttons a derived window hides keep whatever state they had.
    B_Novo->setEnabled(!NO_Insert);
    // A closed or empty query leaves B_Altera, B_Exclui and B_Print disabled whatever the
    // permissions.
    const bool hasRecord = MainTable->isActive() && !MainTable->isEmpty();
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRecord);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRecord && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRecord);
    // The menu items copy their buttons afterwards, so the item of a hidden button mirrors
    // whatever state that button kept.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DatasetGrid *grid, int column)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every return: the early one for a missing grid or dataset,
    // and an exception thrown by open.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    db::Query *query = grid ? grid->dataset() : nullptr;
    if (!query)
        return;
    const QString fieldName = grid->datasetModel()->fieldName(column);
    QStringList lines = query->sql().lines();
    const bool hasWhere = clauses::lastMarkerLine(lines, clauses::kWhereMarker) >= 0;
    const int orderBy = clauses::lastMarkerLine(lines, clauses::kOrderByMarker);
    if (orderBy > 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    if (!hasWhere)
        lines.append(clauses::kWhereMarker);
    lines.append(clauses::orderByClause(fieldName));
    query->sql() = lines;
    query->open();
}

void TF_EntryGrid5::CopiaCriterios(db::Query &destination, db::Query &source)
{
    // Closing and reopening empties the destination. Fields are copied by position up to the
    // smaller field count, so both queries need their fields in the same order; an empty source
    // leaves the destination empty.
    destination.close();
    destination.open();
    source.first();
    while (!source.eof()) {
        destination.append();
        for (int i = 0; i < source.fieldCount() && i < destination.fieldCount(); ++i)
            destination.field(i).setValue(source.field(i).value());
        destination.post();
        source.next();
    }
}

void TF_EntryGrid5::B_LocalizaClick()
{
    // In the base, Find only takes the focus away from the focused control.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    TF_FiltroGlobal2 dialog(this);
    // F_FiltroGlobal2 is a QPointer, so it turns null when the stack dialog is destroyed at the
    // end of this method.
    F_FiltroGlobal2 = &dialog;
    CopiaCriterios(*dialog.Q_Criterio, *Q_Criterio_Filtro2);
    dialog.Filtro(*MainTable);
    // OK is set only when the new statement opened, so Cancel or a rejected criterion leaves the
    // kept criteria as they were.
    if (dialog.OK)
        CopiaCriterios(*Q_Criterio_Filtro2, *dialog.Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick()
{
    // Nothing is printed until a derived window sets Grid.
    if (!Grid)
        return;
    TF_Listagem5 report;
    report.CriaRelatorio(Grid);
    report.QRLabel1->setCaption(translated(QStringLiteral("IDS_0")) + windowTitle());
    report.Preview();
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    // A derived override replaces this and keeps the buttons current only if it calls the base.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

}  // namespace korva
