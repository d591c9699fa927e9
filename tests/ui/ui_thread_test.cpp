// Steps run on the user-interface thread from a worker: at once on that thread, waited for
// from a worker with its failure handed back, and dropped when the worker is stopped first.
#include "platform/ui/ui_thread.h"
#include "../support/ui_waits.h"

#include <QApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace korva;
using namespace korva::ui;
using korva::test::waitUntil;

namespace {

// Calls `action` on the user-interface thread when the first queued call to the
// application arrives there, before the call itself is delivered.
class QueuedCallInterceptor : public QObject {
public:
    explicit QueuedCallInterceptor(std::function<void()> action) : action_(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~QueuedCallInterceptor() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && watched == qApp && event->type() == QEvent::MetaCall) {
            seen = true;
            action_();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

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
    {
        std::jthread worker([&](std::stop_token stop) {
            runOnUiThread([&] { ranOn = QThread::currentThread(); }, stop);
            try {
                runOnUiThread([] { throw std::runtime_error("falhou"); }, stop);
            } catch (const std::runtime_error &) {
                failed = true;
            }
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    }  // a worker still waiting is stopped and joined here
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_TRUE(failed);
}

// The user-interface thread stops a worker that waits for it, and joins it, without ever
// serving the worker's step: the stop ends the wait, and the step, delivered afterwards,
// never runs.
TEST(UiThreadTest, AStopEndsTheWaitAndDropsTheStep)
{
    std::stop_source stop;
    std::atomic<bool> ran = false;
    std::atomic<int> result = -1;
    std::thread worker([&] { result = runOnUiThread([&] { ran = true; }, stop.get_token()) ? 1 : 0; });
    QueuedCallInterceptor arrived([&] {
        stop.request_stop();
        worker.join();
    });
    EXPECT_TRUE(waitUntil([&] { return arrived.seen; }));
    if (worker.joinable()) {  // only when the step never arrived
        stop.request_stop();
        worker.join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(ran.load());
}
