#include "platform/ui/lazy_page.h"

#include "platform/core/failure_handler.h"

#include <QScopeGuard>
#include <QVBoxLayout>

namespace korva::ui {

LazyPage::LazyPage(Factory factory, QWidget *parent) : QWidget(parent), factory_(std::move(factory))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *LazyPage::contents()
{
    if (contents_ || building_)
        return contents_;
    // A factory that shows the page while it builds does not build a second time.
    building_ = true;
    const auto done = qScopeGuard([this] { building_ = false; });
    QWidget *built = factory_(this);
    layout()->addWidget(built);
    built->show();  // shown with the page (a child added to a shown page stays hidden unless told)
    // The page was laid out empty: the layouts around it make room for the contents.
    for (QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->layout()) {
            w->layout()->invalidate();
            w->layout()->activate();
        }
    }
    contents_ = built;
    factory_ = nullptr;
    return contents_;
}

void LazyPage::showEvent(QShowEvent *event)
{
    // A failure (a list that cannot be read) reaches the error dialog; the page stays
    // empty and is built again the next time it is shown.
    guarded([this] { contents(); });
    QWidget::showEvent(event);
}

}  // namespace korva::ui
