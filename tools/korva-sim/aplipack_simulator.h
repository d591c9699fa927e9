#pragma once
// sim::AplipackSimulator: the conveyor controller of an "Aplipack" line. It listens; the
// station connects to it and reads one text per box: the Aplipack text of the box (label
// id, product, pieces, weight in kg) or "NO LEIDO" when the label could not be read. The
// station answers nothing, so texts are paced by input (the default), by the interval or
// by "pausa" steps. Every connected station gets every text; a station that comes back
// after a stop is served again.

#include "simulator.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace korva::sim {

class AplipackSimulator : public Simulator {
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0;  // 0: any free port (see port())
        QByteArray terminator = "\r\n";
    };

    explicit AplipackSimulator(Options options, QObject *parent = nullptr);
    ~AplipackSimulator() override;

    /// The port it listens on (after start()).
    quint16 port() const { return server_.serverPort(); }
    QString problemWith(const ScriptStep &step) const override;

    static inline const QString noRead = QStringLiteral("NO LEIDO");

protected:
    QString open() override;
    void close() override;
    void perform(const ScriptStep &step) override;
    bool peerReady() const override { return !stations_.isEmpty(); }

private:
    void accept();

    Options options_;
    QTcpServer server_;
    QList<QPointer<QTcpSocket>> stations_;
};

}  // namespace korva::sim
