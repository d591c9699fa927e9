#include "platform/core/user_notice.h"
#include "platform/ui/message_box_notices.h"
#include "platform/ui/ui_thread.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace korva;
using namespace korva::ui;

TEST(UiThreadTest, RunsAtOnceOnTheUserInterfaceThread)
{
    bool ran = false;
    EXPECT_TRUE(runOnUiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(UiThreadTest, AWorkerWaitsForItsStepAndGetsItsFailure)
{
    std::atomic<bool> done = false;
    QThread *ranOn = nullptr;
    bool failed = false;
    std::thread worker([&] {
        runOnUiThread([&] { ranOn = QThread::currentThread(); });
        try {
            runOnUiThread([] { throw std::runtime_error("falhou"); });
        } catch (const std::runtime_error &) {
            failed = true;
        }
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_TRUE(failed);
}

// The user-interface thread stops a worker that waits for it, and joins it, without ever
// serving the worker's step: the stop ends the wait, and the step never runs.
TEST(UiThreadTest, AStopEndsTheWaitAndDropsTheStep)
{
    std::stop_source stop;
    std::atomic<bool> ran = false;
    std::atomic<int> result = -1;
    std::thread worker([&] { result = runOnUiThread([&] { ran = true; }, stop.get_token()) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.request_stop();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(ran.load());
}

TEST(MessageBoxNoticesTest, AWorkersNoticeIsShownOnTheUserInterfaceThreadUntilClosed)
{
    installMessageBoxNotices();
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    closer.start(20);
    std::atomic<bool> done = false;
    std::thread worker([&] {
        notifyUser({UserNotice::Kind::Warning, QStringLiteral(".:: Advertência ::."),
                    QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!")});
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    worker.join();
    setNoticeHandler({});
    EXPECT_EQ(title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(text, QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}
