/*
 * Turns a seeded generator into a stream of calls, each paired with the answer it must get. One
 * roll in next() chooses between executes, made-up item names, requests and pokes, and the helpers
 * after it supply the item names and texts. All draws come from the one m_random, so a run repeats
 * only while the seed and the order of draws stay the same; adding or moving a draw changes the
 * calls that follow.
 */
#include "randomcalls.h"

#include <QByteArray>
#include <QStringList>

#include <iterator>
#include <numeric>

namespace mnsx::linkload {

namespace {
// Weights is matched to this list by position, so an entry added or moved here needs the same
// change there.
const QStringList Items = {"Category", "FromUnit",  "ToUnit",  "SetAmt", "FromAmt", "CatLabel",
                           "ToAmt",    "FromLabel", "ToLabel", "Label1", "Label2"};
// Pokes that set up a conversion come more often than label pokes, as from a client.
const int Weights[] = {6, 5, 5, 6, 6, 1, 1, 1, 1, 1, 1};

const QStringList Texts = {"",     " ",   "abc", "\n",     "3\n",   "&H1F", "&O17",  "&Hzz",
                           "-",    ".",   "1E",  "1e+",    "--1",   "2,5",  "\t4\t", "1 2 3",
                           "0x10", "NaN", "Inf", "\u20ac", "12 kg", "1D3",  "+.5",   "9."};
// Both ends of the double range: 1e308 still fits, 1.8E308 overflows and 2.5E-400 underflows to
// zero.
const QStringList Huge = {"1E999",    "-1E999", "1D400",    "1e308",   "1.8E308",
                          "-1.8e308", "1E-999", "4.9E-324", "2.5E-400"};
} // namespace

RandomCalls::RandomCalls(std::uint32_t seed, double bigTextShare)
    : m_random(seed), m_bigTextShare(bigTextShare)
{
}

RandomCall RandomCalls::next()
{
    RandomCall call;
    // Of 100 equally likely values, 0 to 2 give an execute, 3 to 7 a made-up name, 8 to 19 a
    // request and the other 80 a poke.
    const int roll = below(100);
    if (roll < 3) {
        call.method = QStringLiteral("Execute");
        call.item = value();
        call.kind = QStringLiteral("Execute");
        call.expect = RandomCall::Expect::NotSupported;
        return call;
    }
    if (roll < 8) {
        call.method = chance(0.5) ? QStringLiteral("Request") : QStringLiteral("Poke");
        call.item = chance(0.5) ? QStringLiteral("Nothing") : randomCharacters().left(12);
        // A made-up name may still spell a real one by chance; then it is answered.
        bool real = false;
        // Case is ignored because itemName() also sends real names in mixed case and expects a
        // reply to them.
        for (const QString& item : Items)
            real = real || item.compare(call.item, Qt::CaseInsensitive) == 0;
        call.expect = real ? RandomCall::Expect::Reply : RandomCall::Expect::UnknownItem;
        call.text = value();
        call.kind = QStringLiteral("unknown item");
        return call;
    }
    // The weights add up to 34, so pick is 0 to 33 and the loop ends inside the table. A pick of
    // 12 loses 6, then 5, and the 1 left is under 5, which selects ToUnit.
    int pick = below(std::accumulate(std::begin(Weights), std::end(Weights), 0));
    int index = 0;
    while (pick >= Weights[index])
        pick -= Weights[index++];
    call.item = itemName(Items[index]);
    if (roll < 20) {
        call.method = QStringLiteral("Request");
        call.kind = QStringLiteral("Request");
        return call;
    }
    call.method = QStringLiteral("Poke");
    const bool big = chance(m_bigTextShare);
    call.text = big ? bigText() : value();
    // Named from the table rather than call.item, so that mixed-case spellings share one group.
    call.kind = big ? QStringLiteral("Poke 64 KiB") : QStringLiteral("Poke ") + Items[index];
    return call;
}

QString RandomCalls::itemName(const QString& name)
{
    if (!chance(0.2))
        return name;
    QString mixed = name;
    for (QChar& c : mixed)
        c = chance(0.5) ? c.toUpper() : c.toLower();
    return mixed;
}

QString RandomCalls::value()
{
    switch (below(10)) {
    case 0:
    case 1:
    case 2:
        return QString::number(below(44) - 3); // in and around every valid range
    case 3:
    case 4:
        return number();
    case 5:
        return Huge[below(static_cast<int>(Huge.size()))];
    case 6:
        return Texts[below(static_cast<int>(Texts.size()))];
    case 7:
        return QString::number(below(80000) - 40000); // the 16-bit edges
    case 8:
        return randomUtf8();
    default:
        return randomCharacters();
    }
}

QString RandomCalls::number()
{
    const double mantissa = std::uniform_real_distribution<double>(-1000.0, 1000.0)(m_random);
    const int exponent = below(61) - 30;
    // One to 17 significant digits. 'g' may write an exponent itself: 523.4 at one digit with E12
    // added becomes 5e+02E12.
    return QString::number(mantissa, 'g', 1 + below(17)) +
           (chance(0.3) ? QStringLiteral("E%1").arg(exponent) : QString());
}

QString RandomCalls::bigText()
{
    QString text(64 * 1024, QLatin1Char('9'));
    switch (below(3)) {
    case 0: // digits: a number far beyond the double range
        break;
    case 1: // a leading number, then 64 KiB of words
        text.fill(QLatin1Char('x'));
        // Three characters replace three, so the length stays at 65536.
        text.replace(0, 3, QStringLiteral("12 "));
        break;
    default: // a fraction of 64 KiB digits: in range, every digit read
        text.replace(0, 1, QStringLiteral("."));
        break;
    }
    return text;
}

QString RandomCalls::randomUtf8()
{
    QByteArray bytes(below(65), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(below(256));
    // Invalid sequences become replacement characters here, so the call carries a well-formed
    // string.
    return QString::fromUtf8(bytes);
}

QString RandomCalls::randomCharacters()
{
    QString text;
    const int length = below(20);
    for (int i = 0; i < length; ++i) {
        char32_t c = 0;
        switch (below(4)) {
        case 0:
            c = static_cast<char32_t>(0x20 + below(0x5f));
            break;
        case 1:
            c = static_cast<char32_t>(0xa0 + below(0x60));
            break;
        case 2:
            c = static_cast<char32_t>(0x100 + below(0xd700)); // below the surrogates
            break;
        default:
            c = static_cast<char32_t>(0x10000 + below(0x100000)); // beyond 16 bits
            break;
        }
        // A character beyond 16 bits takes two QChars, so 19 characters can make a string of
        // length 38.
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

} // namespace mnsx::linkload
