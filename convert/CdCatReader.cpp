/*
 * Turns the XML of a CdCat catalogue into calls on a CDiscBuilder. Feed hands each piece to the
 * parser and Pump takes tokens until the piece runs dry; Finish pumps once more, and then a
 * missing end is an error. Start and End keep a stack with one frame per open element, so the
 * parent's kind decides what a child means. The builder is filled during the reading, so after a
 * ListingError it still holds what was added before the fault.
 */
#include "CdCatReader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <charconv>
#include <ctime>
#include <string>
#include <vector>

#include "ListingError.h"
#include "SizeText.h"
#include "core/Format.h"

namespace qv2::convert {

namespace {

// What an open element means, given its parent. Ignored stands for an element that is skipped
// together with all it contains.
enum class Kind { Catalog, Media, Directory, File, MediaComment, MediaCategory, MediaBorrow, FileCategory, Ignored };

struct Frame {
    Kind kind;
    CDiscBuilder::FolderId folder = CDiscBuilder::kRoot;  // Media and Directory: the folder they hold
};

// The kinds whose characters are collected; End needs a case for each of them, or the text is
// dropped.
bool IsText(Kind kind) {
    return kind == Kind::MediaComment || kind == Kind::MediaCategory || kind == Kind::MediaBorrow ||
           kind == Kind::FileCategory;
}

QByteArray Utf8(QStringView text) { return text.toUtf8(); }
// The view does not own its bytes: the array must outlive it, so callers keep it in a named
// variable or use a temporary within one statement.
std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// The number must fill the whole text: "05" gives 5, while "5 " and "x5" give -1, which the range
// checks in CdCatDateText refuse.
int Number(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

std::string CdCatDateText(std::string_view time) {
    if (time.size() < 10 || time[4] != '-' || time[7] != '-') return {};
    std::tm date{};
    const int year = Number(time.substr(0, 4));
    const int month = Number(time.substr(5, 2));
    const int day = Number(time.substr(8, 2));
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return {};
    // std::tm counts years from 1900 and months from 0, so "2003-03-05" becomes 103, 2 and 5.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return FormatDate(date);
}

struct CCdCatReader::State {
    explicit State(CDiscBuilder& b) : builder(b) {
        xml.setNamespaceProcessing(false);
        xml.setEntityExpansionLimit(0);
    }

    CDiscBuilder& builder;
    QXmlStreamReader xml;
    std::vector<Frame> stack;
    // What AddDisc returned for the latest media; the calls for its folders, files and texts all
    // use it.
    std::size_t disc = 0;
    QString text;  // of the text element being read
    bool sawRoot = false;
    bool done = false;

    [[noreturn]] void Fail(const std::string& what) const {
        throw ListingError(what, static_cast<std::uint64_t>(xml.lineNumber()));
    }

    // Runs until the document ends or the data runs out. The parser reports the end of a piece as
    // a premature end of the document; before the last piece that is no fault, and reading resumes
    // after the next addData.
    void Pump(bool last) {
        while (!done) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (xml.hasError()) {
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !last) return;  // wants more
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    Fail("the catalogue ends early; it is incomplete");
                Fail("the catalogue is no well-formed XML (" + xml.errorString().toStdString() + ")");
            }
            switch (token) {
                case QXmlStreamReader::DTD:
                    // Entities could make a small file expand without end.
                    if (!xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty())
                        Fail("the catalogue declares entities; it is refused");
                    // An outside definition is never loaded, so its entities would be lost.
                    if (!xml.dtdSystemId().isEmpty() || !xml.dtdPublicId().isEmpty())
                        Fail("the catalogue refers to an outside document type definition; it is refused");
                    break;
                case QXmlStreamReader::EntityReference: Fail("the catalogue refers to an undeclared entity");
                case QXmlStreamReader::StartElement: Start(); break;
                case QXmlStreamReader::EndElement: End(); break;
                case QXmlStreamReader::Characters:
                    // One text may arrive as several Characters tokens, so they are appended.
                    // Characters inside a child element are left out, because the child's frame is
                    // then on top.
                    if (!stack.empty() && IsText(stack.back().kind)) text += xml.text();
                    break;
                case QXmlStreamReader::EndDocument: done = true; break;
                default: break;
            }
        }
    }

    void Start() {
        const QStringView name = xml.name();
        if (stack.empty()) {
            if (sawRoot) Fail("the catalogue has a second root element");
            if (name != u"catalog")
                Fail("the XML file is no CdCat catalogue (its root element is <" + name.toString().toStdString() + ">)");
            sawRoot = true;
            stack.push_back({Kind::Catalog});
            return;
        }
        // A copy, since a push onto the stack may move its frames.
        const Frame top = stack.back();
        switch (top.kind) {
            case Kind::Catalog:
                if (name == u"media") return StartMedia();
                break;
            case Kind::Media:
            case Kind::Directory:
                if (name == u"directory") {
                    const auto attributes = xml.attributes();
                    const QByteArray folderName = Utf8(attributes.value(QLatin1StringView("name")));
                    // The new frame carries the id of the new folder, so what is nested in it
                    // lands there: for music/live, live is added below the id of music.
                    stack.push_back({Kind::Directory, builder.AddFolder(disc, top.folder, View(folderName))});
                    return;
                }
                if (name == u"file") return StartFile(top.folder);
                if (top.kind == Kind::Media && name == u"comment") return StartText(Kind::MediaComment);
                if (top.kind == Kind::Media && name == u"category") return StartText(Kind::MediaCategory);
                if (top.kind == Kind::Media && name == u"borrow") return StartText(Kind::MediaBorrow);
                break;
            case Kind::File:
                if (name == u"category") return StartText(Kind::FileCategory);
                break;
            default: break;
        }
        // Unknown elements need a frame too, because End pops one for every closing tag. The
        // children of an ignored element end up here as well, so a file inside it adds nothing.
        stack.push_back({Kind::Ignored});
    }

    void StartMedia() {
        const auto attributes = xml.attributes();
        const QByteArray number = Utf8(attributes.value(QLatin1StringView("number")));
        const QByteArray name = Utf8(attributes.value(QLatin1StringView("name")));
        disc = builder.AddDisc(View(number), View(name));
        builder.SetSavedAt(disc, CdCatDateText(View(Utf8(attributes.value(QLatin1StringView("time"))))));
        stack.push_back({Kind::Media, CDiscBuilder::kRoot});
    }

    void StartFile(CDiscBuilder::FolderId folder) {
        const auto attributes = xml.attributes();
        const QByteArray name = Utf8(attributes.value(QLatin1StringView("name")));
        // A file without a size attribute counts as 0 bytes; a size that cannot be parsed ends the
        // reading.
        std::uint64_t size = 0;
        if (attributes.hasAttribute(QLatin1StringView("size"))) {
            const QByteArray sizeText = Utf8(attributes.value(QLatin1StringView("size")));
            const auto parsed = ParseSizeText(View(sizeText));
            if (!parsed) Fail("the size \"" + sizeText.toStdString() + "\" of a file is no file size");
            size = *parsed;
        }
        builder.AddFile(disc, folder, View(name), size);
        stack.push_back({Kind::File});
    }

    void StartText(Kind kind) {
        text.clear();
        stack.push_back({kind});
    }

    void End() {
        // The stack cannot be empty here: Start pushes a frame for every element it accepts, and
        // the parser reports unbalanced tags as errors before they reach End.
        const Kind kind = stack.back().kind;
        stack.pop_back();
        if (!IsText(kind)) return;
        const QByteArray value = text.trimmed().toUtf8();
        switch (kind) {
            case Kind::MediaComment: builder.SetNotes(disc, View(value)); break;
            case Kind::MediaCategory: builder.AddDiscCategory(disc, View(value)); break;
            case Kind::MediaBorrow: builder.SetLocation(disc, View(value)); break;
            // The call names no file, so it has to come while the file's element is open, after
            // its AddFile and before the next one.
            case Kind::FileCategory: builder.AddFileCategory(disc, View(value)); break;
            default: break;
        }
        text.clear();
    }
};

CCdCatReader::CCdCatReader(CDiscBuilder& builder) : m_state(std::make_unique<State>(builder)) {}
CCdCatReader::~CCdCatReader() = default;

void CCdCatReader::Feed(std::string_view xml) {
    if (m_state->done) return;  // what follows the root element is not read
    m_state->xml.addData(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    m_state->Pump(false);
}

void CCdCatReader::Finish() {
    m_state->Pump(true);
    if (!m_state->sawRoot) m_state->Fail("the file holds no CdCat catalogue");
}

}  // namespace qv2::convert
