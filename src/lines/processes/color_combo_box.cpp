/*
 * A combo box of named colours, each item carrying its RGB value as item data, followed by a last
 * "Outra cor..." item with no data that opens a colour dialog. New colours, whether set from a
 * field or picked in the dialog, are inserted before that item so it stays last. rgbChosen is
 * emitted only when the user picks a colour, never from setRgb.
 */
#include "lines/processes/color_combo_box.h"

#include "platform/core/failure_handler.h"
#include "platform/ui/modal_window.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace korva {

namespace {

QIcon swatch(int rgb)
{
    // A 16×12 fill with a one-pixel outline in the painter's default pen.
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor::fromRgb(QRgb(rgb)));
    QPainter(&pixmap).drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

}  // namespace

ColorComboBox::ColorComboBox(QWidget *parent) : QComboBox(parent)
{
    const struct {
        const char *name;
        int rgb;
    } named[] = {{"Vermelho", 0xFF0000}, {"Laranja", 0xFF8000}, {"Amarelo", 0xFFFF00}, {"Verde", 0x00A000},
                 {"Verde-claro", 0x80FF80}, {"Azul", 0x0000FF}, {"Azul-claro", 0x80C0FF}, {"Roxo", 0x800080},
                 {"Cinza", 0x808080}, {"Preto", 0x000000}, {"Branco", 0xFFFFFF}};
    for (const auto &c : named)
        addColour(QString::fromUtf8(c.name), c.rgb);
    addItem(QStringLiteral("Outra cor..."));
    // Starts with nothing selected.
    setCurrentIndex(-1);
    setMinimumWidth(160);
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([&] { entryActivated(index); }); });
}

int ColorComboBox::addColour(const QString &name, int rgb)
{
    // Inserts just before a last item that has no data (the "Outra cor..." item), otherwise
    // appends. Example: with 11 colours and "Outra cor..." at 11, a new colour goes to 11 and
    // "Outra cor..." moves to 12.
    const int at = count() > 0 && itemData(count() - 1).isNull() ? count() - 1 : count();
    insertItem(at, swatch(rgb), name, rgb);
    return at;
}

std::optional<int> ColorComboBox::rgb() const
{
    // Index -1 and the "Outra cor..." item both give no colour.
    const QVariant data = currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
    if (data.isNull())
        return std::nullopt;
    return data.toInt();
}

void ColorComboBox::setRgb(std::optional<int> rgb)
{
    if (!rgb) {
        setCurrentIndex(-1);
        return;
    }
    int index = findData(*rgb);
    if (index < 0)
        index = addColour(QColor::fromRgb(QRgb(*rgb)).name().toUpper(), *rgb);
    setCurrentIndex(index);
}

// Any colour item emits at once. "Outra cor..." opens the dialog at the current colour, or white
// if there is none. A cancel restores the previous selection, since activating the item has
// already selected it. An accepted colour is masked to 24 bits, selected (and added if new), and
// then emitted.
void ColorComboBox::entryActivated(int index)
{
    if (index != otherColourIndex()) {
        emit rgbChosen();
        return;
    }
    const std::optional<int> before = rgb();
    QColorDialog dialog(before ? QColor::fromRgb(QRgb(*before)) : QColor(Qt::white), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ui::execModal(dialog) != QDialog::Accepted) {
        setRgb(before);
        return;
    }
    setRgb(int(dialog.selectedColor().rgb() & 0xFFFFFF));
    emit rgbChosen();
}

}  // namespace korva
