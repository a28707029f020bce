#include "instanceguard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

InstanceGuard::InstanceGuard(const QString& lockFilePath)
{
    // The descriptor must not leak into programs that we start, or they would hold the lock.
    fd_ = ::open(QFile::encodeName(lockFilePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        anotherCopyRuns_ = (errno == EWOULDBLOCK);
        ::close(std::exchange(fd_, -1));
    }
}

InstanceGuard::~InstanceGuard()
{
    // The file stays: removing it would let a third copy lock a new file beside a second one
    // that still waits on the old.
    if (fd_ >= 0)
        ::close(fd_);
}

QString InstanceGuard::defaultLockFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/InstanciaIniciada.lock");
}
