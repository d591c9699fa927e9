/*
 * Produces ScriptSteps from a seeded QRandomGenerator, so equal options give an equal sequence.
 * next() draws a fault mark or a box until count steps are made. extremes() lists boxes at the
 * limits of the ranges.
 */
#include "random_boxes.h"

#include <cmath>

namespace korva::sim {

RandomBoxes::RandomBoxes(Options options) : options_(std::move(options)), random_(options_.seed), label_(options_.firstLabel)
{
}

std::optional<ScriptStep> RandomBoxes::next()
{
    // Fault steps count toward count as well as boxes.
    if (options_.count > 0 && made_ >= options_.count)
        return std::nullopt;
    ++made_;
    ScriptStep step;
    // With faultPercent 10, bounded(100) gives 0–99, and 10 of those values pick a fault. When
    // faults is empty, no draw is made, so the stream differs from one with faults at 0%.
    if (!options_.faults.isEmpty() && int(random_.bounded(100)) < options_.faultPercent) {
        step.kind = ScriptStep::Kind::Fault;
        step.text = options_.faults.at(random_.bounded(int(options_.faults.size())));
        return step;
    }
    step.kind = ScriptStep::Kind::Box;
    step.box.produto = options_.products.at(random_.bounded(int(options_.products.size())));
    step.box.etiqueta = QString::number(label_);
    // Labels wrap: after lastLabel the next box gets firstLabel again.
    label_ = label_ >= options_.lastLabel ? options_.firstLabel : label_ + 1;
    // The range includes both ends: min 1 and max 12 give bounded(12), which is 0–11, so 1–12
    // pieces.
    step.box.pecas = options_.minPieces + int(random_.bounded(options_.maxPieces - options_.minPieces + 1));
    // The weight is rounded to whole grams: 8 + 0.12345 × 4 = 8.4938 kg gives 8494 g, stored as
    // 8.494.
    const double grams = std::round((options_.minWeight + random_.generateDouble() * (options_.maxWeight - options_.minWeight)) * 1000);
    step.box.peso = grams / 1000;
    return step;
}

QList<ScriptStep> RandomBoxes::extremes() const
{
    QList<ScriptStep> steps;
    for (const QString &product : options_.products) {
        // Each product gets two boxes, one with the first label and the minimums, one with the
        // last label and the maximums.
        for (const auto &[label, pieces, weight] : {std::tuple(options_.firstLabel, options_.minPieces, options_.minWeight),
                                                    std::tuple(options_.lastLabel, options_.maxPieces, options_.maxWeight)}) {
            ScriptStep step;
            step.box = BoxRecord{product, QString::number(label), pieces, weight};
            steps.append(step);
        }
    }
    for (const QString &fault : options_.faults) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Fault;
        step.text = fault;
        steps.append(step);
    }
    return steps;
}

}  // namespace korva::sim
