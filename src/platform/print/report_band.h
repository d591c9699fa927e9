#pragma once
// A band of a banded report: the page header and footer printed on every page, the column
// header below the page header, the detail printed once per record. Its elements are its
// children.

#include <QList>
#include <QObject>
#include <functional>

namespace korva::print {

class ReportElement;

enum class BandType { PageHeader, ColumnHeader, Detail, PageFooter };

class ReportBand : public QObject {
    Q_OBJECT
public:
    ReportBand(QObject *report, const QString &name, BandType type, int height);

    BandType type() const { return type_; }
    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    QList<ReportElement *> elements() const;

    /// Runs before the band is printed the first time in a print run.
    std::function<void()> beforePrint;

private:
    BandType type_;
    int height_;
    bool enabled_ = true;
};

}  // namespace korva::print
