// bench_soak [calls] [keys]: the main window under a long storm of link calls and key
// presses, offscreen, on a bus of its own; prints the calls answered, the time per call
// and the resident memory at checkpoints, and ends non-zero when a call went
// unanswered or memory kept growing after the warm-up.
//
// The window runs in this process rather than as a separate mnsx50: key presses can
// only reach an offscreen window from inside its own process (there is no display to
// send them through). It is the same window, handlers and link source as mnsx50's,
// served on the main thread exactly as there; the client calls come over a real bus
// connection from a second thread, and between them the main thread presses keys on
// the window with Qt's test events, which pass through the same key preview,
// shortcuts and widgets as a user's keys.

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"
#include "keypresser.h"
#include "residentmemory.h"
#include "soakclient.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr long WarmUpCalls = 50000;
// Growth after the warm-up that still counts as flat. Resident memory also takes in
// library code paged in the first time a rare path runs; the heap is the program's.
constexpr long FlatKiB = 4096;
constexpr long FlatHeapKiB = 512;

// The standard catalogue beside the program when it has been built; else one of
// our own with Temperature as category 7 and more categories than design buttons.
bool writeCatalogue(const QString& path)
{
    const QString standard = QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT");
    if (QFile::exists(standard)) {
        std::printf("catalogue: %s\n", qPrintable(standard));
        return QFile::copy(standard, path);
    }
    std::printf("catalogue: generated (no %s)\n", qPrintable(standard));
    mnsx::Catalogue catalogue;
    for (int c = 1; c <= 20; ++c) {
        catalogue.setCategoryName(c, c == 7 ? "Temp" : "Category " + std::to_string(c));
        const int units = c == 7 ? 4 : 3 + c % 9;
        for (int u = 1; u <= units; ++u)
            catalogue.setUnit(u, c, "Unit " + std::to_string(u), std::to_string(u * 2.5));
    }
    catalogue.setCategoryCount(20);
    std::ofstream(path.toStdString(), std::ios::binary) << mnsx::writeCatalogue(catalogue);
    return true;
}

struct PrivateBus {
    QProcess daemon;
    QString address;

    bool start()
    {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=" MNSX_PRIVATE_BUS_CONFIG),
                      QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon.waitForStarted(5000))
            return false;
        while (!daemon.canReadLine() && daemon.waitForReadyRead(5000)) {
        }
        address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
};

double percentileMicroseconds(std::vector<std::int64_t> ns, double share)
{
    if (ns.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(ns.size() - 1));
    std::nth_element(ns.begin(), ns.begin() + static_cast<std::ptrdiff_t>(rank), ns.end());
    return static_cast<double>(ns[rank]) / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
    const long keys = argc > 2 ? std::atol(argv[2]) : 50000;
    if (calls <= 0 || keys < 0 || keys > calls) {
        std::fprintf(stderr, "usage: bench_soak [calls] [keys, at most calls]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    PrivateBus bus;
    if (!folder.isValid() || !writeCatalogue(folder.filePath("MNSX.DAT")) || !bus.start()) {
        std::fprintf(stderr, "bench_soak: cannot set up the folder or the private bus\n");
        return 2;
    }

    const mnsx::soak::ResidentMemory before = mnsx::soak::residentMemory();
    mnsx::MensurixForm window(folder.path().toStdString() + "/");
    window.setLinkBus(QDBusConnection::connectToBus(bus.address, QStringLiteral("soak-server")));
    if (!window.Form_Load() || !window.view().link.isRunning()) {
        std::fprintf(stderr, "bench_soak: the window did not load with its link: %s\n",
                     window.fatalError().c_str());
        return 2;
    }
    window.view().form.window()->activateWindow();
    (void)QTest::qWaitForWindowActive(window.view().form.window());
    const mnsx::soak::ResidentMemory loaded = mnsx::soak::residentMemory();

    const long keyEvery = keys > 0 ? calls / keys : 0;
    mnsx::soak::KeyPresser presser(window, 7);
    mnsx::soak::SoakClient client(bus.address, calls, keyEvery, 10000, 11);
    QObject::connect(&client, &mnsx::soak::SoakClient::keyWanted, &presser,
                     &mnsx::soak::KeyPresser::pressOne, Qt::BlockingQueuedConnection);
    QObject::connect(&client, &QThread::finished, &app, &QCoreApplication::quit);
    client.start();
    QApplication::exec();
    client.wait();

    const mnsx::soak::ClientReport& r = client.report();
    const mnsx::soak::ResidentMemory after = mnsx::soak::residentMemory();
    std::printf("calls sent        %ld\n", r.calls);
    std::printf("calls answered    %ld (%ld replies, %ld refusals the link defines)\n", r.answered,
                r.replies, r.expectedErrors);
    std::printf("unexpected        %ld%s%s\n", r.unexpected, r.unexpected ? ", first: " : "",
                qPrintable(r.firstUnexpected));
    std::printf("key presses       %ld (modal boxes closed: %ld)\n", presser.pressed(),
                presser.boxesClosed());
    std::printf("elapsed           %.1f s\n", r.seconds);
    std::printf("time per call     %.1f us on average (keys included), median %.1f us, "
                "99th percentile %.1f us\n",
                r.seconds * 1e6 / static_cast<double>(std::max(r.calls, 1L)),
                percentileMicroseconds(r.callNs, 0.5), percentileMicroseconds(r.callNs, 0.99));
    std::printf("resident memory   %ld KiB before the window, %ld KiB loaded, %ld KiB final, "
                "%ld KiB peak\n",
                before.currentKiB, loaded.currentKiB, after.currentKiB, after.peakKiB);
    std::printf("checkpoints       calls    seconds  resident  anonymous  file pages  heap in use"
                "  heap held  (KiB)\n");
    const mnsx::soak::Checkpoint* warm = nullptr;
    long highestResident = 0;
    long highestHeap = 0;
    for (const auto& point : r.checkpoints) {
        const auto& m = point.memory;
        std::printf("                  %-8ld %-8.1f %-9ld %-10ld %-11ld %-12ld %ld\n", point.calls,
                    point.secondsSinceStart, m.currentKiB, m.anonymousKiB, m.fileKiB,
                    m.heapInUseKiB, m.heapHeldKiB);
        if (point.calls == WarmUpCalls)
            warm = &point;
        if (point.calls > WarmUpCalls) {
            highestResident = std::max(highestResident, m.currentKiB);
            highestHeap = std::max(highestHeap, m.heapInUseKiB);
        }
    }

    const long expectedKeys = keyEvery > 0 ? calls / keyEvery : 0;
    bool ok = r.answered == r.calls && r.unexpected == 0 && presser.pressed() == expectedKeys;
    if (warm) {
        const long residentGrowth = highestResident - warm->memory.currentKiB;
        const long heapGrowth = highestHeap - warm->memory.heapInUseKiB;
        std::printf(
            "after warm-up     at %ld calls: resident %ld KiB, heap %ld KiB; highest later: "
            "resident %+ld KiB, heap %+ld KiB\n",
            WarmUpCalls, warm->memory.currentKiB, warm->memory.heapInUseKiB, residentGrowth,
            heapGrowth);
        ok = ok && residentGrowth <= FlatKiB && heapGrowth <= FlatHeapKiB;
    }
    std::printf("verdict           %s\n",
                ok ? "every call answered, memory flat after warm-up" : "FAILED");

    window.act().unload();
    QDBusConnection::disconnectFromBus(QStringLiteral("soak-server"));
    return ok ? 0 : 1;
}
