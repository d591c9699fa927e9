#pragma once
// sim::PlcSimulator: the PLC of an "Asuan" line, served to the OPC client library through
// its tag server. Tags: the write tag (DSR: the station is ready), the identifier tag (DTR:
// a box is ready) and 32 data tags (data name + "[0]" … "[31]"), one character code of the
// record string in each, empty beyond its end.
//
// Handshake, as the PLC plays it: a box is shown when DSR is 1, DTR is 0 and no box is
// shown: the data tags get the record string and DTR becomes 1 ("enviado N"). The station
// reads them and writes DSR 0 and DTR 0: that DTR 0 is the box's acknowledgement
// ("recebido N"). The station raises DSR again when it is ready for the next box. Every
// write of a client is recorded ("estado: Esteira.DSR = 1").
//
// Faults: tag-invalida shows a box whose first data tag holds a letter instead of a
// character code; the station cannot read it and, having recorded the error, raises DSR
// again: the PLC then withdraws the box (that DSR 1 is its acknowledgement). The step
// "retira" withdraws the box shown (a box the station ignores because it repeats the last).

#include "simulator.h"
#include "tag_server.h"
#include "tag_table.h"

#include <QHostAddress>

namespace korva::sim {

class PlcSimulator : public Simulator {
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0;  // 0: any free port (see port())
        QString serverName = QStringLiteral("Korva.CLP.Simulador");
        QString dsrTag = QStringLiteral("Esteira.DSR");
        QString dtrTag = QStringLiteral("Esteira.DTR");
        QString dataTag = QStringLiteral("Esteira.Dados");
    };
    static constexpr int dataTagCount = 32;

    explicit PlcSimulator(Options options, QObject *parent = nullptr);
    ~PlcSimulator() override;

    quint16 port() const { return server_.port(); }
    TagTable &tags() { return tags_; }
    /// Name of data tag i: "Esteira.Dados[i]".
    QString dataTagName(int i) const;
    QString problemWith(const ScriptStep &step) const override;

    static inline const QString invalidTag = QStringLiteral("TAG-INVALIDA");

protected:
    QString open() override;
    void close() override;
    void perform(const ScriptStep &step) override;
    bool peerReady() const override;

private:
    void show(const QString &record, bool invalid);
    void withdraw();
    void clientWrote(const QString &name, const opc::TagValue &value);
    bool isOne(const QString &tag) const;

    Options options_;
    TagTable tags_;
    TagServer server_;
    bool showing_ = false;
    bool showingInvalid_ = false;
    QString lastRecord_;
};

}  // namespace korva::sim
