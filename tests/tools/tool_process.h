#pragma once
// Runs one of the project's programs as a person runs it, on a machine without a display,
// and gives back its exit status and what it printed.

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace korva::test {

struct ToolRun {
    int status = -1;  // -1: it crashed or did not end
    std::string out, err;
};

/// Runs `program` with `arguments`, writing `input` to its standard input and closing it.
/// A run that does not end within the bound fails the test and is killed.
inline ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForStarted(30000)) << program.toStdString();
    p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(60000);
    EXPECT_TRUE(finished) << program.toStdString() << " " << arguments.join(u' ').toStdString();
    if (!finished)
        p.kill();
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

/// The two programs, as built beside this test.
inline ToolRun korvaHost(const QStringList &arguments)
{
    return runTool(QStringLiteral(KORVA_HOST_EXE), arguments);
}
inline ToolRun korvaHostdb(const QStringList &arguments, const QByteArray &input = {})
{
    return runTool(QStringLiteral(KORVA_HOSTDB_EXE), arguments, input);
}

}  // namespace korva::test
