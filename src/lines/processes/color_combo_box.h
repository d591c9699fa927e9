#pragma once
// The colour drop-down of an indicator item: a list of named colours with their swatches,
// and a last entry that lets the user pick any colour (through the modal path, so that
// tests answer it). Colours are RGB values (0xRRGGBB), as the item table keeps them.

#include <QComboBox>
#include <optional>

namespace korva {

class ColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorComboBox(QWidget *parent = nullptr);

    /// The colour chosen, none when nothing is.
    std::optional<int> rgb() const;
    /// Shows a colour (adding it to the list when it is none of the named ones); none
    /// clears the choice.
    void setRgb(std::optional<int> rgb);
    /// The entry that opens the colour dialog.
    int otherColourIndex() const { return count() - 1; }

signals:
    /// The user chose a colour (from the list or the dialog).
    void rgbChosen();

private:
    void entryActivated(int index);
    int addColour(const QString &name, int rgb);
};

}  // namespace korva
