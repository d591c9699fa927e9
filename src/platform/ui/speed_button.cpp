#include "platform/ui/speed_button.h"

namespace korva::ui {

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);  // a speed button never takes the focus from the field being typed
}

SpeedButton::SpeedButton(const QString &objectName, const QString &text, const QString &hint, QWidget *parent)
    : SpeedButton(parent)
{
    setObjectName(objectName);
    setText(text);
    setToolTip(hint);
}

}  // namespace korva::ui
