#pragma once
// Runs the windows when nobody can: on a machine without a display every window (the
// library's and its message boxes, modal or not) is photographed and closed a while after
// it appears, and what happened is printed, so the host never waits for a user.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace korva::host {

class OffscreenPilot : public QObject {
    Q_OBJECT
public:
    /// Closes windows `closeAfterMs` after they appear; saves a picture of each into
    /// `screenshotFolder` when one is given.
    OffscreenPilot(int closeAfterMs, QString screenshotFolder, QObject *parent = nullptr);

private:
    void look();

    int closeAfterMs_;
    QString screenshotFolder_;
    QTimer timer_;
    QHash<QWidget *, qint64> seen_;  // window -> when it was first seen
    QElapsedTimer clock_;
};

}  // namespace korva::host
