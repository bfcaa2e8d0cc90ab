// A process started with standard streams closed: each closed one becomes /dev/null, open
// the opposite way, and the next file opened gets a number past them. Each case runs in a
// child of its own, which closes the descriptors and reports what it finds.

#include "process/standardstreams.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child found, one bit a fault, 0 when all held.
enum Fault : int {
    HelperFailed = 1,
    StillClosed = 2,
    NotDevNull = 4,
    WrongMode = 8,
    OpenStreamTouched = 16,
    NextOpenTooLow = 32,
};

bool sameFile(int fd, const struct stat& expected)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_dev == expected.st_dev &&
           info.st_ino == expected.st_ino;
}

int childChecks(const QList<int>& closed)
{
    struct stat devNull {};
    struct stat before[3]{};
    if (::stat("/dev/null", &devNull) != 0)
        return NotDevNull;
    for (int fd = 0; fd <= 2; ++fd)
        ::fstat(fd, &before[fd]);
    for (const int fd : closed)
        ::close(fd);

    int faults = mnsx::openClosedStandardStreams() ? 0 : HelperFailed;
    for (int fd = 0; fd <= 2; ++fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1) {
            faults |= StillClosed;
            continue;
        }
        if (!closed.contains(fd)) {
            if (!sameFile(fd, before[fd]))
                faults |= OpenStreamTouched;
            continue;
        }
        if (!sameFile(fd, devNull))
            faults |= NotDevNull;
        if ((flags & O_ACCMODE) != (fd == 0 ? O_WRONLY : O_RDONLY))
            faults |= WrongMode;
    }
    const int next = ::open("/dev/null", O_RDONLY);
    if (next < 3)
        faults |= NextOpenTooLow;
    return faults;
}

} // namespace

class TestStandardStreams : public QObject {
    Q_OBJECT

private slots:
    void closedStreamsBecomeDevNull_data();
    void closedStreamsBecomeDevNull();
    void aClosedStreamStillFailsToBeUsed();
};

void TestStandardStreams::closedStreamsBecomeDevNull_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("none closed") << QList<int>{};
    QTest::newRow("standard input") << QList<int>{0};
    QTest::newRow("standard output") << QList<int>{1};
    QTest::newRow("standard error") << QList<int>{2};
    QTest::newRow("input and error, output left open between them") << QList<int>{0, 2};
    QTest::newRow("all three") << QList<int>{0, 1, 2};
}

void TestStandardStreams::closedStreamsBecomeDevNull()
{
    QFETCH(QList<int>, closed);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(childChecks(closed));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestStandardStreams::aClosedStreamStillFailsToBeUsed()
{
    // Writing to a closed standard output fails, and a program reports it; so it must still
    // once the descriptor is taken. Likewise a read from a closed standard input.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(0);
        ::close(1);
        if (!mnsx::openClosedStandardStreams())
            ::_exit(1);
        char byte = 'x';
        const bool writeFailed = ::write(1, &byte, 1) < 0 && errno == EBADF;
        const bool readFailed = ::read(0, &byte, 1) < 0 && errno == EBADF;
        ::_exit(writeFailed && readFailed ? 0 : 2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_GUILESS_MAIN(TestStandardStreams)
#include "tst_standardstreams.moc"
