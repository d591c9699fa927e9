#pragma once
// A page of a tab control whose contents are built the first time the page is shown (or
// asked for): a window with many pages shows and lays out only the pages the user opens.
// The factory builds the contents as a child of the page; the page lays them out to fill
// itself.
//
//   TabIndicadores = new ui::LazyPage([this](QWidget *page) { return criaIndicadores(page); }, PageControl1);
//   PageControl1->addTab(TabIndicadores, caption);
//   ...
//   if (auto *indicators = TabIndicadores->builtAs<IndicatorsPage>())  // nullptr until shown
//       indicators->abre(id);

#include <QWidget>
#include <functional>

namespace korva::ui {

class LazyPage : public QWidget {
public:
    using Factory = std::function<QWidget *(QWidget *page)>;

    explicit LazyPage(Factory factory, QWidget *parent = nullptr);

    /// The contents, built now when they are not yet (a factory that fails builds again
    /// next time).
    QWidget *contents();
    /// The contents when already built, else nullptr.
    QWidget *built() const { return contents_; }

    template <class T>
    T *contentsAs() { return static_cast<T *>(contents()); }
    template <class T>
    T *builtAs() const { return static_cast<T *>(contents_); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Factory factory_;
    QWidget *contents_ = nullptr;
    bool building_ = false;
};

}  // namespace korva::ui
