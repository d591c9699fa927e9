/*
 * Implements MessageDlg on QMessageBox: the line breaks are normalized, the caption and icon
 * follow the message type, and the button flags become standard buttons labelled in the active
 * language. The box runs through execModal, and its answer is mapped back to an mr result.
 */
#include "platform/ui/message_dialog.h"

#include "platform/ui/modal_window.h"
#include "platform/ui/translation_dispatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korva::ui {

namespace {

// The box's own texts in the three languages.
const TranslationTable &boxTexts()
{
    // A function-local static, built once on first use; each id has one text per language.
    static const TranslationTable table = [] {
        TranslationTable t;
        t.addString(QStringLiteral("Warning"), QStringLiteral("Aviso"), QStringLiteral("Aviso"), QStringLiteral("Warning"));
        t.addString(QStringLiteral("Error"), QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error"));
        t.addString(QStringLiteral("Information"), QStringLiteral("Informação"), QStringLiteral("Información"),
                    QStringLiteral("Information"));
        t.addString(QStringLiteral("Confirmation"), QStringLiteral("Confirmação"), QStringLiteral("Confirmación"),
                    QStringLiteral("Confirmation"));
        t.addString(QStringLiteral("Yes"), QStringLiteral("&Sim"), QStringLiteral("&Sí"), QStringLiteral("&Yes"));
        t.addString(QStringLiteral("No"), QStringLiteral("&Não"), QStringLiteral("&No"), QStringLiteral("&No"));
        t.addString(QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"));
        t.addString(QStringLiteral("Cancel"), QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancel"));
        return t;
    }();
    return table;
}

QString boxText(const char *id)
{
    const TranslationDispatcher *dispatcher = TranslationDispatcher::main();
    return boxTexts().string(QString::fromLatin1(id), dispatcher ? dispatcher->activeLanguage() : 1);
}

struct TypeLook {
    const char *caption;
    QMessageBox::Icon icon;
};

TypeLook lookOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return {"Warning", QMessageBox::Warning};
    case MessageType::Error: return {"Error", QMessageBox::Critical};
    case MessageType::Information: return {"Information", QMessageBox::Information};
    case MessageType::Confirmation: break;
    }
    return {"Confirmation", QMessageBox::Question};
}

}  // namespace

int MessageDlg(const QString &text, MessageType type, unsigned buttons, QWidget *parent, const QString &caption)
{
    // The system's texts break lines with carriage returns and line feeds in either order.
    QString lines = text;
    // The pairs go first so that each becomes a single break; a lone "\r" is converted last.
    // Example: "a\r\nb\rc" becomes "a\nb\nc".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n\r"), QLatin1String("\n")).replace(u'\r', u'\n');
    const TypeLook look = lookOf(type);
    QMessageBox box(look.icon, caption.isEmpty() ? boxText(look.caption) : caption, lines, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    const struct {
        MessageButton button;
        QMessageBox::StandardButton standard;
        const char *text;
    } choices[] = {{mbYes, QMessageBox::Yes, "Yes"},
                   {mbNo, QMessageBox::No, "No"},
                   {mbOK, QMessageBox::Ok, "OK"},
                   {mbCancel, QMessageBox::Cancel, "Cancel"}};
    // Buttons are added in this fixed order whatever the flags are; their texts come from the
    // table, & mnemonics included.
    for (const auto &c : choices) {
        if (buttons & c.button)
            box.addButton(c.standard)->setText(boxText(c.text));
    }
    // Escape picks Cancel when the box has it, else No; with neither, no escape button is set
    // here.
    if (buttons & mbCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & mbNo)
        box.setEscapeButton(QMessageBox::No);
    switch (execModal(box)) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    // Any other code counts as Cancel unless the box offered No without Cancel. Example:
    // mbYes|mbNo gives mrNo, while mbOK alone gives mrCancel.
    default: return (buttons & mbCancel) || !(buttons & mbNo) ? mrCancel : mrNo;
    }
}

}  // namespace korva::ui
