#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/FileList.h"
#include "core/RecordMemory.h"
#include "core/Text.h"

namespace {

using qv2::Text;
using qv2::TextArena;

std::string Bytes(std::size_t n, unsigned seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i + 1) * seed % 256);  // includes NUL bytes
    return s;
}

TEST(CompactText, HoldsAnyBytesAtEveryLength) {
    for (std::size_t n : {0u, 1u, 6u, 7u, 8u, 15u, 16u, 300u, 4095u, 4096u, 70000u}) {
        const std::string s = Bytes(n, 37);
        const Text t(s);
        EXPECT_EQ(t.size(), n);
        EXPECT_EQ(t.str(), s);
        Text copy = t;
        Text moved = std::move(copy);
        EXPECT_EQ(moved, t);
        EXPECT_TRUE(copy.empty());  // NOLINT: moved-from text is empty by design
    }
}

TEST(CompactText, AssignmentAndComparison) {
    Text a = "a rather long folder path\\";
    Text b = a;
    a = "short";
    EXPECT_EQ(a, "short");
    EXPECT_EQ(b, "a rather long folder path\\");
    b = b;  // self-assignment keeps the text
    EXPECT_EQ(b.view(), "a rather long folder path\\");
    EXPECT_LT(Text("abc"), Text("abd"));
    EXPECT_TRUE(Text("") == "");
}

// Eight bytes fit the word unless the last one could be taken for a length or a tag.
TEST(CompactText, EightByteTextsWithAnyLastByte) {
    for (int last : {0x00, 0x0F, 0x10, 0x39, 0x7F, 0x80, 0xFF}) {
        std::string s = "1234567";
        s += static_cast<char>(last);
        TextArena arena;
        const Text fromArena = arena.Make(s);
        const Text own(s);
        EXPECT_EQ(fromArena.view(), s) << last;
        EXPECT_EQ(own.view(), s) << last;
        EXPECT_EQ(Text(fromArena), own);
    }
}

TEST(TextArena, TextsOutliveTheArenaAndFreeTheirChunks) {
    const std::size_t before = TextArena::LiveChunks();
    std::vector<Text> kept;
    std::vector<std::string> expected;
    {
        TextArena arena;
        // More than one chunk's worth, at lengths on either side of the slice limit.
        for (unsigned i = 0; kept.size() < 8000; ++i) {
            const std::string s = Bytes(i % 5 == 0 ? 4100 : 8 + i % 2000, 31 + i);
            kept.push_back(arena.Make(s));
            expected.push_back(s);
            if (i % 3 == 0) {
                kept.push_back(arena.Share(kept.back()));
                expected.push_back(s);
            }
        }
        EXPECT_GT(TextArena::LiveChunks(), before + 1);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].view(), expected[i]) << i;
    std::vector<Text> copies(kept.begin(), kept.end());
    kept.clear();
    EXPECT_GT(TextArena::LiveChunks(), before);  // the copies hold them
    for (std::size_t i = 0; i < copies.size(); ++i) ASSERT_EQ(copies[i].view(), expected[i]) << i;
    copies.clear();
    EXPECT_EQ(TextArena::LiveChunks(), before);
}

TEST(TextArena, AnArenaWhoseTextsAreAllGoneLeavesNoChunk) {
    const std::size_t before = TextArena::LiveChunks();
    {
        TextArena arena;
        { const Text t = arena.Make("a name longer than the word"); }
    }
    EXPECT_EQ(TextArena::LiveChunks(), before);
}

// Record lists made while a catalogue is read live in the arena's chunks; they grow,
// move and go like any vector, from any thread, and their chunks go with the last one.
TEST(RecordMemory, ListsMadeWhileReadingShareChunksAndFreeThem) {
    const std::size_t before = TextArena::LiveChunks();
    std::vector<CFileList::Records> lists(3);
    {
        TextArena arena;
        const qv2::RecordMemoryScope scope(arena);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            lists[i].reserve(500);
            for (int f = 0; f < 500; ++f) lists[i].emplace_back().m_strFileName = arena.Make("file number " + std::to_string(f));
        }
        EXPECT_GT(TextArena::LiveChunks(), before);
    }
    EXPECT_GT(TextArena::LiveChunks(), before);  // the lists hold their chunk
    // Growing after the read takes heap memory and gives the chunk's block back.
    for (auto& list : lists) list.emplace_back().m_strFileName = "new";
    EXPECT_EQ(lists[0][499].m_strFileName, "file number 499");
    EXPECT_EQ(lists[0][500].m_strFileName, "new");
    std::thread([moved = std::move(lists[1])]() mutable { moved.clear(); moved.shrink_to_fit(); }).join();
    lists.clear();
    EXPECT_EQ(TextArena::LiveChunks(), before);
}

TEST(RecordMemory, ALargeListTakesHeapMemoryEvenWhileReading) {
    const std::size_t before = TextArena::LiveChunks();
    TextArena arena;
    const qv2::RecordMemoryScope scope(arena);
    CFileList::Records big;
    big.reserve(TextArena::kLongestBlock / sizeof(CQVFileData) + 1);
    EXPECT_EQ(TextArena::LiveChunks(), before);
}

}  // namespace
