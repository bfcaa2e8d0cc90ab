#pragma once

#include "closestunits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mnsx::convertcli {

// Both units of a conversion as a batch line names them, resolved.
struct ResolvedPair {
    UnitRef from;
    UnitRef to;
    std::string error;     // why they name no pair to convert between; empty when they do
    std::string note = {}; // which of several readings was taken, and the others
    bool loose = false;    // a unit was found only by the start of the words of names
};

// The pairs a batch has resolved, each once: scripts repeat the same pairs. A batch of
// ever new pairs must not make it grow without end, so it holds at most budget bytes
// (its texts, and a share for each entry's own keeping) and starts afresh past that.
class PairCache {
public:
    static constexpr std::size_t DefaultBudget = std::size_t{1} << 20;

    explicit PairCache(std::size_t budget = DefaultBudget) : m_budget(budget) {}

    // The pair held for these two unit texts, or nullptr.
    const ResolvedPair* find(std::string_view from, std::string_view to) const;
    // Holds pair for the two texts and returns it.
    const ResolvedPair& add(std::string_view from, std::string_view to, ResolvedPair pair);

    std::size_t size() const { return m_pairs.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    static std::string keyOf(std::string_view from, std::string_view to);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, ResolvedPair> m_pairs;
};

} // namespace mnsx::convertcli
