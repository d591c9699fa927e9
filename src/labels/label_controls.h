#pragma once
// The controls a label job shows its progress on, as the job sees them. The window side
// implements them over its widgets; the label thread calls them only on the
// user-interface thread, while it waits. A job record may leave any of them out (null):
// the step that needs it then does nothing.

#include <QString>

namespace korva::labels {

/// A progress gauge (the job's BarraProgressao).
class ProgressGauge {
public:
    virtual ~ProgressGauge() = default;
    virtual void setMaxValue(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    virtual int progress() const = 0;
};

/// A status bar (the job's BarraStatus).
class StatusBar {
public:
    virtual ~StatusBar() = default;
    /// Removes its panels and shows one simple text from now on.
    virtual void clearPanelsToSimpleText() = 0;
    virtual void setSimpleText(const QString &text) = 0;
};

/// The weighing confirmation panel (the job's pnlConfirmaPesagem), flashed after each
/// printed label.
class ConfirmationPanel {
public:
    virtual ~ConfirmationPanel() = default;
    /// Shows it and paints it at once (the label thread keeps it up for the flash).
    virtual void showAndRepaint() = 0;
    virtual void hidePanel() = 0;
};

}  // namespace korva::labels
