#pragma once
// U_Relatorio_Default5: TF_Relatorio_Default5, the base page layout of the system's printed
// lists. A4 portrait with 10 mm margins; a page header with the company logo and the title,
// a page footer with the system line, the print date and time and the page number.

#include "platform/print/banded_report.h"
#include "platform/print/report_element.h"

namespace korva {

class TF_Relatorio_Default5 : public print::BandedReport {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);

    print::ReportBand *QRBand2;  // page header
    print::ReportImage *QRImage1;
    print::ReportLabel *QRLabel1;
    print::ReportShape *QRShape2;
    print::ReportBand *QRBand4;  // page footer
    print::ReportLabel *QRLabel4;
    print::ReportLabel *QRLabel5;
    print::ReportSysData *QRSysData1;
    print::ReportLabel *QRLabel6;
    print::ReportSysData *QRSysData2;
    print::ReportShape *ShapeRodape;

    /// Puts the company's logo into QRImage1, once per report object (tag 1 marks it).
    /// A company without a logo leaves the area empty; any failure is ignored.
    void CarregaLogotipo();
    /// Shows the report in the preview window, maximized and zoomed to fit the page;
    /// returns when the preview is closed.
    void Preview();

private:
    static QImage defaultLogo();
};

}  // namespace korva
