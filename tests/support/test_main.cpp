// Entry point of every test program: a QApplication on the offscreen platform (widget
// tests need one, database tests do not mind), then GoogleTest.
#include "platform/core/format_settings.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform says, on every window shown, that it cannot do what a window
// manager does (size hints, raising); that says nothing about the test and buries what does.
void withoutPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtDefault(type, context, message);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qtDefault = qInstallMessageHandler(withoutPlatformNoise);
    QApplication app(argc, argv);
    korva::FormatSettings::reset();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
