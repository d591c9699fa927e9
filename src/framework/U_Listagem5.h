#pragma once
// U_Listagem5: TF_Listagem5, the listing report. Builds its columns at run time from a data
// grid, so that every list window prints what it shows; a page too narrow for the columns
// turns landscape once, and columns that still do not fit are left out.

#include "framework/U_Relatorio_Default5.h"

namespace korva {

namespace ui {
class DatasetGrid;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *parent = nullptr);

    print::ReportBand *ColumnHeaderBand1;
    print::ReportBand *DetailBand1;

    /// Prints the grid's dataset with one column per grid column (hidden ones included):
    /// a bold title over the field's values, right-aligned for numbers.
    void CriaRelatorio(ui::DatasetGrid *grid);

private:
    void addColumn(const QString &fieldName, const QString &title, int width, db::FieldType type);
    int nextLeft() const;
    /// Pixels the four footer items move when the page turns landscape.
    static constexpr int kLandscapeShift = 328;
};

}  // namespace korva
