#pragma once
// One demo plant per test program, copied for each test: creating the plant takes far
// longer than copying its files. A fixture calls createPristine() in SetUpTestSuite(),
// removePristine() in TearDownTestSuite() and copyTo() in SetUp().

#include "hostdb/demo_plant.h"
#include "temp_database.h"

#include <QFile>
#include <memory>

namespace korva::test {

class DemoPlantCopy {
public:
    static void createPristine()
    {
        pristine() = std::make_unique<TempDatabase>();
        hostdb::createDemoPlant(pristine()->path());
    }
    static void removePristine() { pristine().reset(); }

    /// Copies the pristine plant with its sequences to `target`; false when a file failed.
    static bool copyTo(const TempDatabase &target)
    {
        for (const QString &suffix : {QString(), QStringLiteral("-sequences")})
            if (!QFile::copy(pristine()->path() + suffix, target.path() + suffix))
                return false;
        return true;
    }

private:
    static std::unique_ptr<TempDatabase> &pristine()
    {
        static std::unique_ptr<TempDatabase> db;
        return db;
    }
};

}  // namespace korva::test
