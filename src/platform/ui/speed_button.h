#pragma once
// The flat tool bar button of the system's windows: text only, raised while the mouse is
// over it. A class of its own so that windows can tell their tool bar buttons from the
// tool buttons Qt builds inside other controls.

#include <QToolButton>

namespace korva::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);
    SpeedButton(const QString &objectName, const QString &text, const QString &hint, QWidget *parent);
};

}  // namespace korva::ui
