#include "platform/ui/message_box_notices.h"

#include "platform/core/user_notice.h"
#include "platform/ui/ui_thread.h"

#include <QApplication>
#include <QMessageBox>

namespace korva::ui {

namespace {

void showMessageBox(const UserNotice &notice)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString caption = notice.caption;
    switch (notice.kind) {
    case UserNotice::Kind::Information:
        icon = QMessageBox::Information;
        if (caption.isEmpty())
            caption = QStringLiteral("Informação");
        break;
    case UserNotice::Kind::Warning:
        icon = QMessageBox::Warning;
        if (caption.isEmpty())
            caption = QStringLiteral("Aviso");
        break;
    case UserNotice::Kind::Error:
        icon = QMessageBox::Critical;
        if (caption.isEmpty())
            caption = QStringLiteral("Erro");
        break;
    }
    // The system's texts break lines with a carriage return.
    QString text = notice.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("UserNoticeBox"));
    box.exec();
}

}  // namespace

void installMessageBoxNotices()
{
    setNoticeHandler([](const UserNotice &notice, std::stop_token stop) {
        runOnUiThread([notice] { showMessageBox(notice); }, std::move(stop));
    });
}

}  // namespace korva::ui
