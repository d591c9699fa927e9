#pragma once
// SimulatedLine: what `korva-host --sim <linha>` adds to the demo: korva-sim plays the
// devices of one demo line (a steady stream of boxes on the pre-labels of the day the demo
// programmed) and the station's label printer while the station window runs on that line
// at station ESTAC01. When the station window appears it is pointed at the line and
// started, as an operator would; every event of the simulators is printed. The simulators
// are stopped when this object goes, also on failure.

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace korva {
namespace db {
class Connection;
}
namespace sim {
class SimulatorProcess;
}
}  // namespace korva

namespace korva::host {

class StationPilot;

class SimulatedLine : public QObject {
    Q_OBJECT
public:
    /// Prepares the station (ESTAC01 unless ClientName names another, the serial devices'
    /// port map) and starts korva-sim from `folder` for the line `kind` (see
    /// simulatedLines()). Throws std::runtime_error when the simulator cannot start.
    SimulatedLine(const QString &kind, const QString &folder, db::Connection &plant, QObject *parent = nullptr);
    ~SimulatedLine() override;

    /// The description of the demo line simulated.
    QString lineDescription() const { return line_; }

private:
    std::unique_ptr<sim::SimulatorProcess> iniciar(const QString &programa, const QStringList &argumentos, const QString &nome);

    QString line_;
    QTemporaryDir folder_;
    std::unique_ptr<sim::SimulatorProcess> printer_;
    std::unique_ptr<sim::SimulatorProcess> process_;
    std::unique_ptr<StationPilot> pilot_;
};

}  // namespace korva::host
