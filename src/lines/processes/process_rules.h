#pragma once
// The rules of a line's processes that ask the database: the next sequence, the weighing
// code of an entry or exit text, the duplicate-process check and the check that decides
// whether the line's detail window may close. No widgets: the windows show the messages.

#include "platform/db/value.h"

#include <QString>

namespace korva {

class ProcessRules {
public:
    /// The highest sequence of the line's processes + 1 (1 for the first).
    static int proximaSequencia(const db::Value &idLinha);
    /// "A" when the text begins with "AUTOM" in any letter case, otherwise "M".
    static QString codigoPesagem(const QString &texto);
    /// Whether the line already has that process.
    static bool processoCadastrado(const db::Value &idLinha, const db::Value &idProcesso);
    /// Whether the line's processes let its detail window close: an automatic exit must be
    /// followed, in its group, by a process with automatic entry, unless the line's first
    /// process (by sequence) with manual entry and automatic exit is its last step.
    static bool permiteFechar(const db::Value &idLinha);
    static const QString &mensagemFechamento();
};

}  // namespace korva
