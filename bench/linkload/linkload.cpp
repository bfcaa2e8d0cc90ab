/*
 * Drives the converter with random calls and then checks that it still behaves as before. A run
 * takes a reference snapshot, sends and times the calls one by one, repeats the same set-up and
 * compares, and finally checks that the watcher saw the last result. Failed calls in the storm are
 * counted in the report, while the checks around it add to a shared list of problems and carry on,
 * so one run can show several faults. The converter must be started before the run and ended after
 * it.
 */
#include "linkload.h"

#include "changedwatcher.h"
#include "randomcalls.h"

#include "converter.h"
#include "running.h"
#include "stage.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace mnsx::linkload {

namespace {
const QStringList Items = {"Category", "FromUnit",  "ToUnit",  "SetAmt", "FromAmt", "CatLabel",
                           "ToAmt",    "FromLabel", "ToLabel", "Label1", "Label2"};
// The items a conversion set-up rewrites; Label1 and Label2 the program never writes.
const QStringList SetUpItems = {"Category", "FromUnit", "ToUnit",    "SetAmt", "FromAmt",
                                "CatLabel", "ToAmt",    "FromLabel", "ToLabel"};
// Applies to the storm and the checks alike. A slow answer within 30 s therefore counts as a long
// round trip and not as a failure.
constexpr int CallTimeoutMs = 30000;

using Snapshot = QMap<QString, QString>;
} // namespace

// Takes the nearest rank, so each result is a time that was really measured. The sample is a copy,
// and sorting it leaves the caller's order as it was. An empty sample gives a default result.
Percentiles percentiles(std::vector<std::int64_t> sample)
{
    Percentiles result;
    if (sample.empty())
        return result;
    std::sort(sample.begin(), sample.end());
    const auto rank = [&sample](double p) {
        // With four samples, 0.5 gives ceil(2) - 1 = 1, the second smallest, and 0.99 gives
        // ceil(3.96) - 1 = 3, the largest. As the sample is not empty and p is above zero, the
        // ceiling is at least 1 and the subtraction cannot wrap.
        const auto index = static_cast<std::size_t>(std::ceil(p * double(sample.size()))) - 1;
        return sample[std::min(index, sample.size() - 1)];
    };
    result.median = rank(0.5);
    result.p99 = rank(0.99);
    return result;
}

// Holds the stage by reference, so the stage must outlive the run. The helpers below note a
// refusal in problems and go on.
struct LoadRun::Private {
    const e2e::Stage& stage;
    e2e::RunningConverter converter;
    QStringList problems;

    explicit Private(const e2e::Stage& s) : stage(s) {}

    QString request(const QString& item)
    {
        const QDBusMessage reply =
            e2e::callLink(stage.bus(), QStringLiteral("Request"), {item}, CallTimeoutMs);
        // Exactly one argument is required. A refusal returns a null string, so a later compare of
        // that item can report a second problem for the same cause.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
            problems << QStringLiteral("Request %1 refused: %2").arg(item, reply.errorName());
            return {};
        }
        return reply.arguments().front().toString();
    }
    void poke(const QString& item, const QString& text)
    {
        const QDBusMessage reply =
            e2e::callLink(stage.bus(), QStringLiteral("Poke"), {item, text}, CallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            problems << QStringLiteral("Poke %1 refused: %2").arg(item, reply.errorName());
    }
    // Asks for the items one after another, so it is a single state only while nobody pokes in
    // between; run() makes its calls in sequence for that reason too.
    Snapshot snapshot(const QStringList& items)
    {
        Snapshot state;
        for (const QString& item : items)
            state.insert(item, request(item));
        return state;
    }
    // A whole conversion, in the order a client keeps. The category goes through another
    // one first, so that it is selected anew whatever its label held.
    Snapshot setUp(const QString& amount)
    {
        poke(QStringLiteral("Category"), QStringLiteral("2"));
        poke(QStringLiteral("Category"), QStringLiteral("1"));
        poke(QStringLiteral("FromUnit"), QStringLiteral("3"));
        poke(QStringLiteral("ToUnit"), QStringLiteral("2"));
        poke(QStringLiteral("SetAmt"), amount);
        return snapshot(SetUpItems);
    }
    void compare(const Snapshot& expected, const Snapshot& seen, const QString& what)
    {
        // Looks only at the items in expected. One that is absent from seen reads as empty text
        // and differs unless empty was expected. Whole texts are compared; the cut to 80
        // characters affects just the message.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (seen.value(it.key()) != it.value())
                problems << QStringLiteral("%1: %2 holds \"%3\", expected \"%4\"")
                                .arg(what, it.key(), seen.value(it.key()).left(80),
                                     it.value().left(80));
        }
    }
};

LoadRun::LoadRun(const e2e::Stage& stage) : d(std::make_unique<Private>(stage)) {}

LoadRun::~LoadRun() = default;

bool LoadRun::startConverter(const LoadOptions& options, QString* error)
{
    e2e::RunningConverter::Setup setup = options.standardCatalogue
                                             ? e2e::RunningConverter::standard()
                                             : e2e::RunningConverter::fixture();
    // Must be the same choice the stage was started with, as that decided about the display.
    setup.offscreen = options.offscreen;
    return d->converter.start(d->stage, setup, error);
}

LoadReport LoadRun::run(const LoadOptions& options)
{
    LoadReport report;
    // Drops what an earlier run on this object found, so the report speaks of this one alone.
    d->problems.clear();
    // Set up before the first poke, so that the watcher is there for the whole run.
    ChangedWatcher watcher(d->stage.busAddress());
    if (!watcher.isWatching()) {
        report.inconsistencies << QStringLiteral("the advise on ToAmt could not be set up");
        return report;
    }

    // Before the storm: a set-up whose every item the same set-up must give again after.
    const Snapshot before = d->setUp(QStringLiteral("12.5"));
    // The set-up poked 3 into FromUnit; anything else read back means the unit was not taken, and
    // the later comparisons say less. The run still goes on.
    if (before.value(QStringLiteral("FromUnit")) != QLatin1String("3"))
        d->problems << QStringLiteral("category 1 needs three units for this run");

    const QDBusConnection bus = d->stage.bus();
    RandomCalls calls(options.seed, options.bigTextShare);
    QElapsedTimer storm;
    storm.start();
    for (int i = 0; i < options.calls; ++i) {
        const RandomCall call = calls.next();
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.mensurix.MNSX50"), QStringLiteral("/Convert"),
            QStringLiteral("org.mensurix.Link"), call.method);
        message.setArguments(call.method == QLatin1String("Poke")
                                 ? QVariantList{call.item, call.text}
                                 : QVariantList{call.item});
        // Started after the message is built, so it times just the blocking call. One call is
        // under way at a time.
        QElapsedTimer roundTrip;
        roundTrip.start();
        const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeoutMs);
        // Recorded before the reply is judged, so failed calls are in the percentiles too; a
        // timeout adds about 30 s to its kind.
        report.roundTrips[call.kind].push_back(roundTrip.nsecsElapsed());
        ++report.calls;

        // Stays empty when the call should succeed.
        QString expectedError;
        if (call.expect == RandomCall::Expect::UnknownItem)
            expectedError = QStringLiteral("org.mensurix.Link.Error.UnknownItem");
        else if (call.expect == RandomCall::Expect::NotSupported)
            expectedError = QStringLiteral("org.mensurix.Link.Error.NotSupported");
        // An expected error must arrive under its exact name. A poke that should be NotSupported
        // but succeeds is a failure, just like a refused call that should have worked.
        const bool answered =
            expectedError.isEmpty()
                ? reply.type() == QDBusMessage::ReplyMessage
                : reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == expectedError;
        if (answered) {
            ++report.replies;
            // Expected errors are counted within replies, so replies and failures together make up
            // calls.
            report.expectedErrors += expectedError.isEmpty() ? 0 : 1;
        } else {
            ++report.failures;
            // Keeps the first ten, so a run that fails throughout still gives a short report.
            if (report.failureSamples.size() < 10)
                report.failureSamples
                    << QStringLiteral("%1 %2 \"%3\": %4 %5")
                           .arg(call.method, call.item.left(20), call.text.left(20),
                                reply.errorName(), reply.errorMessage().left(80));
        }
    }
    report.elapsedNs = storm.nsecsElapsed();

    // After the storm: every item still answers; the same set-up gives the same state.
    d->snapshot(Items);
    // The set-up pokes the same values as before the storm, so a difference points to something
    // the random calls left behind.
    d->compare(before, d->setUp(QStringLiteral("12.5")), QStringLiteral("set-up after the storm"));

    // A fresh conversion of the shown amount gives the shown result, whichever way the
    // amount arrives.
    const QString canonical = d->request(QStringLiteral("FromAmt"));
    // Read together with canonical before the next poke, so the two belong to the same conversion.
    // canonical is the amount as the program shows it, which need not be spelled like the poked
    // 12.5.
    const QString result = d->request(QStringLiteral("ToAmt"));
    d->poke(QStringLiteral("SetAmt"), canonical);
    d->compare({{QStringLiteral("FromAmt"), canonical}, {QStringLiteral("ToAmt"), result}},
               d->snapshot({QStringLiteral("FromAmt"), QStringLiteral("ToAmt")}),
               QStringLiteral("SetAmt of the shown amount"));
    // The other way in: now FromAmt is poked, and SetAmt is the one that has to follow.
    d->poke(QStringLiteral("FromAmt"), canonical);
    d->compare({{QStringLiteral("SetAmt"), canonical}, {QStringLiteral("ToAmt"), result}},
               d->snapshot({QStringLiteral("SetAmt"), QStringLiteral("ToAmt")}),
               QStringLiteral("FromAmt of the shown amount"));

    // The labels the program never writes hold what was last poked into them.
    for (const QString& label : {QStringLiteral("Label1"), QStringLiteral("Label2")}) {
        // Each label gets a text of its own, such as "final Label1", so a poke that landed in the
        // wrong label would show.
        d->poke(label, QStringLiteral("final ") + label);
        d->compare({{label, QStringLiteral("final ") + label}}, d->snapshot({label}),
                   QStringLiteral("label poke"));
    }

    // The advise has seen the result the link now gives. A last amount of its own makes
    // sure there is a change to send.
    d->poke(QStringLiteral("SetAmt"), QStringLiteral("777"));
    // The reply and the signal travel on different connections, so the signal may arrive after
    // this returns.
    const QString final = d->request(QStringLiteral("ToAmt"));
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms for at most 5 s and stops as soon as the texts agree.
    while (watcher.last() != final && waited.elapsed() < 5000)
        QThread::msleep(10);
    if (watcher.last() != final)
        d->problems << QStringLiteral("the advise's last ToAmt is \"%1\", the link's \"%2\"")
                           .arg(watcher.last(), final);
    // Read after the wait, so that the signal of the last poke is counted when it came in time.
    report.toAmtSignals = watcher.count();
    report.foreignSignals = watcher.foreignCount();
    // Checked last, so that a converter that died anywhere in the run is reported with its error
    // output, beside the refusals it caused.
    if (!d->converter.converter().isRunning())
        d->problems << QStringLiteral("mnsx50 is gone: %1")
                           .arg(QString::fromUtf8(d->converter.converter().standardError()));
    report.inconsistencies = d->problems;
    return report;
}

// Passes only if the converter was still running and then ended cleanly with code 0. error is
// written on failure alone and must not be null.
bool LoadRun::endConverter(QString* error)
{
    e2e::Converter& converter = d->converter.converter();
    // Asked before terminate(), since afterwards an early end could no longer be told from the
    // requested one.
    const bool wasRunning = converter.isRunning();
    const e2e::Exit exit = converter.terminate(30000);
    if (wasRunning && exit.cleanWith(0))
        return true;
    *error = QStringLiteral("mnsx50 %1 (%2); stderr: %3")
                 .arg(wasRunning ? QStringLiteral("ran") : QStringLiteral("had already ended"),
                      exit.describe(), QString::fromUtf8(converter.standardError()).left(2000));
    return false;
}

} // namespace mnsx::linkload
