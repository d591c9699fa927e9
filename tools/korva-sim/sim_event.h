#pragma once
// sim::SimEvent: one thing a line simulator did or saw, and its line on standard output.
// Tests read the same lines back (SimEvent::fromLine), so a simulator run as a child
// process tells its story as it does in-process.
//
//   pronto: servidor 127.0.0.1:4001          set up, where to reach it
//   conectado: 127.0.0.1:53122               a peer came (or the connection was made)
//   desconectado: 127.0.0.1:53122
//   enviado 3: 0000123450000123456R1012%10250g     the 3rd text sent to the station
//   recebido 3: 200: Transação OK            the 3rd reply or acknowledgement received
//   estado: Esteira.DSR = 1                  a device's state changed (tags, scale)
//   aviso: ...                               something the operator should know
//   fim: roteiro concluído ...               the script is over
//
// Control characters in texts are written escaped (\r, \n, \t, \\, \xHH), so every event
// is one line.

#include <QString>
#include <optional>

namespace korva::sim {

struct SimEvent {
    enum class Kind { Ready, Connected, Disconnected, Sent, Received, State, Warning, Finished };

    Kind kind = Kind::Warning;
    int number = 0;  // Sent and Received: counts from 1
    QString text;

    QString toLine() const;
    static std::optional<SimEvent> fromLine(const QString &line);
};

/// Control characters and backslashes written as escapes ("\r", "\x02", "\\").
QString escapeControls(const QString &text);
/// The text an escaped text stands for; nullopt for a broken escape ("\x4", "\q").
std::optional<QString> unescapeControls(const QString &text);

}  // namespace korva::sim
