#include "CatalogueFile.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "RecordMemory.h"

namespace qv2 {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// The longest run of bytes read at once: a class name with its length.
constexpr std::size_t kMinWindow = 2 + 63 + 1;

// The classes a catalogue holds, in no particular order.
enum class ClassId : std::uint8_t { Disc, FileData, StringList, StringMap, Count };
constexpr std::array<std::string_view, 4> kClassNames = {"CQVDisc", "CQVFileData", "CStringList",
                                                         "CMapStringToString"};
constexpr std::size_t kClassCount = static_cast<std::size_t>(ClassId::Count);

constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kBigTag = 0x7FFF;
constexpr std::uint32_t kClassFlag = 0x80000000u;
constexpr std::uint32_t kMaxShortIndex = 0x7FFE;
constexpr std::size_t kMaxClassNameLength = 63;

std::string ClassName(ClassId id) { return std::string(kClassNames[static_cast<std::size_t>(id)]); }

// ---------------------------------------------------------------------------------
// Writing

class StringSink final : public ICatalogueSink {
public:
    void Write(const char* data, std::size_t size) override { bytes.append(data, size); }
    std::string bytes;
};

class ArchiveWriter {
public:
    // The buffer grows as needed up to its size, so a small catalogue costs little.
    explicit ArchiveWriter(ICatalogueSink& sink) : m_sink(sink) {}

    void Flush() {
        if (m_used > 0) m_sink.Write(m_buffer.data(), m_used);
        m_used = 0;
    }

    void Raw(const char* data, std::size_t size) {
        if (size > kBufferSize) {
            Flush();
            m_sink.Write(data, size);
            return;
        }
        if (size > 0) std::memcpy(Room(size), data, size);
        m_used += size;
    }
    void U8(std::uint8_t v) {
        *Room(1) = static_cast<char>(v);
        m_used += 1;
    }
    void U16(std::uint16_t v) {
        char* p = Room(2);
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>(v >> 8);
        m_used += 2;
    }
    void U32(std::uint32_t v) {
        char* p = Room(4);
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>((v >> 8) & 0xFF);
        p[2] = static_cast<char>((v >> 16) & 0xFF);
        p[3] = static_cast<char>(v >> 24);
        m_used += 4;
    }

    void Count(std::size_t n) {
        if (n < 0xFFFF) {
            U16(static_cast<std::uint16_t>(n));
        } else {
            if (n > 0xFFFFFFFFu) throw CatalogueIoError("A list of the catalogue is too long to be written.");
            U16(0xFFFF);
            U32(static_cast<std::uint32_t>(n));
        }
    }

    void String(std::string_view s) {
        const std::size_t n = s.size();
        if (n < 0xFF) {
            char* p = Room(1 + n);
            p[0] = static_cast<char>(n);
            if (n > 0) std::memcpy(p + 1, s.data(), n);
            m_used += 1 + n;
            return;
        }
        if (n < 0xFFFE) {
            U8(0xFF);
            U16(static_cast<std::uint16_t>(n));
        } else {
            if (n > 0xFFFFFFFEu) throw CatalogueIoError("A text of the catalogue is too long to be written.");
            U8(0xFF);
            U16(0xFFFF);
            U32(static_cast<std::uint32_t>(n));
        }
        Raw(s.data(), n);
    }

    template <typename List>
    void StringList(const List& list) {
        Count(list.size());
        for (const auto& s : list) String(s);
    }

    // The tag in front of an object of the class; the object takes the next index.
    void ClassTag(ClassId id) {
        std::uint32_t& index = m_classIndex[static_cast<std::size_t>(id)];
        if (index == 0) {
            const std::string_view name = kClassNames[static_cast<std::size_t>(id)];
            U16(kNewClassTag);
            U16(0);  // schema
            U16(static_cast<std::uint16_t>(name.size()));
            Raw(name.data(), name.size());
            index = m_nextIndex++;
        } else if (index <= kMaxShortIndex) {
            U16(static_cast<std::uint16_t>(0x8000 | index));
        } else {
            U16(kBigTag);
            U32(kClassFlag | index);
        }
        ++m_nextIndex;
    }

    // An object of a class already written whose texts are all short and whose list is
    // empty: the bulk of a catalogue's file records. Writes the same bytes as ClassTag,
    // String for each text and an empty StringList, with one check for room; false
    // (nothing written) when the object is not of that kind.
    bool ShortObject(ClassId id, std::initializer_list<std::string_view> texts) {
        const std::uint32_t index = m_classIndex[static_cast<std::size_t>(id)];
        if (index == 0 || index > kMaxShortIndex) return false;
        std::size_t n = 2 + 2;
        for (const std::string_view s : texts) {
            if (s.size() >= 0xFF) return false;
            n += 1 + s.size();
        }
        char* p = Room(n);
        const std::uint16_t tag = static_cast<std::uint16_t>(0x8000 | index);
        *p++ = static_cast<char>(tag & 0xFF);
        *p++ = static_cast<char>(tag >> 8);
        for (const std::string_view s : texts) {
            *p++ = static_cast<char>(s.size());
            std::memcpy(p, s.data(), s.size());
            p += s.size();
        }
        p[0] = 0;
        p[1] = 0;
        m_used += n;
        ++m_nextIndex;
        return true;
    }

private:
    // Where n more bytes (n <= the buffer's size) go; the caller counts them in m_used.
    char* Room(std::size_t n) {
        if (m_buffer.size() - m_used < n) [[unlikely]]
            MakeRoom(n);
        return m_buffer.data() + m_used;
    }
    [[gnu::noinline]] void MakeRoom(std::size_t n) {
        if (m_used + n > kBufferSize) Flush();
        if (m_buffer.size() - m_used >= n) return;
        m_buffer.resize(std::min(kBufferSize, std::max({m_buffer.size() * 2, m_used + n, std::size_t{4096}})));
    }

    ICatalogueSink& m_sink;
    std::string m_buffer;  // bytes [0, m_used) are waiting to be written
    std::size_t m_used = 0;
    std::array<std::uint32_t, kClassCount> m_classIndex{};
    std::uint32_t m_nextIndex = 1;
};

void WriteFile(ArchiveWriter& out, const CQVFileData& file) {
    if (file.m_categories.empty() &&
        out.ShortObject(ClassId::FileData, {file.m_strFileName.view(), file.m_strFolder.view(), file.m_strSize.view(),
                                            file.m_strDrive.view()}))
        return;
    out.ClassTag(ClassId::FileData);
    out.String(file.m_strFileName.view());
    out.String(file.m_strFolder.view());
    out.String(file.m_strSize.view());
    out.String(file.m_strDrive.view());
    out.StringList(file.m_categories);
}

void WriteDisc(ArchiveWriter& out, const CQVDisc& disc) {
    out.ClassTag(ClassId::Disc);
    out.Count(disc.m_files.size());
    for (const auto& file : disc.m_files) WriteFile(out, file);
    out.String(disc.m_strNumber);
    out.String(disc.m_strQuality);
    out.String(disc.m_strNotes);
    out.String(disc.m_strArtist);
    out.String(disc.m_strName);
    out.String(disc.m_strLocation);
    out.String(disc.m_strSavedAt);
    out.String(disc.m_strLendDate);
    out.String(disc.m_strTree);
    out.StringList(disc.m_categories);
}

// What follows the discs: the category names and the settings.
void WriteTail(ArchiveWriter& out, const CDiscList& catalogue) {
    out.StringList(catalogue.m_pCategories);
    const auto& entries = catalogue.m_pSettings.Entries();
    out.Count(entries.size());
    for (const auto& [key, value] : entries) {
        out.String(key);
        if (value.kind == CSettingValue::Kind::List) {
            out.ClassTag(ClassId::StringList);
            out.StringList(value.list);
        } else {
            out.ClassTag(ClassId::StringMap);
            out.Count(value.map.size());
            for (const auto& [k, v] : value.map) {
                out.String(k);
                out.String(v);
            }
        }
    }
    out.Flush();
}

void WriteArchive(ArchiveWriter& out, const CDiscList& catalogue) {
    out.Count(catalogue.size());
    for (const auto& disc : catalogue) WriteDisc(out, *disc);
    WriteTail(out, catalogue);
}

// ---------------------------------------------------------------------------------
// Reading

// What reading may allocate: a small multiple of the input's size. A catalogue takes
// about its own size in memory; only hostile shapes (millions of empty records or
// strings, a few bytes each in the file) would take more, and they fail instead.
constexpr std::uint64_t kMemoryPerInputByte = 4;
constexpr std::uint64_t kMemoryAllowance = 12u << 20;  // 16 MiB, less the buffers and the arena's slack
constexpr std::uint64_t kHugePageInput = 8u << 20;     // inputs from this size fill huge pages

// A keyed list's entry: its place in a vector that grows by doubling, and the node of
// the index kept while it is read.
constexpr std::uint64_t kKeyedEntrySlack = 2;
constexpr std::uint64_t kIndexNodeCost = 48;

// Memory a std::string of n bytes holds beyond its own object.
constexpr std::uint64_t HeapCost(std::size_t n) { return n <= 15 ? 0 : n + 1 + 16; }

class ArchiveReader {
public:
    explicit ArchiveReader(std::string_view bytes)
        : m_start(bytes.data()),
          m_cur(bytes.data()),
          m_end(bytes.data() + bytes.size()),
          m_total(bytes.size()),
          m_budget(Budget(bytes.size())),
          m_arena(bytes.size() >= kHugePageInput) {}

    ArchiveReader(ICatalogueSource& source, std::size_t windowBytes)
        : m_source(&source),
          m_total(source.Size()),
          m_buffer(std::max(windowBytes, kMinWindow)),
          m_budget(Budget(m_total)),
          m_arena(m_total >= kHugePageInput) {
        m_start = m_cur = m_end = m_buffer.data();
    }

    TextArena& Arena() { return m_arena; }

    // Counts memory that reading takes; fails the read once it is more than the
    // input's size can explain.
    void Charge(std::uint64_t bytes) {
        if (bytes > m_budget) {
            Fail("so many entries for the file's size that reading them would take more than " +
                     std::to_string(Budget(m_total) >> 20) + " MiB of memory",
                 Offset());
        }
        m_budget -= bytes;
    }
    // How many elements of elementCost bytes each may be reserved for a count: never more
    // than the rest of the input can hold, nor than the budget allows.
    std::size_t Reservable(std::uint32_t count, std::size_t minBytesEach, std::size_t elementCost) const {
        return static_cast<std::size_t>(
            std::min<std::uint64_t>({std::uint64_t{count}, Remaining() / minBytesEach, m_budget / elementCost}));
    }
    // Grows a vector that is full to take one more element, charging what it adds (the
    // old block goes once its elements have moved).
    template <typename Vector>
    void Grow(Vector& v, std::uint32_t count) {
        if (v.size() < v.capacity()) return;
        const std::size_t wanted = std::min<std::size_t>(std::max<std::size_t>(v.capacity() * 2, 16), std::max<std::size_t>(count, v.size() + 1));
        Charge((wanted - v.capacity()) * sizeof(typename Vector::value_type));
        v.reserve(wanted);
    }

    std::uint64_t Offset() const { return m_base + static_cast<std::uint64_t>(m_cur - m_start); }
    std::uint64_t Remaining() const { return m_total - Offset(); }

    [[noreturn]] void Fail(const std::string& what, std::uint64_t offset) const {
        throw CatalogueFormatError(what, offset);
    }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return static_cast<std::uint8_t>(*m_cur++);
    }
    std::uint16_t U16(const char* what) {
        Need(2, what);
        const auto* p = reinterpret_cast<const unsigned char*>(m_cur);
        m_cur += 2;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        const auto* p = reinterpret_cast<const unsigned char*>(m_cur);
        m_cur += 4;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    std::uint32_t Count(const char* what) {
        const std::uint16_t w = U16(what);
        return w != 0xFFFF ? w : U32(what);
    }

    // The bytes of a string; the view stays valid until the next read.
    std::string_view String(const char* what) {
        // Nearly every string is short and whole in the window: take it at once.
        if (m_end - m_cur >= 1) {
            const auto n = static_cast<std::size_t>(static_cast<unsigned char>(*m_cur));
            if (n < 0xFF && static_cast<std::size_t>(m_end - m_cur) > n) {
                std::string_view view(m_cur + 1, n);
                m_cur += n + 1;
                return view;
            }
        }
        return StringSlow(what);
    }

    // A string kept as a std::string, charged with what it holds.
    std::string KeptString(const char* what) {
        const std::string_view s = String(what);
        Charge(HeapCost(s.size()));
        return std::string(s);
    }

    void StringList(std::vector<std::string>& list, const char* what) { StringList(list, Count(what), what); }

    void StringList(std::vector<std::string>& list, std::uint32_t n, const char* what) {
        const std::size_t reserved = Reservable(n, 1, sizeof(std::string));
        Charge(reserved * sizeof(std::string));
        list.reserve(reserved);
        for (std::uint32_t i = 0; i < n; ++i) {
            Grow(list, n);
            list.push_back(KeptString(what));
        }
    }

    void StringList(CategoryList& list, const char* what) {
        const std::uint32_t n = Count(what);
        if (n == 0) return;
        Charge(sizeof(CategoryList::Names) + 16);
        std::vector<std::string> names;
        StringList(names, n, what);
        list = std::move(names);
    }

    // Reads a class tag where an object of the expected class must begin; settings
    // values may be either kind of collection.
    ClassId ObjectTag(ClassId expected, bool eitherCollection = false) {
        // Objects of a list carry the same tag one after the other: see it at once.
        if (m_end - m_cur >= 2 && m_lastTagClass == expected) {
            const auto* p = reinterpret_cast<const unsigned char*>(m_cur);
            if (static_cast<std::uint16_t>(p[0] | (p[1] << 8)) == m_lastTag) {
                m_cur += 2;
                ++m_nextIndex;
                return expected;
            }
        }
        return ObjectTagSlow(expected, eitherCollection);
    }

private:
    [[gnu::noinline]] ClassId ObjectTagSlow(ClassId expected, bool eitherCollection) {
        const std::uint64_t at = Offset();
        const std::uint16_t w = U16("a class tag");
        const std::uint32_t t = w == kBigTag ? U32("a class tag")
                                             : (static_cast<std::uint32_t>(w & 0x8000) << 16) | (w & 0x7FFFu);
        if (w == kNewClassTag) {
            const std::uint16_t schema = U16("a class schema");
            const std::uint16_t length = U16("a class name length");
            if (length > kMaxClassNameLength)
                Fail("a class name of " + std::to_string(length) + " bytes (at most 63 are allowed)", at);
            const std::string name(String(length, "a class name"));
            ClassId id = ClassId::Count;
            for (std::size_t i = 0; i < kClassCount; ++i)
                if (kClassNames[i] == name) id = static_cast<ClassId>(i);
            if (id == ClassId::Count) Fail("the unknown class \"" + Printable(name) + "\"", at);
            if (schema != 0)
                Fail("schema " + std::to_string(schema) + " of class " + name + " (only schema 0 is known)", at);
            Expect(id, expected, eitherCollection, at);
            Grow(m_classes, kClassesMax);
            m_classes.emplace_back(m_nextIndex++, id);
            ++m_nextIndex;
            return id;
        } else if ((t & kClassFlag) == 0) {
            if (t == 0) Fail("a null object where " + ClassName(expected) + " was expected", at);
            Fail("a reference to object " + std::to_string(t) + " (catalogues hold none)", at);
        } else {
            const std::uint32_t index = t & ~kClassFlag;
            const ClassId id = ClassAt(index);
            if (id == ClassId::Count)
                Fail("the class index " + std::to_string(index) + ", which no class has been given", at);
            Expect(id, expected, eitherCollection, at);
            ++m_nextIndex;
            if (w != kBigTag) {
                m_lastTag = w;
                m_lastTagClass = id;
            }
            return id;
        }
    }

    // A string whose length or bytes reach past the window, or a long one.
    [[gnu::noinline]] std::string_view StringSlow(const char* what) {
        const std::uint64_t at = Offset();
        std::uint64_t n = U8(what);
        if (n == 0xFF) {
            n = U16(what);
            if (n == 0xFFFE) Fail(std::string("wide-character text in ") + what, at);
            if (n == 0xFFFF) n = U32(what);
        }
        if (n > Remaining()) Fail(std::string("the file ends inside ") + what, Offset());
        const auto size = static_cast<std::size_t>(n);
        if (size <= WindowSize()) {
            Need(size, what);
            std::string_view view(m_cur, size);
            m_cur += size;
            return view;
        }
        m_scratch.clear();
        m_scratch.reserve(size);
        while (m_scratch.size() < size) {
            Need(1, what);
            const std::size_t take = std::min<std::size_t>(size - m_scratch.size(),
                                                           static_cast<std::size_t>(m_end - m_cur));
            m_scratch.append(m_cur, take);
            m_cur += take;
        }
        return m_scratch;
    }

    static std::string Printable(std::string_view name) {
        std::string out;
        for (char c : name) out += (c >= 0x20 && c < 0x7F) ? c : '?';
        return out;
    }

    ClassId ClassAt(std::uint64_t index) const {
        const auto at = std::lower_bound(m_classes.begin(), m_classes.end(), index,
                                         [](const auto& entry, std::uint64_t i) { return entry.first < i; });
        return at != m_classes.end() && at->first == index ? at->second : ClassId::Count;
    }

    void Expect(ClassId found, ClassId expected, bool eitherCollection, std::uint64_t at) const {
        const bool collection = found == ClassId::StringList || found == ClassId::StringMap;
        if (found == expected || (eitherCollection && collection)) return;
        Fail("class " + ClassName(found) + " where " +
                 (eitherCollection ? std::string("CStringList or CMapStringToString") : ClassName(expected)) +
                 " was expected",
             at);
    }

    std::string_view String(std::size_t n, const char* what) {
        Need(n, what);
        std::string_view view(m_cur, n);
        m_cur += n;
        return view;
    }

    std::size_t WindowSize() const { return m_source ? m_buffer.size() : kBufferSize; }

    // Makes n bytes (n <= the window size) available at m_cur.
    void Need(std::size_t n, const char* what) {
        if (static_cast<std::size_t>(m_end - m_cur) < n) [[unlikely]]
            NeedSlow(n, what);
    }

    [[gnu::noinline]] void NeedSlow(std::size_t n, const char* what) {
        if (m_source) Refill(n);
        if (static_cast<std::size_t>(m_end - m_cur) < n) Fail(std::string("the file ends inside ") + what, Offset());
    }

    void Refill(std::size_t n) {
        const std::size_t kept = static_cast<std::size_t>(m_end - m_cur);
        m_base += static_cast<std::uint64_t>(m_cur - m_start);
        std::memmove(m_buffer.data(), m_cur, kept);
        m_cur = m_start;
        m_end = m_cur + kept;
        while (static_cast<std::size_t>(m_end - m_cur) < n) {
            const std::uint64_t windowEnd = m_base + static_cast<std::uint64_t>(m_end - m_cur);
            if (windowEnd >= m_total) break;
            const std::size_t room = m_buffer.size() - static_cast<std::size_t>(m_end - m_start);
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(room, m_total - windowEnd));
            const std::size_t got = m_source->Read(m_buffer.data() + (m_end - m_start), want);
            if (got == 0) {
                m_total = windowEnd;  // the file shrank while being read
                break;
            }
            m_end += got;
        }
    }

    ICatalogueSource* m_source = nullptr;  // none: the whole input is in memory
    const char* m_start = nullptr;  // window start: the input (memory) or the buffer (file)
    const char* m_cur = nullptr;
    const char* m_end = nullptr;
    std::uint64_t m_base = 0;   // input offset of the window start
    std::uint64_t m_total = 0;  // size of the whole input
    std::vector<char> m_buffer;
    std::string m_scratch;
    // Every index a class was given, in rising order: a file may announce a class
    // again, and the earlier index stays valid.
    std::vector<std::pair<std::uint64_t, ClassId>> m_classes;
    static constexpr std::uint32_t kClassesMax = 0xFFFFFFFFu;
    std::uint16_t m_lastTag = kNewClassTag;  // the last class tag by index, and its class
    ClassId m_lastTagClass = ClassId::Count;
    std::uint64_t m_nextIndex = 1;
    std::uint64_t m_budget;
    TextArena m_arena;

    static std::uint64_t Budget(std::uint64_t inputSize) {
        return kMemoryPerInputByte * inputSize + kMemoryAllowance;
    }
};

// A text of a file record, made in the reader's arena and charged with its bytes.
Text RecordText(ArchiveReader& in, std::string_view s) {
    in.Charge(s.size() > 7 ? s.size() : 0);
    return in.Arena().Make(s);
}

void ReadFile(ArchiveReader& in, CQVFileData& file, Text& lastFolder) {
    file.m_strFileName = RecordText(in, in.String("a file name"));
    const std::string_view folder = in.String("a folder path");
    // Files come folder by folder: share the text with the previous record's.
    if (folder == lastFolder.view())
        file.m_strFolder = in.Arena().Share(lastFolder);
    else
        lastFolder = file.m_strFolder = RecordText(in, folder);
    file.m_strSize = RecordText(in, in.String("a file size"));
    file.m_strDrive = RecordText(in, in.String("a drive"));
    in.StringList(file.m_categories, "the categories of a file");
}

// What a disc record holds beyond its texts: the record, its control block and its
// empty list of files.
constexpr std::size_t kDiscCost = sizeof(CQVDisc) + 32 + sizeof(CFileList::Records) + 32 + 2 * sizeof(CDiscList::DiscPtr);

void ReadDisc(ArchiveReader& in, CQVDisc& disc) {
    const std::uint32_t files = in.Count("the file count of a disc");
    CFileList::Records records;
    const std::size_t reserved = in.Reservable(files, 8, sizeof(CQVFileData));
    in.Charge(reserved * sizeof(CQVFileData));
    records.reserve(reserved);
    Text lastFolder;
    for (std::uint32_t i = 0; i < files; ++i) {
        in.ObjectTag(ClassId::FileData);
        in.Grow(records, files);
        ReadFile(in, records.emplace_back(), lastFolder);
    }
    disc.m_files = CFileList(std::move(records));
    disc.m_strNumber = in.KeptString("a disc number");
    disc.m_strQuality = in.KeptString("a disc quality");
    disc.m_strNotes = in.KeptString("disc notes");
    disc.m_strArtist = in.KeptString("a disc artist");
    disc.m_strName = in.KeptString("a disc name");
    disc.m_strLocation = in.KeptString("a disc location");
    disc.m_strSavedAt = in.KeptString("a disc save date");
    disc.m_strLendDate = in.KeptString("a disc lend date");
    disc.m_strTree = in.KeptString("a disc tree");
    in.StringList(disc.m_categories, "the categories of a disc");
}

// Where the discs of a catalogue go as they are read, in file order.
class DiscReceiver {
public:
    virtual ~DiscReceiver() = default;
    // Before the first disc; `reservable` is how many may be made room for at once.
    virtual void Expect(std::uint32_t count, std::size_t reservable) = 0;
    virtual void Take(CDiscList::DiscPtr disc) = 0;
};

// The ordinary reading: every disc joins the catalogue.
class CatalogueReceiver final : public DiscReceiver {
public:
    explicit CatalogueReceiver(CDiscList& catalogue) : m_catalogue(catalogue) {}
    void Expect(std::uint32_t, std::size_t reservable) override { m_catalogue.reserve(reservable); }
    void Take(CDiscList::DiscPtr disc) override { m_catalogue.Append(std::move(disc)); }

private:
    CDiscList& m_catalogue;
};

// Reads the whole catalogue: its discs go to the receiver, the category names and
// the settings into `catalogue`.
void ReadArchive(ArchiveReader& in, DiscReceiver& receiver, CDiscList& catalogue) {
    const RecordMemoryScope recordMemory(in.Arena());  // the record lists share the texts' chunks
    catalogue.EnsureSettings();
    if (in.Remaining() == 0) return;

    const std::uint32_t discs = in.Count("the disc count");
    const std::size_t reserved = in.Reservable(discs, 15, sizeof(CDiscList::DiscPtr));
    in.Charge(reserved * sizeof(CDiscList::DiscPtr));
    receiver.Expect(discs, reserved);
    for (std::uint32_t i = 0; i < discs; ++i) {
        in.ObjectTag(ClassId::Disc);
        in.Charge(kDiscCost);
        auto disc = std::make_shared<CQVDisc>();
        ReadDisc(in, *disc);
        receiver.Take(std::move(disc));
    }
    in.StringList(catalogue.m_pCategories, "the category names");

    const std::uint32_t settings = in.Count("the settings count");
    auto entries = catalogue.m_pSettings.Batch();
    for (std::uint32_t i = 0; i < settings; ++i) {
        in.Charge(kKeyedEntrySlack * sizeof(CSettingsMap::Entry) + kIndexNodeCost);
        std::string key = in.KeptString("a settings key");
        if (in.ObjectTag(ClassId::StringList, true) == ClassId::StringList) {
            StringList list;
            in.StringList(list, "a settings list");
            entries.Set(std::move(key), CSettingValue::MakeList(std::move(list)));
        } else {
            CSettingValue value = CSettingValue::MakeMap({});
            CKeyedEntries<std::string> map(value.map);
            const std::uint32_t n = in.Count("a settings map");
            for (std::uint32_t k = 0; k < n; ++k) {
                in.Grow(value.map, n);
                in.Charge(kIndexNodeCost);
                std::string subKey = in.KeptString("a settings map key");
                map.Set(std::move(subKey), in.KeptString("a settings map value"));
            }
            entries.Set(std::move(key), std::move(value));
        }
    }
    // whatever follows the settings is ignored
}

std::unique_ptr<CDiscList> ReadArchive(ArchiveReader& in) {
    auto catalogue = std::make_unique<CDiscList>();
    CatalogueReceiver receiver(*catalogue);
    ReadArchive(in, receiver, *catalogue);
    return catalogue;
}

// Discs on their way from the reading thread to the writing one. Only so many file
// records wait at a time, so a copy holds a small part of the catalogue.
class DiscHandOff final : public DiscReceiver {
public:
    struct Stopped {};  // the writer gave up: the reader ends without a failure of its own

    // Reader side.
    void Expect(std::uint32_t count, std::size_t) override {
        const std::lock_guard lock(m_mutex);
        m_count = count;
        m_changed.notify_all();
    }
    void Take(CDiscList::DiscPtr disc) override {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || m_waiting.empty() || m_waitingRecords < kMaxWaitingRecords; });
        if (m_stopped) throw Stopped{};
        m_waitingRecords += disc->m_files.size() + 1;
        m_waiting.push_back(std::move(disc));
        // The writer wakes for a batch, not for every disc.
        if (m_waitingRecords >= kBatchRecords) m_changed.notify_all();
    }
    void Finish(std::exception_ptr failure) {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_failure = std::move(failure);
        m_changed.notify_all();
    }

    // Writer side: the disc count (0 for an empty input), then batches of discs until
    // an empty one; both throw what ended the reading.
    std::uint32_t Count() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count || m_finished; });
        if (m_failure) std::rethrow_exception(m_failure);
        return m_count.value_or(0);
    }
    std::vector<CDiscList::DiscPtr> Next() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waitingRecords >= kBatchRecords || m_finished; });
        if (m_failure) std::rethrow_exception(m_failure);
        std::vector<CDiscList::DiscPtr> batch;
        batch.swap(m_waiting);
        m_waitingRecords = 0;
        m_changed.notify_all();
        return batch;
    }
    void Stop() {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t kBatchRecords = 1 << 13;
    static constexpr std::size_t kMaxWaitingRecords = 1 << 16;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::uint32_t> m_count;
    std::vector<CDiscList::DiscPtr> m_waiting;
    std::size_t m_waitingRecords = 0;
    bool m_finished = false;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

// Joins the reading thread however the writing ends.
class ReadingThread {
public:
    ReadingThread(DiscHandOff& handOff, std::thread thread) : m_handOff(handOff), m_thread(std::move(thread)) {}
    ~ReadingThread() {
        m_handOff.Stop();
        m_thread.join();
    }
    ReadingThread(const ReadingThread&) = delete;
    ReadingThread& operator=(const ReadingThread&) = delete;

private:
    DiscHandOff& m_handOff;
    std::thread m_thread;
};

// Frees the discs the writer is done with on a thread of its own, so that the writer
// goes straight on to the next batch. Only a few batches wait, to bound the memory.
class DiscDisposal {
public:
    DiscDisposal() : m_thread([this] { Run(); }) {}
    ~DiscDisposal() {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    DiscDisposal(const DiscDisposal&) = delete;
    DiscDisposal& operator=(const DiscDisposal&) = delete;

    void Dispose(std::vector<CDiscList::DiscPtr> batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting.size() < kMaxWaitingBatches; });
        m_waiting.push_back(std::move(batch));
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t kMaxWaitingBatches = 2;

    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_closing || !m_waiting.empty(); });
            if (m_waiting.empty()) return;
            std::vector<CDiscList::DiscPtr> batch = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_changed.notify_all();
            lock.unlock();
            batch.clear();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<CDiscList::DiscPtr>> m_waiting;
    bool m_closing = false;
    std::thread m_thread;  // last: it starts once the rest is set up
};

}  // namespace

CatalogueFormatError::CatalogueFormatError(const std::string& what, std::uint64_t offset)
    : std::runtime_error("Not a valid catalogue: " + what + " at byte " + std::to_string(offset) + "."),
      m_reason(what),
      m_offset(offset) {}

std::string SerializeCatalogue(const CDiscList& catalogue) {
    StringSink sink;
    WriteCatalogue(catalogue, sink);
    return std::move(sink.bytes);
}

std::unique_ptr<CDiscList> ParseCatalogue(std::string_view bytes) {
    ArchiveReader in(bytes);
    return ReadArchive(in);
}

void WriteCatalogue(const CDiscList& catalogue, ICatalogueSink& sink) {
    ArchiveWriter out(sink);
    WriteArchive(out, catalogue);
}

std::unique_ptr<CDiscList> ReadCatalogue(ICatalogueSource& source, std::size_t windowBytes) {
    ArchiveReader in(source, windowBytes);
    return ReadArchive(in);
}

std::uint32_t CopyCatalogue(ICatalogueSource& source, ICatalogueSink& sink, std::size_t windowBytes) {
    DiscDisposal disposal;
    DiscHandOff handOff;
    CDiscList rest;  // the category names and settings, read after the discs
    const ReadingThread reader(handOff, std::thread([&] {
        std::exception_ptr failure;
        try {
            ArchiveReader in(source, windowBytes);
            ReadArchive(in, handOff, rest);
        } catch (const DiscHandOff::Stopped&) {
        } catch (...) {
            failure = std::current_exception();
        }
        handOff.Finish(std::move(failure));
    }));
    ArchiveWriter out(sink);
    const std::uint32_t count = handOff.Count();
    out.Count(count);
    for (auto batch = handOff.Next(); !batch.empty(); batch = handOff.Next()) {
        for (const auto& disc : batch) WriteDisc(out, *disc);
        disposal.Dispose(std::move(batch));
    }
    WriteTail(out, rest);  // the reader has finished: an empty batch comes only then
    return count;
}

}  // namespace qv2
