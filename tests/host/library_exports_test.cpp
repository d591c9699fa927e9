// The real libkorvaproducao.so, loaded with dlopen and called through its C entry points
// as a host calls them.
#include "hostdb/demo_plant.h"
#include "korva/host.h"
#include "../support/temp_database.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Looks up an exported symbol and casts it to the type of the header's declaration. A missing
// symbol is reported as a failed expectation, and the null pointer is still returned.
template <typename Function>
Function entry(void *library, const char *name)
{
    auto f = reinterpret_cast<Function>(dlsym(library, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
}

}  // namespace

TEST(LibraryExports, TheHostBindsAndCallsTheLibraryThroughItsEntryPoints)
{
    korva::test::TempDatabase file;
    const auto host = korva::hostdb::createDemoPlant(file.path());
    // A row in the host's session table. After a successful DBSync, the test expects that table to
    // be empty.
    host->execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)"));

    // RTLD_LOCAL keeps the library's symbols out of the global scope, so only dlsym on this handle
    // reaches them.
    void *library = dlopen(KORVA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto dbSync = entry<decltype(&DBSync)>(library, "DBSync");
    const auto linhas = entry<decltype(&Ex_F_LinhaProducao)>(library, "Ex_F_LinhaProducao");
    const auto producao = entry<decltype(&Ex_F_ProducaoAutomatizada)>(library, "Ex_F_ProducaoAutomatizada");
    const auto libExit = entry<decltype(&LibExit)>(library, "LibExit");
    const auto lastFailure = entry<decltype(&KorvaLastFailure)>(library, "KorvaLastFailure");
    // Nothing but the entry points is visible.
    EXPECT_EQ(dlsym(library, "_ZN5korva6DBSyncEPK12KorvaSession"), nullptr);

    // The first field carries the structure's own size, which the library checks against what it
    // expects.
    KorvaSession session{sizeof(KorvaSession), KORVA_BACKEND_SQLITE, host->nativeHandle(), nullptr};
    KorvaSession odbc = session;
    odbc.backend = KORVA_BACKEND_ODBC;
    // The ODBC backend is refused with a message naming ODBC. The message is read back through
    // KorvaLastFailure, not from a return value.
    dbSync(0, &odbc, 0);
    EXPECT_THAT(lastFailure(), HasSubstr("ODBC"));
    KorvaSession smaller = session;
    smaller.size = 8;
    // A size of 8 is refused, and the message names that size.
    dbSync(0, &smaller, 0);
    EXPECT_THAT(lastFailure(), HasSubstr("a estrutura tem 8 bytes"));

    dbSync(0, &session, 0);
    // After a successful call the last failure is an empty string.
    EXPECT_STREQ(lastFailure(), "");
    EXPECT_EQ(host->select(QStringLiteral("select count(*) from korva.korva_session")).rows[0][0].toInt64(), 0);

    const auto shown = [](const char *name) -> QWidget * {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        }
        return nullptr;
    };
    // With zero as the second argument, the call returns while the window stays open. The test
    // then finds the window among the top-level widgets by object name and closes it.
    linhas(0, 0, 0);  // shown without waiting
    EXPECT_STREQ(lastFailure(), "");
    QWidget *lines = shown("F_LinhaProducao");
    ASSERT_NE(lines, nullptr);
    lines->close();
    producao(0, 0x100, 0);  // only the low byte counts: shown without waiting
    EXPECT_STREQ(lastFailure(), "");
    QWidget *station = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("F_ProducaoAutomatizada") && w->isVisible())
            station = w;
    }
    ASSERT_NE(station, nullptr) << "the station window is shown without waiting";
    station->close();

    // Windows by class name, for tools and demos.
    const auto classes = entry<decltype(&KorvaWindowClasses)>(library, "KorvaWindowClasses");
    const auto openWindow = entry<decltype(&KorvaOpenWindow)>(library, "KorvaOpenWindow");
    EXPECT_THAT(QString::fromUtf8(classes()).split(u'\n'), ::testing::Contains(QStringLiteral("TF_Corte")));
    EXPECT_STREQ(lastFailure(), "");
    openWindow("TF_Estoque", 1);
    // A class name the library does not carry fails with a message naming that class; a null name
    // fails too.
    EXPECT_STREQ(lastFailure(), "A janela TF_Estoque não está disponível nesta versão da biblioteca.");
    openWindow(nullptr, 1);
    EXPECT_THAT(lastFailure(), HasSubstr("falta o nome da classe"));
    // With 0 the call returns while F_Corte is still open.
    openWindow("TF_Corte", 0);
    EXPECT_STREQ(lastFailure(), "");
    QWidget *cuts = shown("F_Corte");
    ASSERT_NE(cuts, nullptr);
    cuts->close();

    // After LibExit, a further DBSync fails with a message naming LibExit.
    libExit(0, 0, 0);
    EXPECT_STREQ(lastFailure(), "");
    dbSync(0, &session, 0);
    EXPECT_THAT(lastFailure(), HasSubstr("LibExit"));
}
