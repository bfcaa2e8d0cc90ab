#pragma once

#include "residentmemory.h"

#include <QString>
#include <QThread>

#include <cstdint>
#include <functional>
#include <vector>

namespace mnsx::soak {

struct Checkpoint {
    long calls = 0;
    double secondsSinceStart = 0;
    ResidentMemory memory;
};

// What the client saw. A call is answered when a reply or an error reply came back;
// only the refusals the link defines for it (an unknown item, an execute) count as
// expected errors.
struct ClientReport {
    long calls = 0;
    long answered = 0;
    long replies = 0;
    long expectedErrors = 0;
    long unexpected = 0; // another error, or no answer at all
    QString firstUnexpected;
    double seconds = 0;
    std::vector<std::int64_t> callNs; // one round trip each
    std::vector<Checkpoint> checkpoints;
};

// A link client on its own bus connection and thread: random Request, Poke and Execute
// calls with numbers, words, numbers beyond every range and long texts, to every
// item in any case and to names that are no item. After every keyEvery calls it
// hands the main thread one key press, and waits for it.
class SoakClient : public QThread {
    Q_OBJECT
public:
    SoakClient(QString busAddress, long calls, long keyEvery, long checkpointEvery, unsigned seed);
    const ClientReport& report() const { return m_report; }

signals:
    // Connected blocking-queued: the key is pressed before the next call goes out.
    void keyWanted();

protected:
    void run() override;

private:
    QString m_address;
    long m_calls;
    long m_keyEvery;
    long m_checkpointEvery;
    unsigned m_seed;
    ClientReport m_report;
};

} // namespace mnsx::soak
