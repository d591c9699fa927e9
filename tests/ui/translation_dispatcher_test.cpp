/*
 * Translation tables map an object name and a property to Portuguese, Spanish and English texts,
 * and also keep plain strings by id. A dispatcher applies a table to each registered window in the
 * active language and applies it again to every window still open whenever the language changes.
 * Language numbers outside 1 to 3 are kept as the active language but show the Portuguese text. A
 * table can merge another one whose entries replace or add to its own.
 */
#include "platform/ui/translation_dispatcher.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace korva::ui;

namespace {

// An empty object name targets the window itself. The string entry under IDS_0 keeps its trailing
// space in Portuguese, which the unknown-language test relies on.
TranslationTable listTable()
{
    TranslationTable t;
    t.add(QString(), "windowTitle", QStringLiteral("Linha de Produção"), QStringLiteral("Línea de Producción"),
          QStringLiteral("Production Line"));
    t.add(QStringLiteral("B_Novo"), "text", QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New"));
    t.add(QStringLiteral("B_Novo"), "toolTip", QStringLiteral("Cria um novo registro"),
          QStringLiteral("Crea un nuevo registro"), QStringLiteral("Creates a new record"));
    t.addString(QStringLiteral("IDS_0"), QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report"));
    return t;
}

// The button's object name is what the table's B_Novo entries are matched against.
std::unique_ptr<QWidget> window()
{
    auto w = std::make_unique<QWidget>();
    auto *b = new QPushButton(w.get());
    b->setObjectName(QStringLiteral("B_Novo"));
    return w;
}

}  // namespace

TEST(TranslationDispatcherTest, SwitchingTheLanguageRetranslatesOpenWindows)
{
    const TranslationTable table = listTable();
    TranslationDispatcher dispatcher;
    auto first = window();
    auto second = window();
    dispatcher.registerWindow(first.get(), &table);
    dispatcher.registerWindow(second.get(), &table);
    // Registering a window applies the table at once; Portuguese is in effect before any language
    // is set.
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Linha de Produção"));

    dispatcher.setActiveLanguage(3);
    for (QWidget *w : {first.get(), second.get()}) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Production Line"));
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("B_Novo"))->text(), QStringLiteral("&New"));
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("B_Novo"))->toolTip(), QStringLiteral("Creates a new record"));
    }
    EXPECT_EQ(dispatcher.string(first.get(), QStringLiteral("IDS_0")), QStringLiteral("Report"));

    // Destroying a registered window must not break the next language switch, which then updates
    // only the window that is left.
    second.reset();  // a closed window simply drops out
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Línea de Producción"));
}

TEST(TranslationDispatcherTest, UnknownLanguageShowsPortugueseAndIsKept)
{
    const TranslationTable table = listTable();
    TranslationDispatcher dispatcher;
    auto w = window();
    dispatcher.registerWindow(w.get(), &table);
    // Language 7 is stored as given, yet every text falls back to Portuguese, and a string id
    // missing from the table is returned as the id itself.
    dispatcher.setActiveLanguage(7);
    EXPECT_EQ(dispatcher.activeLanguage(), 7);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Linha de Produção"));
    EXPECT_EQ(dispatcher.string(w.get(), QStringLiteral("IDS_0")), QStringLiteral("Listagem "));
    EXPECT_EQ(dispatcher.string(w.get(), QStringLiteral("IDS_9")), QStringLiteral("IDS_9"));
}

TEST(TranslationTableTest, DerivedTableOverridesAndExtendsItsBase)
{
    TranslationTable derived = listTable();
    TranslationTable own;
    own.add(QString(), "windowTitle", QStringLiteral("Processos"), QStringLiteral("Procesos"), QStringLiteral("Processes"));
    QString header;
    own.addCustom(QStringLiteral("grid.DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("Descripción"),
                  QStringLiteral("Description"), [&](QWidget *, const QString &t) { header = t; });
    // The merged title replaces the base one while the base's button entries remain; the custom
    // entry's callback receives the text in the requested language instead of a property being
    // set.
    derived.merge(own);
    auto w = window();
    derived.apply(w.get(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Processes"));
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("B_Novo"))->text(), QStringLiteral("&New"));
    EXPECT_EQ(header, QStringLiteral("Description"));
}
