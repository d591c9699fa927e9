/*
 * Builds the base layout of the printed lists in code. The page header band holds a logo image, a
 * bold right-aligned title and a rule. The page footer band holds the system line, the print date
 * and time, and the page number. The image starts with a painted default picture, and
 * CarregaLogotipo swaps in the company's logo when printing begins. The tag on the image limits
 * that lookup to once per report object. Preview hands the finished report to the preview window.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Preview.h"
#include "host/database_helpers.h"

#include <QPainter>

namespace korva {

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent) : print::BandedReport(parent)
{
    setTitle(QStringLiteral("Visualização"));
    // A report without data rows still prints its page with header and footer.
    setPrintIfEmpty(true);

    QRBand2 = addBand(QStringLiteral("QRBand2"), print::BandType::PageHeader, 56);
    QRImage1 = new print::ReportImage(QRBand2, QStringLiteral("QRImage1"));
    QRImage1->setLeft(4);
    QRImage1->setTop(2);
    QRImage1->setWidth(145);
    QRImage1->setHeight(47);
    QRImage1->setStretch(true);
    // The painted picture stays on the page until CarregaLogotipo replaces it, and it also stays
    // when the company's logo cannot be had.
    QRImage1->setPicture(defaultLogo());
    QRLabel1 = new print::ReportLabel(QRBand2, QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"));
    QRLabel1->setTop(26);
    QRLabel1->setHeight(22);
    QRLabel1->setAutoSize(true);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAlignment(print::Alignment::Right);
    QFont titleFont = QRLabel1->font();
    titleFont.setPointSizeF(13);
    titleFont.setBold(true);
    QRLabel1->setFont(titleFont);
    QRShape2 = new print::ReportShape(QRBand2, QStringLiteral("QRShape2"));
    QRShape2->setTop(49);

    QRBand4 = addBand(QStringLiteral("QRBand4"), print::BandType::PageFooter, 33);
    ShapeRodape = new print::ReportShape(QRBand4, QStringLiteral("ShapeRodape"));
    ShapeRodape->setTop(4);
    QRLabel4 = new print::ReportLabel(QRBand4, QStringLiteral("QRLabel4"), QStringLiteral(" KORVA - Sistemas Corporativos"));
    QRLabel4->setAlignToBand(true);
    QRLabel4->setAutoSize(true);
    QRLabel5 = new print::ReportLabel(QRBand4, QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"));
    QRLabel5->setLeft(388);
    QRSysData1 = new print::ReportSysData(QRBand4, QStringLiteral("QRSysData1"), print::ReportSysData::Data::DateTime);
    QRSysData1->setLeft(446);
    QRSysData1->setWidth(130);
    QRLabel6 = new print::ReportLabel(QRBand4, QStringLiteral("QRLabel6"), QStringLiteral("Página:"));
    QRLabel6->setLeft(624);
    QRSysData2 = new print::ReportSysData(QRBand4, QStringLiteral("QRSysData2"), print::ReportSysData::Data::PageNumber);
    QRSysData2->setAlignToBand(true);
    QRSysData2->setAlignment(print::Alignment::Right);
    QRSysData2->setWidth(40);
    // All five footer elements get a top of 12, so they sit on one line below the rule placed at
    // 4.
    for (print::ReportElement *e : std::initializer_list<print::ReportElement *>{QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        e->setTop(12);

    // Both the report's hook and the header band's hook call the same loader. The tag test inside
    // it makes every call after the first return at once.
    beforePrint = [this] { CarregaLogotipo(); };
    QRBand2->beforePrint = [this] { CarregaLogotipo(); };
}

// A 290 by 94 picture: a filled rounded square with a white letter, and the system's name beside
// it in the same colour.
QImage TF_Relatorio_Default5::defaultLogo()
{
    QImage logo(290, 94, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x4c, 0x7e));
    p.drawRoundedRect(QRect(4, 10, 74, 74), 14, 14);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(52);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(4, 10, 74, 74), Qt::AlignCenter, QStringLiteral("K"));
    p.setPen(QColor(0x2b, 0x4c, 0x7e));
    f.setPixelSize(40);
    p.setFont(f);
    p.drawText(QRect(90, 10, 196, 74), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KORVA"));
    return logo;
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // Tag 0 means the logo has not been tried yet, and a disabled image is never loaded.
    if (!QRImage1->enabled() || QRImage1->tag() != 0)
        return;
    // The tag is set before the attempt, so a failed load is not retried on each page header.
    QRImage1->setTag(1);
    try {
        QRImage1->setPicture(LogotipoEmpresa());
    } catch (...) {
        // A logo that cannot be had leaves the area as it is: the listing still prints.
    }
}

void TF_Relatorio_Default5::Preview()
{
    TF_Preview preview;
    preview.setInitialZoom(1);
    preview.Execute(this);
}

}  // namespace korva
