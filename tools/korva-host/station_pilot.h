#pragma once
// StationPilot: when the automated production window appears, chooses a line in it by its
// description and presses "Iniciar", as an operator would (korva-host --iniciar, --sim).

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace korva::host {

class StationPilot : public QObject {
    Q_OBJECT
public:
    explicit StationPilot(QString line, QObject *parent = nullptr);
    ~StationPilot() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pilot(QWidget *station);

    QString line_;
    QPointer<QWidget> piloted_;
};

}  // namespace korva::host
