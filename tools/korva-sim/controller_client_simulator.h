#pragma once
// sim::ControllerClientSimulator: the conveyor controller of a "Torfresma" or "WR Automação"
// line. The station listens; the controller connects to it (again and again while the
// station is away), sends one text per box (the record string, the error marks ERRO1 to
// ERRO4 or NO READ) and takes the station's replies "200: ", "400: ", "500: " (Windows-1252),
// recording each as "recebido". Pacing Reply (the default) sends the next box only after
// the reply to the previous one.

#include "simulator.h"

#include <QTcpSocket>

namespace korva::sim {

enum class Controller { Torfresma, WrAutomacao };

class ControllerClientSimulator : public Simulator {
    Q_OBJECT
public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0;
        QByteArray terminator = "\r\n";  // after each text; the station trims it
        std::chrono::milliseconds reconnect{1000};
    };

    ControllerClientSimulator(Controller controller, Options options, QObject *parent = nullptr);
    ~ControllerClientSimulator() override;

    /// The error marks the controller sends ("ERRO1" … "ERRO4"; "NO READ").
    static QStringList faultMarks(Controller controller);
    QString problemWith(const ScriptStep &step) const override;

protected:
    QString open() override;
    void close() override;
    void perform(const ScriptStep &step) override;
    bool peerReady() const override;

private:
    void connectNow();
    /// The connection ended or an attempt failed: tries again after a while.
    void lost(bool attemptFailed);

    Controller controller_;
    Options options_;
    QTcpSocket socket_;
    QTimer retry_;
    bool wasConnected_ = false;
    bool warned_ = false;  // the station is away: said once until it comes
};

}  // namespace korva::sim
