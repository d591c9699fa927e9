#pragma once
// KillTest: a station killed mid-stream must never register a pre-label twice nor leave a
// box row without its success row. On a demo plant of its own it runs korva-sim's
// Torfresma controller with a steady box stream and korva-host as the station on that line
// (labels to a printer sink), kills the station with SIGKILL at a random moment after it
// answered its first box (every other time within the next box's first 40 ms), starts both again (the box in flight when the station died is
// sent again), and after the last kill counts what the database holds.

#include <QString>

#include <cstdint>

namespace korva::tools {

class KillTest {
public:
    struct Options {
        int kills = 100;
        int maxDelayMs = 1500;  // the kill comes 0 to this many ms after the first reply
        std::uint32_t seed = 1;
        QString folder;         // where the plant and the station's output stay; empty: a temporary folder
        QString binFolder;      // korva-host and korva-sim
    };
    struct Result {
        int kills = 0;
        qint64 boxes = 0;            // lote_entrada rows
        qint64 doubled = 0;          // pre-labels with more than one success row
        qint64 withoutSuccess = 0;   // lote_entrada rows without their success row
        int labels = 0;              // jobs the printer received
        QString failure;             // why the run could not go on (empty: it ran to the end)
        bool sound() const { return failure.isEmpty() && doubled == 0 && withoutSuccess == 0 && boxes > 0; }
    };

    explicit KillTest(Options options) : options_(std::move(options)) {}
    /// Runs every round; progress goes to standard output.
    Result run();

private:
    Options options_;
};

}  // namespace korva::tools
