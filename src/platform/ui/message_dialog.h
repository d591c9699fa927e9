#pragma once
// The platform's message dialog: a modal box with an icon by type, answering with the
// platform's result codes (1 OK, 2 Cancel, 6 Yes, 7 No). Its caption and buttons speak the
// session's language (the translation dispatcher's active one), as the texts the windows
// hand it already do.

#include <QString>

class QWidget;

namespace korva::ui {

enum class MessageType { Warning, Error, Information, Confirmation };

enum MessageButton : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

/// Shows the box over `parent` (the active window when null) and returns the answer. An
/// empty caption is the type's own ("Aviso", "Erro", "Informação", "Confirmação" in
/// Portuguese). Closing the box without a button answers Cancel (No when there is no Cancel).
int MessageDlg(const QString &text, MessageType type, unsigned buttons, QWidget *parent = nullptr,
               const QString &caption = {});

}  // namespace korva::ui
