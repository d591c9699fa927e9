#pragma once
// sim::RandomBoxes: a steady stream of made-up boxes for commissioning a station before its
// line exists: products drawn from a list, pre-labels in order through a range (so they
// can be the plant's real pre-labels), pieces and weight drawn from ranges, and now and
// then one of the line's fault marks. The same seed gives the same stream.

#include "box_script.h"

#include <QRandomGenerator>
#include <QStringList>

namespace korva::sim {

class RandomBoxes {
public:
    struct Options {
        int count = 0;  // boxes to make; 0: no end
        QStringList products{QStringLiteral("12345")};
        qint64 firstLabel = 1;
        qint64 lastLabel = 9999999;
        int minPieces = 1;
        int maxPieces = 12;
        double minWeight = 8.0;  // kg
        double maxWeight = 12.0;
        int faultPercent = 0;     // share of steps that are fault marks
        QStringList faults;       // the marks to draw from
        quint32 seed = 1;
    };

    explicit RandomBoxes(Options options);

    /// The next step, nullopt after `count` boxes and faults.
    std::optional<ScriptStep> next();
    /// Boxes that show the widest values the options allow (for checking them up front).
    QList<ScriptStep> extremes() const;

private:
    Options options_;
    QRandomGenerator random_;
    qint64 label_;
    int made_ = 0;
};

}  // namespace korva::sim
