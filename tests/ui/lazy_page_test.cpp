// A tab page built the first time it is shown: once, visible with its page, and built
// again after a factory that failed.
#include "platform/core/failure_handler.h"
#include "platform/ui/lazy_page.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace korva;

namespace {

// A shown tab widget whose second page is lazy; its factory counts successful builds and throws a
// Failure while fail is set, so the tests can drive both outcomes from one fixture.
struct Tabs {
    QTabWidget tabs;
    int builds = 0;
    bool fail = false;
    QWidget *first = new QWidget;
    // The label is created with the page as parent, so it only becomes visible when the page
    // itself is shown.
    ui::LazyPage *lazy = new ui::LazyPage([this](QWidget *page) -> QWidget * {
        if (fail)
            throw Failure(QStringLiteral("Lista indisponível"));
        ++builds;
        return new QLabel(QStringLiteral("Conteúdo"), page);
    });

    Tabs()
    {
        tabs.addTab(first, QStringLiteral("Primeira"));
        tabs.addTab(lazy, QStringLiteral("Preguiçosa"));
        // Showing the tab widget makes later tab switches send real show events to the lazy page.
        tabs.show();
    }
};

}  // namespace

TEST(LazyPage, IsBuiltOnceWhenFirstShownAndShowsItsContents)
{
    Tabs t;
    // The first tab is current after construction, so the lazy page has not been shown yet and
    // nothing is built.
    EXPECT_EQ(t.lazy->built(), nullptr);
    t.tabs.setCurrentWidget(t.lazy);
    ASSERT_NE(t.lazy->built(), nullptr);
    EXPECT_TRUE(t.lazy->built()->isVisible());
    EXPECT_EQ(t.lazy->builtAs<QLabel>()->text(), QStringLiteral("Conteúdo"));
    t.tabs.setCurrentWidget(t.first);
    t.tabs.setCurrentWidget(t.lazy);
    // Switching away and back must reuse the widget built the first time; the build count stays at
    // 1.
    EXPECT_EQ(t.lazy->contents(), t.lazy->built());
    EXPECT_EQ(t.builds, 1);
}

TEST(LazyPage, IsBuiltWhenAskedForBeforeItWasShown)
{
    Tabs t;
    // Asking for the contents builds them while the page is still hidden, which is why the label
    // is not visible until its tab is chosen.
    QLabel *contents = t.lazy->contentsAs<QLabel>();
    ASSERT_NE(contents, nullptr);
    EXPECT_FALSE(contents->isVisible());
    t.tabs.setCurrentWidget(t.lazy);
    EXPECT_TRUE(contents->isVisible());
    EXPECT_EQ(t.builds, 1);
}

TEST(LazyPage, AFailedBuildReachesTheHandlerAndIsTriedAgainAtTheNextShow)
{
    QStringList failures;
    // The handler collects failure messages, and the scope guard puts the previous handler back
    // even when an assertion ends the test early.
    const FailureHandler previous = setFailureHandler([&](std::exception_ptr e) { failures << failureMessage(e); });
    const auto restore = qScopeGuard([&] { setFailureHandler(previous); });
    Tabs t;
    t.fail = true;
    t.tabs.setCurrentWidget(t.lazy);
    // The factory throws before it increments builds, so a failed build leaves nothing built and
    // the count at 0.
    EXPECT_EQ(t.lazy->built(), nullptr);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Lista indisponível")});
    t.fail = false;
    // Leaving the tab and coming back produces the second show that retries the build.
    t.tabs.setCurrentWidget(t.first);
    t.tabs.setCurrentWidget(t.lazy);
    EXPECT_NE(t.lazy->built(), nullptr);
    EXPECT_EQ(t.builds, 1);
}
