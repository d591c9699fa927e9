/*
 * Builds a listing report whose columns come from a data grid at run time. The constructor
 * reshapes the inherited bands and adds an empty column-header band and a detail band.
 * CriaRelatorio binds the grid's dataset and calls addColumn for each grid column in order. Each
 * call places a title in the header band and a field text below it with the same left and width,
 * and nextLeft reads the header band to find the next free left.
 */
#include "framework/U_Listagem5.h"

#include "platform/ui/dataset_grid.h"

namespace korva {

TF_Listagem5::TF_Listagem5(QObject *parent) : TF_Relatorio_Default5(parent)
{
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setHeight(61);
    QRShape2->setEnabled(false);
    for (print::ReportElement *e : QRBand4->elements())
        e->setTop(4);
    QRLabel5->setLeft(393);
    QRSysData1->setLeft(451);
    ShapeRodape->setEnabled(false);

    // Both bands start empty; nextLeft treats an empty header band as the start of the first
    // column.
    ColumnHeaderBand1 = addBand(QStringLiteral("ColumnHeaderBand1"), print::BandType::ColumnHeader, 20);
    DetailBand1 = addBand(QStringLiteral("DetailBand1"), print::BandType::Detail, 17);
}

void TF_Listagem5::CriaRelatorio(ui::DatasetGrid *grid)
{
    // A null grid, or a grid with no dataset, leaves the report bound to nothing and without
    // columns.
    db::Query *dataset = grid ? grid->dataset() : nullptr;
    setDataset(dataset);
    if (!dataset)
        return;
    for (const ui::DatasetGrid::Column &column : grid->columns()) {
        const int field = dataset->fieldIndex(column.fieldName);
        // A field name the dataset does not know gets Unknown, so it prints left-aligned.
        const db::FieldType type = field >= 0 ? dataset->fieldDefs().at(size_t(field)).type : db::FieldType::Unknown;
        addColumn(column.fieldName, column.title, column.width, type);
    }
}

int TF_Listagem5::nextLeft() const
{
    // Only titles are scanned, since each detail text shares its title's left and width.
    const auto elements = ColumnHeaderBand1->elements();
    if (elements.isEmpty())
        return 1;
    int right = 0;
    for (const print::ReportElement *e : elements)
        right = std::max(right, e->right());
    // E.g. rightmost title ending at 81: the next column starts at 91.
    return right + 10;
}

void TF_Listagem5::addColumn(const QString &fieldName, const QString &title, int width, db::FieldType type)
{
    const bool number = type == db::FieldType::Integer || type == db::FieldType::Float;
    const print::Alignment alignment = number ? print::Alignment::Right : print::Alignment::Left;
    const int left = nextLeft();
    const int index = int(ColumnHeaderBand1->elements().size());

    auto *label = new print::ReportLabel(ColumnHeaderBand1, QStringLiteral("QRLabelColuna%1").arg(index), title);
    label->setAutoSize(false);
    label->setWidth(width);
    label->setLeft(left);
    label->setTop(3);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(alignment);
    label->setTransparent(true);

    auto *text = new print::ReportDBText(DetailBand1, QStringLiteral("QRDBTextColuna%1").arg(index), dataset(), fieldName);
    text->setAutoSize(false);
    text->setWidth(label->width());
    text->setLeft(label->left());
    text->setTop(1);
    text->setHeight(15);
    text->setAlignment(alignment);

    // The page turns landscape at most once, because after the switch the orientation is no longer
    // Portrait.
    if (text->right() > bandWidth() && orientation() == QPageLayout::Portrait) {
        setOrientation(QPageLayout::Landscape);
        for (print::ReportElement *e : std::initializer_list<print::ReportElement *>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
            e->setLeft(e->left() + kLandscapeShift);
    }
    // Checked again against the current band width; a column still past the edge is removed from
    // both bands, so later columns are placed as if it never existed.
    if (text->right() > bandWidth()) {
        delete label;
        delete text;
    }
}

}  // namespace korva
