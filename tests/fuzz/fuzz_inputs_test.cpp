// Every fuzz target over its seed corpus and over every input a fuzzing run ever found
// (fuzz/corpus/<target>, fuzz/regressions/<target>): what broke a unit once stays mended.
// An input listed in fuzz/regressions/open-findings still breaks a unit that another part
// of the tree mends: it is reported, and fails the test once it passes, so the list stays
// true.
#include "fuzz_targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>
#include <iostream>

using namespace korva::fuzz;

namespace {

struct Case {
    const Target *target;
    QString file;
};

std::vector<Case> inputs()
{
    std::vector<Case> cases;
    for (const Target &t : targets()) {
        for (const char *folder : {"corpus", "regressions"}) {
            const QDir dir(QStringLiteral(KORVA_FUZZ_DIR "/%1/%2").arg(QLatin1String(folder), QLatin1String(t.name)));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                cases.push_back({&t, dir.filePath(name)});
        }
    }
    return cases;
}

// "<target>/<file>" of the inputs listed as open findings.
QSet<QString> openFindings()
{
    QSet<QString> open;
    QFile f(QStringLiteral(KORVA_FUZZ_DIR "/regressions/open-findings"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return open;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            open.insert(line.section(u' ', 0, 0));
    }
    return open;
}

// What the input broke, or empty when it kept every promise.
std::string brokenBy(const Case &c, const QByteArray &bytes)
{
    try {
        c.target->run(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    } catch (const PropertyViolation &v) {
        return v.what();
    } catch (const std::exception &e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

}  // namespace

TEST(FuzzInputsTest, EveryTargetHasSeeds)
{
    for (const Target &t : targets())
        EXPECT_FALSE(QDir(QStringLiteral(KORVA_FUZZ_DIR "/corpus/%1").arg(QLatin1String(t.name))).isEmpty()) << t.name;
}

TEST(FuzzInputsTest, EverySeedAndFoundInputKeepsItsUnitsPromises)
{
    const std::vector<Case> cases = inputs();
    ASSERT_FALSE(cases.empty());
    const QSet<QString> open = openFindings();
    for (const Case &c : cases) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file.toStdString();
        const std::string broken = brokenBy(c, f.readAll());
        const QString name = QLatin1String(c.target->name) + u'/' + QFileInfo(c.file).fileName();
        if (!open.contains(name)) {
            EXPECT_EQ(broken, "") << c.file.toStdString();
        } else if (broken.empty()) {
            ADD_FAILURE() << name.toStdString() << " passes now: remove its line from fuzz/regressions/open-findings";
        } else {
            std::cout << "open finding " << name.toStdString() << ": " << broken << '\n';
        }
    }
}
