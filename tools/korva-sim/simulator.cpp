/*
 * Plays a script by turning each step into a queue of actions (waits and performs) and running
 * that queue in advance(). advance is re-entered by every outside event: start, an input line,
 * closed input, a reply, a peer change and the end of a pause. It pulls the next step only when
 * the queue is empty, stops at the first action that is not ready, and records "fim" when the
 * source runs dry. sent_, received_ and replyMark_ tie a sent text to the reply it waits for;
 * inputs_ and inputsUsed_ let each input line release one AwaitInput.
 */
#include "simulator.h"

#include <stdexcept>

namespace korva::sim {

Simulator::Simulator(QObject *parent) : QObject(parent), journal_(this)
{
    // The single-shot timer ends one Pause action: its timeout marks the pause over and reruns the
    // queue, where ready() lets the action go.
    pauseTimer_.setSingleShot(true);
    connect(&pauseTimer_, &QTimer::timeout, this, [this] {
        pauseOver_ = true;
        advance();
    });
}

void Simulator::setScript(const QList<ScriptStep> &steps)
{
    // The steps are copied into a deque owned by the source lambda, so each call hands out the
    // front step once; when empty it returns nullopt and advance finishes.
    auto remaining = std::make_shared<std::deque<ScriptStep>>(steps.begin(), steps.end());
    source_ = [remaining]() -> std::optional<ScriptStep> {
        if (remaining->empty())
            return std::nullopt;
        ScriptStep next = remaining->front();
        remaining->pop_front();
        return next;
    };
}

void Simulator::setStepSource(StepSource source)
{
    source_ = std::move(source);
}

// Only pacing steps are accepted here; an override adds the steps a concrete simulator performs.
QString Simulator::problemWith(const ScriptStep &step) const
{
    switch (step.kind) {
    case ScriptStep::Kind::Pause:
    case ScriptStep::Kind::WaitReply:
    case ScriptStep::Kind::WaitInput:
    case ScriptStep::Kind::Pace:
        return {};
    default:
        return QStringLiteral("este simulador não aceita este passo");
    }
}

QString Simulator::faultProblem(const QString &mark, const QStringList &known)
{
    for (const QString &k : known) {
        // Case is ignored, so "Sem-Peso" matches a known "sem-peso".
        if (k.compare(mark, Qt::CaseInsensitive) == 0)
            return {};
    }
    return QStringLiteral("falha desconhecida \"%1\" (use %2)").arg(mark, known.join(QLatin1String(", ")));
}

std::runtime_error Simulator::listenFailure(const QString &address, quint16 port, const QString &reason)
{
    return std::runtime_error(QStringLiteral("não foi possível escutar em %1:%2: %3").arg(address).arg(port).arg(reason).toStdString());
}

void Simulator::check(const QList<ScriptStep> &steps) const
{
    for (const ScriptStep &step : steps) {
        // Only the first bad step is reported, with its script line.
        if (const QString problem = problemWith(step); !problem.isEmpty())
            throw ScriptError(step.line, problem);
    }
}

void Simulator::start()
{
    if (running_)
        return;
    const QString where = open();
    // If the hook throws, the devices just opened are closed again and the exception reaches the
    // caller; running_ is still false and no "pronto" is recorded.
    if (openedHook_) {
        try {
            openedHook_();
        } catch (...) {
            close();
            throw;
        }
    }
    // Must be set before advance(), which returns at once while running_ is false.
    running_ = true;
    record(SimEvent::Kind::Ready, where);
    advance();
}

void Simulator::stop()
{
    if (!running_)
        return;
    // Clearing running_ first makes any later advance() return at once, including one from a pause
    // timeout already queued.
    running_ = false;
    pauseTimer_.stop();
    actions_.clear();
    close();
}

void Simulator::proceed()
{
    // Lines are counted, not used up here, so a line that arrives before any step waits for it
    // serves the next AwaitInput.
    ++inputs_;
    advance();
}

void Simulator::inputClosed()
{
    if (inputClosed_)
        return;
    inputClosed_ = true;
    // The warning is only for Input pacing, but every AwaitInput, including "espera entrada",
    // passes once input is closed.
    if (pacing_ == Pacing::Input)
        record(SimEvent::Kind::Warning, QStringLiteral("entrada padrão encerrada: os envios seguem sem esperar por ela"));
    advance();
}

void Simulator::record(SimEvent::Kind kind, const QString &text)
{
    journal_.record(SimEvent{kind, 0, text});
}

void Simulator::recordSent(const QString &text)
{
    // Sent numbers count from 1 over every recorded send.
    journal_.record(SimEvent{SimEvent::Kind::Sent, ++sent_, text});
}

void Simulator::recordReceived(const QString &text)
{
    journal_.record(SimEvent{SimEvent::Kind::Received, ++received_, text});
    advance();
}

void Simulator::peerLost()
{
    const bool awaited = std::any_of(actions_.begin(), actions_.end(), [](const Action &a) { return a.kind == Action::AwaitReply; });
    // Waives only when a text was sent, no reply has come since (received_ still equals the mark
    // taken at sending), it was not already waived and some queued action awaits a reply; the
    // waiver lets that AwaitReply pass and the next sent text clears it.
    if (running_ && sent_ > 0 && received_ == replyMark_ && !replyWaived_ && awaited) {
        replyWaived_ = true;
        record(SimEvent::Kind::Warning, QStringLiteral("conexão perdida sem resposta ao envio %1").arg(sent_));
    }
    advance();
}

void Simulator::expand(const ScriptStep &step)
{
    // Steps are expanded one at a time, only when the queue is empty, so a Pace step applies to
    // the steps after it.
    if (step.kind == ScriptStep::Kind::Pace) {
        pacing_ = step.pacing;
    } else if (step.kind == ScriptStep::Kind::Pause) {
        actions_.push_back({Action::Pause, {}, std::chrono::milliseconds(step.milliseconds)});
    } else if (step.kind == ScriptStep::Kind::WaitReply) {
        actions_.push_back({Action::AwaitReply, {}});
    } else if (step.kind == ScriptStep::Kind::WaitInput) {
        actions_.push_back({Action::AwaitInput, {}});
    } else if (sendsText(step)) {
        // Under Reply pacing with a 500 ms interval a text step becomes AwaitPeer, Perform,
        // AwaitReply, Pause 500 ms; under Input pacing with no interval, AwaitInput, AwaitPeer,
        // Perform.
        if (pacing_ == Pacing::Input)
            actions_.push_back({Action::AwaitInput, {}});
        actions_.push_back({Action::AwaitPeer, {}});
        actions_.push_back({Action::Perform, step});
        if (pacing_ == Pacing::Reply)
            actions_.push_back({Action::AwaitReply, {}});
        if (interval_.count() > 0)
            actions_.push_back({Action::Pause, {}, interval_});
    } else {
        // Steps that send nothing run as soon as they reach the front of the queue.
        actions_.push_back({Action::Perform, step});
    }
}

bool Simulator::ready(Action &action)
{
    switch (action.kind) {
    case Action::Perform:
        return true;
    case Action::AwaitInput:
        // Each line releases one waiting action: two lines typed early let the next two AwaitInput
        // actions pass at once.
        if (inputs_ > inputsUsed_) {
            ++inputsUsed_;
            return true;
        }
        return inputClosed_;
    case Action::AwaitPeer:
        return peerReady();
    case Action::AwaitReply:
        // Only a reply that arrived after the last text was sent counts, or the waiver set by
        // peerLost().
        return received_ > replyMark_ || replyWaived_;
    case Action::Pause:
        // The first check starts the timer; checks caused by other events do not restart it; the
        // check after the timeout lets the action go and resets the flags for the next Pause.
        if (!pauseStarted_) {
            pauseStarted_ = true;
            pauseOver_ = false;
            pauseTimer_.start(action.time);
        }
        if (!pauseOver_)
            return false;
        pauseStarted_ = false;
        return true;
    }
    return true;
}

void Simulator::advance()
{
    // Guards against re-entry from perform() or a record call; the running loop checks the queue
    // again after each action anyway.
    if (advancing_ || !running_)
        return;  // the loop below looks again after each action
    advancing_ = true;
    while (running_ && !done_) {
        if (actions_.empty()) {
            // With no source, finish() leaves done_ false; the loop breaks and later events find
            // nothing to do.
            std::optional<ScriptStep> next = source_ ? source_() : std::nullopt;
            if (!next) {
                finish();
                break;
            }
            expand(*next);
            continue;
        }
        Action &action = actions_.front();
        if (!ready(action))
            break;
        // The action leaves the queue before it runs, so a perform() that changes the queue
        // (stop() clears it) does not touch it.
        const Action taken = std::move(action);
        actions_.pop_front();
        if (taken.kind == Action::Perform) {
            if (sendsText(taken.step)) {
                // With two replies already received the mark becomes 2, and a following AwaitReply
                // waits for the third.
                replyMark_ = received_;
                replyWaived_ = false;
            }
            perform(taken.step);
        }
    }
    advancing_ = false;
}

void Simulator::finish()
{
    if (!source_)
        return;  // nothing to play: the simulator only serves
    // done_ ends the loop for good; later events pull no more steps.
    done_ = true;
    record(SimEvent::Kind::Finished,
           QStringLiteral("roteiro concluído: %1 enviados, %2 recebidos").arg(sent_).arg(received_));
    emit scriptFinished();
}

}  // namespace korva::sim
