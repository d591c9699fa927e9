#pragma once
// What the framework's widget tests share: the demo plant bound as "Data_Base" with the
// session's user and program set, the translation dispatcher, and a driver for modal
// dialogs (a short timer acts on the next modal window once it is up and active).

#include "hostdb/demo_framework.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "../support/temp_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostdb::HostSession::reset();
        hostdb::HostSession::setProgram(QString::fromLatin1(hostdb::kDemoCutProgram));
        data.bind(hostdb::createDemoPlant(file.path()));
        ui::TranslationDispatcher::setMain(&dispatcher);
    }
    void TearDown() override
    {
        delete modals;  // timers still waiting for a window go with the test
        ui::TranslationDispatcher::setMain(nullptr);
        hostdb::HostSession::reset();
    }

    /// Runs `action` on the next modal window that opens (once it is up and active, and of
    /// the kind `accepts` wants), from the event loop. Fails the test when none opens within
    /// the time-out, unless the window is `optional`: an optional wait also ends when the
    /// window that was in front when it began has closed.
    void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000, bool optional = false,
                   std::function<bool(QWidget *)> accepts = {})
    {
        QPointer<QWidget> before = QApplication::activeModalWidget();
        const bool hadFront = before;
        auto *timer = new QTimer(modals);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, modals, [=] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != before && modal->isVisible() && modal->isActiveWindow() && (!accepts || accepts(modal))) {
                timer->stop();
                timer->deleteLater();
                action(modal);
                return;
            }
            const bool frontClosed = hadFront && (!before || !before->isVisible());
            if (started->elapsed() > timeoutMs || (optional && frontClosed)) {
                timer->stop();
                timer->deleteLater();
                if (!optional)
                    ADD_FAILURE() << "no modal window opened";
            }
        });
        timer->start();
    }

    /// Answers the next message box with one of its buttons and keeps its text.
    void answerMessage(QMessageBox::StandardButton button, QString *text = nullptr, bool optional = false)
    {
        whenModal(
            [=](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                if (text)
                    *text = box->text();
                box->button(button)->click();
            },
            5000, optional, [](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; });
    }

    /// Rows of a statement on the plant database.
    int count(const QString &sql)
    {
        db::Query q;
        q.sql() = QStringList{sql};
        q.open();
        return q.field(0).asInteger();
    }
    void exec(const QString &sql)
    {
        db::Query q;
        q.sql() = QStringList{sql};
        q.execSql();
    }
    void restrictUser(const QString &user, int noInsert, int noUpdate, int noDelete)
    {
        hostdb::HostSession::setUser(user);
        exec(QStringLiteral("delete from korva.permissao_programa where usuario = '%1' and programa = 'F_CORTE'").arg(user));
        exec(QStringLiteral("insert into korva.permissao_programa (usuario, programa, no_insert, no_update, no_delete) "
                            "values ('%1', 'F_CORTE', %2, %3, %4)")
                 .arg(user)
                 .arg(noInsert)
                 .arg(noUpdate)
                 .arg(noDelete));
    }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;
    QObject *modals = new QObject;
};

}  // namespace korva::test
