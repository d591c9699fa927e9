#pragma once
// A repeating row panel over a dataset (the platform's control grid): every visible row
// shows one record with the same controls. The window places its bound controls on the
// live panel, which always sits on the row of the current record; the other rows are
// drawn from their records. A click on a row makes it the current record.

#include "platform/db/query.h"

#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace korva::ui {

class ControlGrid : public QWidget {
    Q_OBJECT
public:
    explicit ControlGrid(QWidget *parent = nullptr);

    void setDataset(db::Query *dataset);
    db::Query *dataset() const { return dataset_; }
    /// The live panel: put the row's controls on it, placed by geometry.
    QWidget *panel() const { return panel_; }
    void setRowCount(int rows);
    void setRowHeight(int height);
    int rowCount() const { return rows_; }
    int rowHeight() const { return rowHeight_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void placePanel();
    void paintRecord(QPainter &painter, int record, const QRect &rowRect);

    QPointer<db::Query> dataset_;
    QWidget *panel_;
    QScrollBar *scrollBar_;
    int rows_ = 8;
    int rowHeight_ = 29;
    int top_ = 0;  // the record on the first visible row
};

}  // namespace korva::ui
