#include "platform/ui/message_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korva::ui {

namespace {

QString defaultCaption(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QStringLiteral("Atenção");
    case MessageType::Error: return QStringLiteral("Erro");
    case MessageType::Information: return QStringLiteral("Informação");
    case MessageType::Confirmation: break;
    }
    return QStringLiteral("Confirmação");
}

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: break;
    }
    return QMessageBox::Question;
}

}  // namespace

int MessageDlg(const QString &text, MessageType type, unsigned buttons, QWidget *parent, const QString &caption)
{
    // The system's texts break lines with carriage returns and line feeds in either order.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n\r"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(iconOf(type), caption.isEmpty() ? defaultCaption(type) : caption, lines, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    const struct {
        MessageButton button;
        QMessageBox::StandardButton standard;
        const char *text;
    } choices[] = {{mbYes, QMessageBox::Yes, "&Sim"},
                   {mbNo, QMessageBox::No, "&Não"},
                   {mbOK, QMessageBox::Ok, "OK"},
                   {mbCancel, QMessageBox::Cancel, "Cancelar"}};
    for (const auto &c : choices) {
        if (buttons & c.button)
            box.addButton(c.standard)->setText(QString::fromUtf8(c.text));
    }
    if (buttons & mbCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & mbNo)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    default: return (buttons & mbCancel) || !(buttons & mbNo) ? mrCancel : mrNo;
    }
}

}  // namespace korva::ui
