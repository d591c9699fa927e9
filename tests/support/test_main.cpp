// Entry point of every test program: a QApplication on the offscreen platform (widget
// tests need one, database tests do not mind), then GoogleTest.
#include "platform/core/format_settings.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    korva::FormatSettings::reset();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
