#pragma once

#include <QString>

#include <cstdint>
#include <random>

namespace mnsx::linkload {

// One call of the storm and the answer it must get.
struct RandomCall {
    enum class Expect { Reply, UnknownItem, NotSupported };
    QString method; // Request, Poke or Execute
    QString item;   // or the command, for Execute
    QString text;   // for Poke
    QString kind;   // how the figures group it
    Expect expect = Expect::Reply;
};

// The storm: pokes of numbers, texts, numbers beyond every range, 64 KiB texts and
// random bytes read as UTF-8 into every item (names in any case), with requests,
// executes and made-up item names among them.
class RandomCalls {
public:
    RandomCalls(std::uint32_t seed, double bigTextShare);
    RandomCall next();

private:
    QString itemName(const QString& name);
    QString value();
    QString number();
    QString bigText();
    QString randomUtf8();
    QString randomCharacters();
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    std::mt19937 m_random;
    double m_bigTextShare;
};

} // namespace mnsx::linkload
