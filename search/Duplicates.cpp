#include "search/Duplicates.h"

#include <algorithm>
#include <unordered_map>

#include "core/TextRules.h"

namespace qv2::search {

namespace {

struct Key {
    std::string_view name;  // as stored; compared with A-Z folded
    std::uint64_t size;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
        std::uint64_t h = 1469598103934665603ULL ^ key.size;
        for (char c : key.name) {
            h ^= static_cast<unsigned char>(AsciiLower(c));
            h *= 1099511628211ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const noexcept {
        return a.size == b.size && EqualsIgnoreCase(a.name, b.name);
    }
};

// What the pass learns about one name and size.
struct Entry {
    std::uint32_t lastDisc = 0;  // the last disc a copy was seen on
    std::uint32_t discs = 0;
    std::uint32_t first = 0;     // first and last copy, linked through `next`
    std::uint32_t last = 0;
    std::uint32_t copies = 0;
};

// Every file record of the catalogue, by one running number.
struct Records {
    std::vector<std::uint32_t> disc;
    std::vector<std::uint32_t> file;
    std::vector<std::uint32_t> next;
};

template <class Visit>
void ForEachRecord(const CDiscList& catalogue, Visit visit) {
    std::uint32_t number = 0;
    for (std::size_t d = 0; d < catalogue.size(); ++d) {
        const CQVDisc& disc = catalogue[d];
        for (std::size_t f = 0; f < disc.m_files.size(); ++f)
            visit(number++, static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(f), disc.m_files[f]);
    }
}

}  // namespace

std::uint64_t SizeInBytes(std::string_view sizeText) {
    std::size_t i = 0;
    while (i < sizeText.size() && sizeText[i] == ' ') ++i;
    std::uint64_t value = 0;
    for (; i < sizeText.size() && sizeText[i] >= '0' && sizeText[i] <= '9'; ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(sizeText[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

std::vector<CDuplicateGroup> FindDuplicates(const CDiscList& catalogue, std::uint64_t minSize) {
    const std::size_t count = catalogue.FileRecordCount();
    Records records;
    records.disc.resize(count);
    records.file.resize(count);
    records.next.assign(count, UINT32_MAX);

    // An open-addressing table of entry numbers: a million records make a million
    // entries when nothing repeats, too many for one allocation each.
    struct Named {
        Key key;
        Entry entry;
    };
    std::vector<Named> entries;
    entries.reserve(count);
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    struct Slot {
        std::uint64_t hash;
        std::uint32_t entry;
    };
    std::vector<Slot> table(capacity, Slot{0, UINT32_MAX});
    const std::size_t mask = capacity - 1;
    const KeyHash hasher;
    const KeyEqual equal;

    // The keys and hashes first, in record order; then the table pass, which asks for
    // the slot of a record some records ahead, so the memory waits overlap.
    std::vector<Key> keys(count);
    std::vector<std::uint64_t> hashes(count);
    ForEachRecord(catalogue, [&](std::uint32_t n, std::uint32_t d, std::uint32_t f, const CQVFileData& record) {
        records.disc[n] = d;
        records.file[n] = f;
        keys[n] = Key{record.m_strFileName.view(), SizeInBytes(record.m_strSize.view())};
        hashes[n] = hasher(keys[n]);
    });
    constexpr std::size_t kAhead = 16;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (n + kAhead < count) __builtin_prefetch(&table[static_cast<std::size_t>(hashes[n + kAhead]) & mask]);
        const Key& key = keys[n];
        if (key.size < minSize) continue;
        const std::uint64_t hash = hashes[n];
        const std::uint32_t d = records.disc[n];
        std::size_t at = static_cast<std::size_t>(hash) & mask;
        while (table[at].entry != UINT32_MAX &&
               (table[at].hash != hash || !equal(entries[table[at].entry].key, key)))
            at = (at + 1) & mask;
        if (table[at].entry == UINT32_MAX) {
            table[at] = {hash, static_cast<std::uint32_t>(entries.size())};
            entries.push_back({key, Entry{d, 1, n, n, 1}});
            continue;
        }
        Entry& entry = entries[table[at].entry].entry;
        if (entry.lastDisc != d) {
            ++entry.discs;
            entry.lastDisc = d;
        }
        records.next[entry.last] = n;
        entry.last = n;
        ++entry.copies;
    }

    struct Found {
        std::uint64_t wasted;
        const Named* named;
    };
    std::vector<Found> found;
    for (const Named& named : entries)
        if (named.entry.discs >= 2) found.push_back({named.key.size * (named.entry.copies - 1), &named});
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.wasted != b.wasted) return a.wasted > b.wasted;
        if (const int byName = CompareIgnoreCase(a.named->key.name, b.named->key.name); byName != 0) return byName < 0;
        if (a.named->key.size != b.named->key.size) return a.named->key.size > b.named->key.size;
        return a.named->entry.first < b.named->entry.first;
    });

    // The groups are filled in the order their first copies came, which walks the
    // records almost in order, and each is put at its place in the sorted list.
    std::vector<std::uint32_t> place(entries.size(), UINT32_MAX);
    for (std::size_t i = 0; i < found.size(); ++i)
        place[static_cast<std::size_t>(found[i].named - entries.data())] = static_cast<std::uint32_t>(i);
    std::vector<CDuplicateGroup> groups(found.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (place[e] == UINT32_MAX) continue;
        const Named& named = entries[e];
        CDuplicateGroup& group = groups[place[e]];
        group.size = named.key.size;
        group.discs = named.entry.discs;
        group.copies.reserve(named.entry.copies);
        for (std::uint32_t n = named.entry.first; n != UINT32_MAX; n = records.next[n])
            group.copies.push_back({catalogue.At(records.disc[n]), records.file[n]});
    }
    return groups;
}

std::vector<CSearchHit> FindSingleCopies(const CDiscList& catalogue, const CDiscList::DiscPtr& disc) {
    std::vector<CSearchHit> singles;
    if (!disc) return singles;
    // The names and sizes of this disc, then every other disc strikes what it holds.
    std::unordered_map<Key, bool, KeyHash, KeyEqual> elsewhere;
    elsewhere.reserve(disc->m_files.size());
    for (const CQVFileData& record : disc->m_files)
        elsewhere.try_emplace(Key{record.m_strFileName.view(), SizeInBytes(record.m_strSize.view())}, false);
    for (const auto& other : catalogue) {
        if (other == disc || other->m_files.SharesWith(disc->m_files)) continue;
        for (const CQVFileData& record : other->m_files) {
            const auto it = elsewhere.find(Key{record.m_strFileName.view(), SizeInBytes(record.m_strSize.view())});
            if (it != elsewhere.end()) it->second = true;
        }
    }
    for (std::uint32_t f = 0; f < disc->m_files.size(); ++f) {
        const CQVFileData& record = disc->m_files[f];
        if (!elsewhere.at(Key{record.m_strFileName.view(), SizeInBytes(record.m_strSize.view())}))
            singles.push_back({disc, f});
    }
    return singles;
}

}  // namespace qv2::search
