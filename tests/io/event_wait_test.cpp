/*
 * Tests EventWait and pauseFor from the platform I/O layer. EventWait::until returns true once its
 * condition holds, is woken by the signals handed to wakeOn, and returns false when its timeout
 * passes or its stop token is requested. pauseFor returns true after sleeping the full time and
 * false when stopped. The three tests cover a timer signal waking the wait, a stop sent from
 * another thread, and a wait run on a worker thread that owns its timer.
 */
#include "platform/io/event_wait.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>

using namespace korva::io;
using namespace std::chrono_literals;

TEST(EventWaitTest, WakesOnTheSignalThatMakesTheConditionTrue)
{
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    EventWait wait;
    wait.wakeOn(&tick, &QTimer::timeout);
    EXPECT_TRUE(wait.until([&] { return ticks >= 3; }, 5s));
    // A condition that can never hold gives false once the 30 ms timeout passes, even while the
    // timer keeps ticking.
    EXPECT_FALSE(wait.until([&] { return ticks < 0; }, 30ms));
}

TEST(EventWaitTest, AStopFromAnotherThreadEndsTheWait)
{
    std::stop_source stop;
    QElapsedTimer clock;
    clock.start();
    // The latch keeps the stopper waiting until the condition has been evaluated once, so the stop
    // request reaches a wait that is already under way rather than one that hasn't started.
    std::latch waiting(1);
    std::jthread stopper([&] {
        waiting.wait();  // the wait has begun: it has looked at its condition once
        stop.request_stop();
    });
    EventWait wait(stop.get_token());
    bool looked = false;
    EXPECT_FALSE(wait.until([&] {
        if (!std::exchange(looked, true))
            waiting.count_down();
        return false;
    }, 60s));
    stopper.join();
    // Ending far below the 60 s timeout shows that the stop request, and not the timeout, ended
    // the wait.
    EXPECT_LT(clock.elapsed(), 30000);

    // The token is already stopped here, so this pause returns false at once instead of sleeping
    // 60 s.
    EXPECT_FALSE(pauseFor(60s, stop.get_token()));
    EXPECT_TRUE(pauseFor(1ms));
}

// The reading thread waits on its own devices: the wait runs that thread's events.
TEST(EventWaitTest, WorksOnAWorkerThreadWithItsOwnObjects)
{
    bool woke = false;
    // The timer and the EventWait are created inside the thread so that they belong to it and the
    // wait runs that thread's events; worker->wait() joins the thread before woke is read.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QTimer tick;
        int ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        EventWait wait;
        wait.wakeOn(&tick, &QTimer::timeout);
        woke = wait.until([&] { return ticks >= 2; }, 5s);
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(woke);
}
