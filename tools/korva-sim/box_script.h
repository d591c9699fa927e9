#pragma once
// sim::parseScript reads a script of boxes: one step a line, played in order by a simulator.
//
//   # a comment; blank lines are skipped
//   caixa produto=12345 etiqueta=123456 pecas=12 peso=10,250   a box (also temperatura=R tipo=1)
//   texto 0000123450000123456R1012%10250g   a text sent as written (\r \n \t \\ \xHH escapes)
//   falha ERRO3                             the line's fault mark or a device fault
//   pausa 1500                              waits 1500 ms (for people watching; tests use none)
//   espera resposta                         waits for the reply to the last text sent
//   espera entrada                          waits for a line on standard input
//   ritmo resposta|entrada|livre            how the following texts are paced
//   balanca 10,250                          the scale shows a weight (serial line)
//   retira                                  the PLC withdraws the box it shows (opc)
//
// Which steps and faults a simulator takes is its own business (Simulator::problemWith).
// A malformed line throws ScriptError with its line number.

#include "box_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace korva::sim {

/// What a simulator waits for after (resposta) or before (entrada) each text it sends.
enum class Pacing { Reply, Input, Free };

struct ScriptStep {
    enum class Kind { Box, Text, Fault, Pause, WaitReply, WaitInput, Pace, Scale, Withdraw };

    Kind kind = Kind::Box;
    int line = 0;  // in the script; 0 for generated steps
    BoxRecord box;       // Box
    QString text;        // Text: the text to send; Fault: the mark, upper case
    int milliseconds = 0;  // Pause
    Pacing pacing = Pacing::Free;  // Pace
    double weight = 0;   // Scale, kg

    /// Box, Text and Fault send something to the station.
    bool sends() const { return kind == Kind::Box || kind == Kind::Text || kind == Kind::Fault; }
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString &message);
    int line() const { return line_; }
    QString message() const { return message_; }

private:
    int line_;
    QString message_;
};

QList<ScriptStep> parseScript(const QString &text);
/// Reads and parses a script file (UTF-8). Throws ScriptError (line 0: the file itself).
QList<ScriptStep> readScript(const QString &path);

/// "resposta", "entrada", "livre".
std::optional<Pacing> pacingNamed(const QString &name);
/// A weight written with ',' or '.' as decimal separator; nullopt for anything else.
std::optional<double> weightNamed(const QString &text);

}  // namespace korva::sim
