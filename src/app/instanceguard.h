#pragma once

#include <QString>

// Lets one copy of the program run per user login. The first copy holds an exclusive lock on a
// file in the user's runtime folder for as long as it runs; the system drops the lock when the
// process ends for any reason, so a copy that was killed never blocks the next start.
class InstanceGuard {
public:
    explicit InstanceGuard(const QString& lockFilePath);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when another copy holds the lock. A lock file that cannot be opened or locked for
    // any other reason lets the program run unguarded.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }

    static QString defaultLockFilePath();

private:
    int fd_ = -1;
    bool anotherCopyRuns_ = false;
};
