#pragma once
// A database file in a fresh temporary folder, removed with the folder at the end of a test.

#include <QTemporaryDir>
#include <QString>

namespace korva::test {

class TempDatabase {
public:
    QString path() const { return dir_.filePath(QStringLiteral("plant.db")); }
    QString connectionString() const { return QStringLiteral("sqlite:") + path(); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace korva::test
