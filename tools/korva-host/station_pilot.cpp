/*
 * Watches every event of the application for the first showing of a widget named
 * F_ProducaoAutomatizada. On the next turn of the event loop it selects the configured line in
 * that window's DBLookupComboBox1 and clicks btnInicio. The constructor installs the filter and
 * the destructor removes it, and piloted_ keeps it to one window at a time.
 */
#include "station_pilot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace korva::host {

namespace {

void say(const QString &text)
{
    std::printf("korva-host: %s\n", qPrintable(text));
    std::fflush(stdout);
}

}  // namespace

StationPilot::StationPilot(QString line, QObject *parent) : QObject(parent), line_(std::move(line))
{
    qApp->installEventFilter(this);
}

StationPilot::~StationPilot()
{
    qApp->removeEventFilter(this);
}

bool StationPilot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !piloted_ && watched->isWidgetType()
        && watched->objectName() == QLatin1String("F_ProducaoAutomatizada")) {
        piloted_ = static_cast<QWidget *>(watched);
        QPointer<QWidget> station = piloted_;
        // Deferred so that delivery of the Show event ends before the window is driven. The
        // QPointer skips the call if the window is destroyed in between.
        QTimer::singleShot(0, this, [this, station] {
            if (station)
                pilot(station);
        });
    }
    return QObject::eventFilter(watched, event);
}

void StationPilot::pilot(QWidget *station)
{
    auto *linha = station->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    auto *iniciar = station->findChild<QAbstractButton *>(QStringLiteral("btnInicio"));
    const int indice = linha ? linha->findText(line_) : -1;
    if (indice < 0 || !iniciar) {
        say(QStringLiteral("a linha \"%1\" não está na lista da estação").arg(line_));
        return;
    }
    linha->setCurrentIndex(indice);
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice. It is
    // emitted here so handlers connected to it run as they would for an operator.
    emit linha->activated(indice);
    iniciar->click();
    say(QStringLiteral("estação iniciada na linha \"%1\"").arg(line_));
}

}  // namespace korva::host
