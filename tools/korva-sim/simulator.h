#pragma once
// sim::Simulator: what every line simulator shares: its journal of events, and the player
// that runs a script (or a stream of generated boxes) step by step.
//
// Pacing. Each step that sends a text to the station goes through, in order:
//   - with pacing Input: a line on standard input first (proceed(); a test's nudge);
//   - the peer must be there (a connected station; a PLC whose DSR is up);
//   - the text is sent ("enviado N");
//   - with pacing Reply: the station's reply to it ("recebido N") before the next step;
//   - the interval, when one is set (for people watching).
// "pausa", "espera resposta", "espera entrada" and "ritmo" steps do the same on demand.
// Nothing is decided by time except "pausa" and the interval, which tests do not use.
//
// A subclass opens its devices in open(), sends in perform(), tells about its peer with
// peerChanged() and about each reply with recordReceived(). Every call happens on the
// thread the simulator lives on; only journal() may be used from any thread.

#include "box_script.h"
#include "event_journal.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

namespace korva::sim {

class Simulator : public QObject {
    Q_OBJECT
public:
    using StepSource = std::function<std::optional<ScriptStep>()>;

    explicit Simulator(QObject *parent = nullptr);

    EventJournal &journal() { return journal_; }

    /// The steps to play (call before start()); without any the simulator only serves.
    void setScript(const QList<ScriptStep> &steps);
    /// Steps made on demand (a generated stream); nullopt ends it.
    void setStepSource(StepSource source);
    void setPacing(Pacing pacing) { pacing_ = pacing; }
    Pacing pacing() const { return pacing_; }
    void setInterval(std::chrono::milliseconds interval) { interval_ = interval; }

    /// Why this simulator cannot play a step (a fault mark it does not know); empty when it can.
    virtual QString problemWith(const ScriptStep &step) const;
    /// Checks each step of a script; throws ScriptError naming the first bad line.
    void check(const QList<ScriptStep> &steps) const;

    /// Runs once the devices are open, before "pronto" is recorded (to tell others where
    /// they are). A hook that throws makes start() fail.
    void onOpened(std::function<void()> hook) { openedHook_ = std::move(hook); }
    /// Opens the devices, records "pronto" and starts playing. Throws std::runtime_error
    /// when a device cannot be opened.
    void start();
    /// Stops playing and closes the devices. Safe to call twice.
    void stop();

    /// A line of input arrived: one step waiting for input goes on.
    void proceed();
    /// No more input will come: steps no longer wait for it.
    void inputClosed();

    bool running() const { return running_; }
    bool scriptDone() const { return done_; }

signals:
    void scriptFinished();

protected:
    /// Opens the devices; returns the text of the "pronto" event (where to reach them).
    virtual QString open() = 0;
    virtual void close() = 0;
    /// Plays one step that is not about pacing: sends a text, changes a device's state.
    virtual void perform(const ScriptStep &step) = 0;
    /// True when the step sends a text to the station (and is paced as such).
    virtual bool sendsText(const ScriptStep &step) const { return step.sends(); }
    /// True when a text can be sent now.
    virtual bool peerReady() const { return true; }

    /// Why a fault mark cannot be played: not one of `known`; empty when it is.
    static QString faultProblem(const QString &mark, const QStringList &known);
    /// The failure of a server that cannot listen where it was told to.
    static std::runtime_error listenFailure(const QString &address, quint16 port, const QString &reason);

    void record(SimEvent::Kind kind, const QString &text);
    /// Records "enviado N".
    void recordSent(const QString &text);
    /// Records "recebido N" and lets a step waiting for it go on.
    void recordReceived(const QString &text);
    /// The peer came or went, or its state changed: waiting steps look again.
    void peerChanged() { advance(); }
    /// The peer went away: a reply still awaited will not come (the text goes unanswered,
    /// with a warning), and the next text waits for the peer to be back.
    void peerLost();

private:
    struct Action {
        enum Kind { Perform, AwaitInput, AwaitPeer, AwaitReply, Pause } kind;
        ScriptStep step;
        std::chrono::milliseconds time{0};
    };

    void advance();
    void expand(const ScriptStep &step);
    bool ready(Action &action);
    void finish();

    EventJournal journal_;
    StepSource source_;
    std::function<void()> openedHook_;
    Pacing pacing_ = Pacing::Free;
    std::chrono::milliseconds interval_{0};
    std::deque<Action> actions_;
    QTimer pauseTimer_;
    bool pauseStarted_ = false;
    bool pauseOver_ = false;
    bool running_ = false;
    bool advancing_ = false;
    bool done_ = false;
    bool inputClosed_ = false;
    int inputs_ = 0;
    int inputsUsed_ = 0;
    int sent_ = 0;
    int received_ = 0;
    int replyMark_ = 0;  // replies counted before the last text was sent
    bool replyWaived_ = false;  // the peer went away before replying to the last text
};

}  // namespace korva::sim
