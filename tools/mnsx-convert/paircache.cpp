#include "paircache.h"

namespace mnsx::convertcli {

namespace {

// What an entry costs beyond its texts: the map's node and bucket, roughly.
constexpr std::size_t EntryKeeping = 96;

} // namespace

std::string PairCache::keyOf(std::string_view from, std::string_view to)
{
    // A unit text holds no NUL (a batch line with one is refused), so it parts the two.
    std::string key;
    key.reserve(from.size() + 1 + to.size());
    key.append(from).append(1, '\0').append(to);
    return key;
}

const ResolvedPair* PairCache::find(std::string_view from, std::string_view to) const
{
    const auto found = m_pairs.find(keyOf(from, to));
    return found == m_pairs.end() ? nullptr : &found->second;
}

const ResolvedPair& PairCache::add(std::string_view from, std::string_view to, ResolvedPair pair)
{
    std::string key = keyOf(from, to);
    const std::size_t cost = key.size() + pair.error.size() + pair.note.size() + EntryKeeping;
    if (m_bytes + cost > m_budget) {
        m_pairs.clear();
        m_bytes = 0;
    }
    m_bytes += cost;
    return m_pairs.insert_or_assign(std::move(key), std::move(pair)).first->second;
}

} // namespace mnsx::convertcli
