/*
 * Keeps one HostSession for the whole process behind a single mutex; current hands out a copy, and
 * each setter changes its field under the same lock, so a reader never sees a half-written value.
 */
#include "hostdb/host_session.h"

#include <QMutex>
#include <QMutexLocker>

namespace korva::hostdb {

namespace {
// Function-local statics are built on first use, so the lock and the session exist before any
// caller needs them.
QMutex &lock()
{
    static QMutex m;
    return m;
}
HostSession &session()
{
    static HostSession s;
    return s;
}
}  // namespace

HostSession HostSession::current()
{
    QMutexLocker locker(&lock());
    return session();
}

void HostSession::set(const HostSession &value)
{
    QMutexLocker locker(&lock());
    session() = value;
}

void HostSession::setCompany(int company)
{
    QMutexLocker locker(&lock());
    session().company = company;
}

void HostSession::setUser(const QString &user)
{
    QMutexLocker locker(&lock());
    session().user = user.toUpper();
}

void HostSession::setProgram(const QString &program)
{
    QMutexLocker locker(&lock());
    session().program = program;
}

void HostSession::markNlsParametersSet()
{
    QMutexLocker locker(&lock());
    session().nlsParametersSet = true;
}

void HostSession::setRole(const QString &role)
{
    QMutexLocker locker(&lock());
    session().role = role;
}

void HostSession::reset()
{
    set(HostSession{});
}

}  // namespace korva::hostdb
