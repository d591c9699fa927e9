/*
 * Reads standard input in chunks whenever a QSocketNotifier reports it readable, keeps the
 * unfinished tail in partial_, and emits one trimmed line per newline. End of input or a read
 * error disables the notifier, emits any last unterminated line, then emits closed(). With no
 * standard input at all, closed() is emitted on the next turn of the event loop instead.
 */
#include "input_lines.h"

#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korva::sim {

InputLines::InputLines(QObject *parent) : QObject(parent)
{
    // F_GETFD fails when descriptor 0 is not open at all.
    if (::fcntl(STDIN_FILENO, F_GETFD) < 0) {  // started without any standard input
        // Deferred with a zero timer, so closed() reaches slots connected after the constructor
        // returns.
        QTimer::singleShot(0, this, &InputLines::closed);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InputLines::take);
}

void InputLines::take()
{
    char chunk[1024];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // Interrupted or not-yet-available reads are simply retried on the next notification.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        notifier_->setEnabled(false);
        if (!partial_.isEmpty())
            emit line(QString::fromLocal8Bit(std::exchange(partial_, {})).trimmed());
        emit closed();
        return;
    }
    partial_.append(chunk, n);
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QString text = QString::fromLocal8Bit(partial_.left(end)).trimmed();
        // Removes the line and its newline; a \r before the newline is dropped by trimmed().
        partial_.remove(0, end + 1);
        emit line(text);
    }
}

}  // namespace korva::sim
