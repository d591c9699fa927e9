#pragma once
// sim::SerialLineSimulator: the barcode reader and the scale of a line without a conveyor
// controller, on two pseudo-terminals (and, when asked, the scale also as a network scale
// that the station connects to). The scale sends its text continuously, every frame
// interval, in the station's layout; after each change of weight the first frames are
// marked unstable. A box puts its weight on the scale and then sends its 25-character
// reader text (framed by the reader's start and stop strings); the station answers
// nothing, so boxes are paced by input (the default), the interval or "pausa" steps.
// Reader texts wait for the station: it is there once it has opened its reader port and
// emptied it, as it does on opening (a text sent before would be emptied away with it).
//
// Faults: leitura-curta / leitura-longa (a reader text of 24 / 26 characters: the last one
// sent, cut or lengthened), quadro-quebrado (the next frame's weight field holds letters),
// quadro-curto (the next frame stops halfway), sem-peso (the scale falls silent until the
// next box or "balanca" step).

#include "scale_frame_layout.h"
#include "simulator.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

namespace korva::io {
class PseudoTerminal;
}

namespace korva::sim {

class SerialLineSimulator : public Simulator {
    Q_OBJECT
public:
    struct Options {
        QByteArray readerStart;
        QByteArray readerStop = "\r";
        ScaleFrameLayout scale;
        std::chrono::milliseconds frameInterval{100};
        int unstableFrames = 2;
        std::optional<quint16> scaleTcpPort;  // 0: any free port
        QHostAddress scaleTcpAddress = QHostAddress::LocalHost;
    };

    explicit SerialLineSimulator(Options options, QObject *parent = nullptr);
    ~SerialLineSimulator() override;

    static QStringList faultNames();
    QString problemWith(const ScriptStep &step) const override;

    /// Devices the station opens as its reader and scale ports (after start()).
    QString readerDevice() const;
    QString scaleDevice() const;
    /// Port of the network scale (after start(); 0 without one).
    quint16 scaleTcpPort() const { return scaleServer_.isListening() ? scaleServer_.serverPort() : 0; }

protected:
    QString open() override;
    void close() override;
    void perform(const ScriptStep &step) override;
    bool sendsText(const ScriptStep &step) const override;
    bool peerReady() const override { return readerOpened_; }

private:
    void sendReaderText(const QString &text);
    void putOnScale(double kg);
    void sendFrame();

    Options options_;
    std::unique_ptr<io::PseudoTerminal> reader_;
    std::unique_ptr<QSocketNotifier> readerEvents_;
    bool readerOpened_ = false;
    std::unique_ptr<io::PseudoTerminal> scale_;
    QTcpServer scaleServer_;
    QList<QPointer<QTcpSocket>> scaleClients_;
    QTimer frames_;
    double weight_ = 0;
    int unstableLeft_ = 0;
    bool silent_ = false;
    bool garbleNext_ = false;
    bool cutNext_ = false;
    QString lastReaderText_;
};

}  // namespace korva::sim
