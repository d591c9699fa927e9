#pragma once
// InputLines: the lines a person (or a test) types on the simulator's standard input, read
// on the event loop without blocking it. closed() when the input ends (or is /dev/null).

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace korva::sim {

class InputLines : public QObject {
    Q_OBJECT
public:
    explicit InputLines(QObject *parent = nullptr);

signals:
    void line(const QString &text);
    void closed();

private:
    void take();

    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray partial_;
};

}  // namespace korva::sim
