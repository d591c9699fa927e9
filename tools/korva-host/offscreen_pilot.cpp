/*
 * Polls the top-level widgets every 100 ms from a timer started in the constructor and remembers
 * when each visible window was first seen. Windows shown for at least closeAfterMs are closed
 * after their title, name and any message-box text are printed, and a grab is saved when a folder
 * is set. The timer is served by any running event loop, including a modal dialog's own.
 */
#include "offscreen_pilot.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <cstdio>

namespace korva::host {

OffscreenPilot::OffscreenPilot(int closeAfterMs, QString screenshotFolder, QObject *parent)
    : QObject(parent), closeAfterMs_(closeAfterMs), screenshotFolder_(std::move(screenshotFolder))
{
    clock_.start();
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &OffscreenPilot::look);
    timer_.start();
}

void OffscreenPilot::look()
{
    const qint64 now = clock_.elapsed();
    QHash<QWidget *, qint64> showing;  // windows gone since the last look are forgotten
    QList<QWidget *> due;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Menus are skipped, so an open popup is never closed as a window.
        if (!w->isVisible() || qobject_cast<QMenu *>(w))
            continue;
        // A window not seen before takes now as its first time, so it is due only a full
        // closeAfterMs later. With 3000 ms, a window first seen at 1200 closes at the first look
        // at or after 4200.
        const qint64 first = seen_.value(w, now);
        showing.insert(w, first);
        if (now - first >= closeAfterMs_)
            due << w;
    }
    // Replacing the map forgets windows no longer visible, so one hidden and shown again starts
    // its count anew.
    seen_ = showing;
    for (QWidget *w : due) {
        const qint64 first = seen_.value(w);
        QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // Colons become underscores so the name also serves as the picture's file name.
        name.replace(u':', u'_');
        std::printf("korva-host: janela \"%s\" (%s) fechada após %lld ms sem tela\n", qPrintable(w->windowTitle()),
                    qPrintable(name), static_cast<long long>(now - first));
        if (auto *box = qobject_cast<QMessageBox *>(w))
            std::printf("korva-host:   mensagem: %s\n", qPrintable(box->text()));
        if (!screenshotFolder_.isEmpty()) {
            QDir().mkpath(screenshotFolder_);
            const QString file = QDir(screenshotFolder_).filePath(name + QStringLiteral(".png"));
            if (w->grab().save(file))
                std::printf("korva-host:   imagem: %s\n", qPrintable(file));
        }
        std::fflush(stdout);
        seen_.remove(w);
        w->close();
    }
}

}  // namespace korva::host
