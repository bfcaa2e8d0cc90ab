/*
 * Sends a seeded stream of random D-Bus calls to the link, one at a time, and sorts every outcome
 * into a report. CallMaker makes each message and says beforehand whether a refusal is due; run
 * sends it, blocks for the reply and compares the two. Timings, counters and memory checkpoints
 * all go into m_report, which the client's thread writes without a lock, so report() is settled
 * only once that thread has finished.
 */
#include "soakclient.h"

#include "residentmemory.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <array>
#include <random>

namespace mnsx::soak {

namespace {

const char* const Service = "org.mensurix.MNSX50";
const char* const Path = "/Convert";
const char* const Interface = "org.mensurix.Link";

const std::array<const char*, 11> Items = {"Category", "FromUnit", "ToUnit",   "SetAmt",
                                           "FromAmt",  "ToAmt",    "CatLabel", "FromLabel",
                                           "ToLabel",  "Label1",   "Label2"};

// Every choice draws from the one generator m_random, so in a given build the seed fixes the whole
// sequence of calls. An extra draw anywhere shifts every call after it.
class CallMaker {
public:
    explicit CallMaker(unsigned seed) : m_random(seed) {}

    // One call and whether the link is to refuse it.
    QDBusMessage next(bool& refusal)
    {
        refusal = false;
        const int kind = below(100);
        // Of the 100 kinds, 0 and 1 give Execute, 2 to 39 Request and 40 to 99 Poke. Only Execute
        // and an unknown item set refusal; the value of a Poke never does.
        if (kind < 2) {
            refusal = true;
            return call("Execute", {QStringLiteral("[Open()]")});
        }
        QString item = QString::fromLatin1(Items[static_cast<std::size_t>(below(Items.size()))]);
        if (below(20) == 0) {
            item = QStringLiteral("NoSuchItem");
            refusal = true;
        } else if (below(4) == 0) {
            item = item.toLower(); // names match without regard to case
        }
        if (kind < 40)
            return call("Request", {item});
        return call("Poke", {item, value(item)});
    }

private:
    QDBusMessage call(const char* method, const QVariantList& arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(Service, Path, Interface, QString::fromLatin1(method));
        message.setArguments(arguments);
        return message;
    }

    QString value(const QString& item)
    {
        const int kind = below(100);
        const bool numberItem = item.compare("Category", Qt::CaseInsensitive) == 0 ||
                                item.compare("FromUnit", Qt::CaseInsensitive) == 0 ||
                                item.compare("ToUnit", Qt::CaseInsensitive) == 0;
        // A number item stops here for kinds 0 to 69, with -3 to 36 and, one time in five, a half
        // added to the text, such as 12.5. Higher kinds fall through: 71 gives 1E+999 and 75 the
        // text with metres.
        if (numberItem && kind < 70)
            return QString::number(below(40) - 3) + (below(5) == 0 ? ".5" : "");
        if (kind < 55)
            return QString::number(std::uniform_real_distribution<double>(-1e6, 1e6)(m_random), 'g',
                                   below(17) + 1);
        if (kind < 65)
            return QString::number(below(100000));
        if (kind < 72)
            return QStringLiteral("1E+999");
        if (kind < 78)
            return QStringLiteral("12 metres\r\n");
        if (kind < 83)
            return QStringLiteral("&H%1").arg(below(65536), 0, 16);
        if (kind < 88)
            return QString();
        if (kind < 89)
            return QString(4096, QChar(u'7')); // beyond a double: refused
        QString text;
        for (int n = below(24); n > 0; --n)
            text += QChar(static_cast<char16_t>(32 + below(224)));
        return text;
    }

    int below(std::size_t n)
    {
        // The distribution includes both ends, hence the minus one: below(5) gives 0 to 4. n must
        // be at least 1.
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(m_random);
    }

    std::mt19937 m_random;
};

} // namespace

SoakClient::SoakClient(QString busAddress, long calls, long keyEvery, long checkpointEvery,
                       unsigned seed)
    : m_address(std::move(busAddress)), m_calls(calls), m_keyEvery(keyEvery),
      m_checkpointEvery(checkpointEvery), m_seed(seed)
{
}

void SoakClient::run()
{
    const QString name = QStringLiteral("soak-client");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
        CallMaker maker(m_seed);
        // Every sample slot written now, so that the samples' own pages are resident
        // from the start and not counted as growth while the storm runs.
        m_report.callNs.assign(static_cast<std::size_t>(m_calls), 0);
        QElapsedTimer total;
        total.start();
        for (long n = 1; n <= m_calls; ++n) {
            bool refusal = false;
            const QDBusMessage message = maker.next(refusal);
            QElapsedTimer one;
            one.start();
            const QDBusMessage reply = bus.call(message, QDBus::Block, 30000);
            // Taken before any key press, so waiting for the key shows in total but not in this
            // call's round trip.
            m_report.callNs[static_cast<std::size_t>(n - 1)] = one.nsecsElapsed();
            ++m_report.calls;

            const bool isError = reply.type() == QDBusMessage::ErrorMessage;
            // The prefix tells the link's own refusals from other errors, such as a timeout, which
            // count as unexpected and not as answered.
            const bool linkRefusal =
                isError && reply.errorName().startsWith("org.mensurix.Link.Error.");
            if (reply.type() == QDBusMessage::ReplyMessage && !refusal) {
                ++m_report.answered;
                ++m_report.replies;
            } else if (linkRefusal && refusal) {
                ++m_report.answered;
                ++m_report.expectedErrors;
            } else {
                if (reply.type() == QDBusMessage::ReplyMessage || linkRefusal)
                    ++m_report.answered; // an answer, but not the one the call asked for
                ++m_report.unexpected;
                if (m_report.firstUnexpected.isEmpty())
                    m_report.firstUnexpected =
                        QStringLiteral("call %1 (%2 %3): %4 %5")
                            .arg(n)
                            .arg(message.member(), message.arguments().value(0).toString(),
                                 reply.errorName(), reply.errorMessage());
            }

            if (m_keyEvery > 0 && n % m_keyEvery == 0)
                emit keyWanted();
            // The last call gets a checkpoint too, and just one: 10 calls with a checkpoint every
            // 4 give 4, 8 and 10. m_checkpointEvery must not be zero.
            if (n % m_checkpointEvery == 0 || n == m_calls)
                m_report.checkpoints.push_back(
                    {n, static_cast<double>(total.nsecsElapsed()) / 1e9, residentMemory()});
        }
        m_report.seconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
    }
    // The block above has ended and its QDBusConnection is gone; while one still existed, Qt would
    // keep the connection open.
    QDBusConnection::disconnectFromBus(name);
}

} // namespace mnsx::soak
