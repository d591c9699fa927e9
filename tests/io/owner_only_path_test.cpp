/*
 * Tests untrustedPathReason and createOwnerOnlyFolder. untrustedPathReason returns an empty string
 * for a path the given owner may trust, and otherwise a Portuguese reason. createOwnerOnlyFolder
 * creates a folder and its parents for the owner alone. The table test changes permissions for a
 * row, checks the reason, then restores the earlier permissions so later rows see the entries as
 * created. The second test checks a new folder's mode and shows that an existing folder is
 * accepted unchanged while a path through a file fails.
 */
#include "platform/io/owner_only_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::io;

// Each entry is checked as it is, against the owner the caller trusts (another owner id
// stands in for another user: only root could hand a file over).
TEST(OwnerOnlyPathTest, OnlyTheOwnersOwnEntriesAreTrusted)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    const QString file = dir.filePath(QStringLiteral("arquivo"));
    const QString link = dir.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(createOwnerOnlyFolder(folder));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Clears any group or other bits the umask may have left, so the file starts out owner-only.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::link(folder, link));
    const unsigned me = currentOwner();

    const struct {
        QString path;
        PathKind kind;
        // The rows that pass me + 1 expect a reason quoting the entry's real uid (me), not the
        // owner the caller asked for.
        unsigned owner;
        // Qt flags hold one hex digit each for owner, user, group and other. The reason prints the
        // owner, group and other digits as octal, so 0x6602 reads as 0602 and 0x7775 as 0775. In
        // the 0775 row, group write alone is refused, while 0x7755 passes.
        QFileDevice::Permissions permissions;  // 0: as created
        // An empty reason means trusted, and a missing path also gives an empty reason. A symlink
        // is refused even when it points to the owner's own folder, and a trailing slash doesn't
        // make the check follow it.
        QString reason;
    } cases[] = {
        {folder, PathKind::Folder, me, {}, QString()},
        {file, PathKind::File, me, {}, QString()},
        {dir.filePath(QStringLiteral("ausente")), PathKind::File, me, {}, QString()},
        {folder, PathKind::Folder, me + 1, {}, QStringLiteral("pertence a outro usuário (uid %1)").arg(me)},
        {file, PathKind::File, me + 1, {}, QStringLiteral("pertence a outro usuário (uid %1)").arg(me)},
        {folder, PathKind::Folder, me, QFileDevice::Permissions(0x7777),
         QStringLiteral("outros usuários têm permissão de escrita (permissões 0777)")},
        {folder, PathKind::Folder, me, QFileDevice::Permissions(0x7775),
         QStringLiteral("outros usuários têm permissão de escrita (permissões 0775)")},
        {file, PathKind::File, me, QFileDevice::Permissions(0x6602),
         QStringLiteral("outros usuários têm permissão de escrita (permissões 0602)")},
        {folder, PathKind::Folder, me, QFileDevice::Permissions(0x7755), QString()},  // others may read, not write
        {link, PathKind::Folder, me, {}, QStringLiteral("é um link simbólico")},
        {link + u'/', PathKind::Folder, me, {}, QStringLiteral("é um link simbólico")},
        {file, PathKind::Folder, me, {}, QStringLiteral("não é uma pasta")},
        {folder, PathKind::File, me, {}, QStringLiteral("não é um arquivo comum")},
    };
    for (const auto &c : cases) {
        const QFileDevice::Permissions before = QFile::permissions(c.path);
        if (c.permissions) {
            ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions));
        }
        EXPECT_EQ(untrustedPathReason(c.path, c.kind, c.owner), c.reason) << c.path.toStdString();
        // The restore makes each row independent of the permissions an earlier row set.
        QFile::setPermissions(c.path, before);
    }
}

TEST(OwnerOnlyPathTest, AFolderIsCreatedForItsOwnerAloneAndAnExistingOneIsLeftAsItIs)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/b/VELQUORA/"));
    ASSERT_TRUE(createOwnerOnlyFolder(folder));
    // The 0x7077 mask drops the user digit, which mirrors the owner for the running process, and
    // keeps owner, group and other. Only owner rwx may remain.
    EXPECT_EQ(QFileInfo(QDir::cleanPath(folder)).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString open = dir.filePath(QStringLiteral("aberta"));
    ASSERT_TRUE(QDir().mkdir(open));
    QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
    EXPECT_TRUE(createOwnerOnlyFolder(open));
    // The existing 0777 folder is reported as created and keeps every bit it had.
    EXPECT_EQ(QFile::permissions(open) & 0x7077, QFileDevice::Permissions(0x7077));  // judged by the check, not changed

    QFile file(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fails because a component of the path is a regular file.
    EXPECT_FALSE(createOwnerOnlyFolder(dir.filePath(QStringLiteral("arquivo/sub"))));
}
