#pragma once

#include <QString>

// Lets one copy of the program at a time hold a lock file: the one in the user's runtime folder
// (one copy per login), or the one beside the private database's data (one copy per data folder).
// The first copy holds an exclusive lock on the file for as long as it keeps this object; the
// system drops the lock when the process ends for any reason, so a copy that was killed never
// blocks the next start.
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
