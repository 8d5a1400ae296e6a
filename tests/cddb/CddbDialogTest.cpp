// The CDDB dialog and the commands panel's lookup in the started main window: a
// generated 12-track cue image is drive E:, a canned CDDB server runs on 127.0.0.1 and
// libcurl and libcdio do the real work.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "cddb/CddbServices.h"
#include "cddb/CddbSites.h"
#include "cddb/DialogCddb.h"
#include "collection/CommandsView.h"
#include "widgets/IconButton.h"
#include "scan/DialogScan.h"
#include "scan/ScanThread.h"
#include "settings/DialogSettings.h"
#include "settings/DialogSheetCddb.h"
#include "shell/CommandIds.h"
#include "tests/cddb/CdImage.h"
#include "tests/cddb/LoopbackHttpServer.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using Lines = std::vector<std::string>;

// Used for the image, the catalogue disc and the expected rows alike, so that the disc in the
// catalogue and the CD in the drive agree. The tests also spell out 12 in places, so a change here
// has to be followed there.
constexpr int kTracks = 12;

// Waits, pumping events, until the condition holds; a guard against a hang, not a timing check.
bool WaitFor(const std::function<bool()>& condition) {
    // At least 5 ms a turn and 2000 turns make about ten seconds at the longest. The condition is
    // evaluated once more for the result, so it has to bear being called again after it became
    // true.
    for (int i = 0; i < 2000 && !condition(); ++i) QTest::qWait(5);
    return condition();
}

// Each test prepares the canned replies, starts the window with StartWith, registers what to do in
// the dialog with WhenOpen and then clicks the button. That order is needed because the click does
// not return until the dialog is closed.
class CddbDialog : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // One minute is 4500 frames, so the tracks start a minute apart. The 150 frames on top
        // make the last track two seconds longer: it runs from frame 49500 to 54150 of the file.
        const std::string cue = m_images.Write("album", CueTracks(), 150 + kTracks * 4500);
        ::setenv("QV2_DRIVES", ("E=" + cue).c_str(), 1);
        // Answer is called for each request and reads the reply members at that time, so a test
        // may still change them after the server has started.
        m_server = std::make_unique<LoopbackHttpServer>([this](const std::string& target) { return Answer(target); });
        cddb::CLookupServices services = cddb::DefaultServices();
        // The default host serves the category list, while queries go to the site chosen in the
        // dialog. Both have to point to the loopback server, or opening the dialog would go out to
        // a public one.
        services.defaultHost = m_server->Host();
        // The services are global to the process. The earlier ones are kept so that TearDown can
        // put them back, also when a test has set others in between.
        m_previousServices = cddb::SetServices(services);
    }
    void TearDown() override {
        // The base fixture is torn down first, while the services of the test are still in force.
        UiTest::TearDown();
        cddb::SetServices(m_previousServices);
    }

    static std::vector<CueTrack> CueTracks() {
        std::vector<CueTrack> tracks;
        for (int i = 0; i < kTracks; ++i) tracks.push_back({true, i * 4500});
        return tracks;
    }

    // Picks the reply by the command alone and ignores the disc ID and the category, so the ID in
    // the canned lines need not be that of the image. What the client really asked for is checked
    // through Targets.
    LoopbackHttpServer::Reply Answer(const std::string& target) {
        auto body = [](const Lines& lines) {
            std::string text;
            // Lines go out with CR and LF, so the tests also cover the removal of the carriage
            // return by the real transport.
            for (const auto& l : lines) text += l + "\r\n";
            return LoopbackHttpServer::Body(text);
        };
        if (target.find("cmd=cddb+lscat") != std::string::npos) return body(m_categories);
        if (target.find("cmd=cddb+query") != std::string::npos) {
            // Silent mode is for the query alone: the category list still arrives, so the dialog
            // can finish opening before the wait begins.
            if (m_silentQuery) return {LoopbackHttpServer::Mode::Silent, ""};
            return body(m_query);
        }
        if (target.find("cmd=cddb+read") != std::string::npos) return body(m_entry);
        return body({"500 Unrecognized command"});
    }

    // Has the form of a list entry, host and then a place in brackets, because the dialog takes
    // the host from the text before the first blank.
    std::string Site() const { return m_server->Host() + " (Loopback)"; }
    // Gives the requests for one command in the order they came. Their number shows how often the
    // dialog asked, an empty result that it never did.
    std::vector<std::string> Targets(const std::string& word) const {
        std::vector<std::string> found;
        for (const auto& t : m_server->Targets())
            if (t.find("cmd=cddb+" + word) != std::string::npos) found.push_back(t);
        return found;
    }

    // Disc 4 of the catalogue: its tracks as the scan stores them, maybe more files.
    std::shared_ptr<CQVDisc> AudioDisc(const std::string& number, int files = kTracks) {
        std::vector<FileSpec> specs;
        for (int i = 1; i <= files; ++i) {
            const std::string n = (i <= 9 ? "0" : "") + std::to_string(i);
            // The names follow the pattern of the CD, Track01.cda to Track12.cda, and the path is
            // that of drive E:. Files beyond the twelfth are plain text files, so they match no
            // track.
            specs.push_back({"e:\\", i <= kTracks ? "Track" + n + ".cda" : "extra" + n + ".txt", "44"});
        }
        return MakeDisc(number, "Untitled", {}, specs);
    }
    // Writes the catalogue with the loopback server as the active site and opens it.
    void StartWith(const std::vector<std::shared_ptr<CQVDisc>>& discs) {
        CDiscList list;
        for (const auto& d : discs) list.Append(d);
        list.EnsureSettings();
        list.m_pSettings.SetMapValue(kCddbKey, kCddbActiveKey, Site());
        m_path = m_dir.filePath("audio.qvd");
        SaveCatalogueFile(list, m_path.toStdString());
        Start({m_path});
    }

    CCommandsView* Panel() const { return Frame()->CommandsPane(); }
    // Runs the whole life of the dialog: the call comes back after the dialog has been closed, so
    // checks on the document belong behind it and checks on the dialog into WhenOpen.
    void ClickCddbButton() { QTest::mouseClick(Panel()->Control(1005), Qt::LeftButton); }

    // Acts on the CDDB dialog once its opening has finished; the action closes it.
    void WhenOpen(std::function<void(CDialogCddb&)> act) {
        // The timer fires from the event loop that the button click starts. The action is copied
        // into it, but the locals it refers to belong to the test, which is still inside the click
        // at that time.
        QTimer::singleShot(0, [act] {
            CDialogCddb* dialog = nullptr;
            const bool open = WaitFor([&] {
                dialog = qobject_cast<CDialogCddb*>(QApplication::activeModalWidget());
                // Being the active modal window is not enough: the dialog pumps events while it
                // fetches the categories, so the timer can fire in the middle of the opening.
                // Opened tells that this is over.
                return dialog && dialog->Opened();
            });
            if (!open) {
                ADD_FAILURE() << "the CDDB dialog did not open";
                // Without this the modal loop would go on and the test would hang instead of
                // failing.
                if (dialog) dialog->reject();
                return;
            }
            act(*dialog);
        });
    }
    template <class T>
    static T* Control(CDialogCddb& d, int id) {
        auto* w = qobject_cast<T*>(d.Control(id));
        // ASSERT cannot be used in a function that returns a value, so a wrong ID or type is
        // recorded here and the null pointer goes back to the caller.
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static QString Label(CDialogCddb& d, int id) { return Control<QLabel>(d, id)->text(); }
    static std::vector<std::string> Rows(CDialogCddb& d) {
        std::vector<std::string> rows;
        for (int i = 0; i < d.Tracks()->topLevelItemCount(); ++i)
            rows.push_back(d.Tracks()->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // On the box itself: a check box stretched by its layout ignores clicks beside its text.
    static void Toggle(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // The lookup is over when this returns: the click handler waits for the server and pumps
    // events meanwhile. Tests can read labels and rows straight after it, but whatever should
    // happen during the wait has to be queued before.
    static void Query(CDialogCddb& d) { Click(d.Control(CDialogCddb::kButtonQuery)); }
    static void SetSite(CDialogCddb& d, const std::string& site) {
        // Sets the text as if typed, without picking a row, so the site need not be in the list.
        Control<QComboBox>(d, CDialogCddb::kComboSite)->setEditText(QString::fromStdString(site));
    }
    static void SetCategory(CDialogCddb& d, const std::string& category) {
        Control<QComboBox>(d, CDialogCddb::kComboCategory)->setEditText(QString::fromStdString(category));
    }

    // The disc must exist, since the result of the search is dereferenced unchecked. The reference
    // points into the document and is void once the window is gone.
    const CQVDisc& Disc(const std::string& number) const { return *Doc()->Discs().FindDisc(number); }
    static std::vector<std::string> FileNames(const CQVDisc& disc) {
        std::vector<std::string> names;
        for (const auto& f : disc.m_files) names.push_back(f.m_strFileName.str());
        return names;
    }
    static std::vector<std::string> TrackNames(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(std::string(i <= 9 ? "Track0" : "Track") + std::to_string(i) + ".cda");
        return names;
    }

    CdImageFolder m_images;
    std::unique_ptr<LoopbackHttpServer> m_server;
    cddb::CLookupServices m_previousServices;
    QString m_path;
    // Deliberately unsorted and with mixed case, so that the order in the category box shows the
    // dialog's own sorting.
    Lines m_categories = {"210 OK, category list follows", "rock", "Blues", "jazz", "."};
    Lines m_query = {"200 rock 9a0b5a0c Artist / Album"};
    // Tests reach into this by position: element 1 is the title line and element 2 the year line,
    // so new lines belong behind them.
    Lines m_entry = {"210 rock 9a0b5a0c", "DTITLE=Artist / Album", "EXTD= YEAR: 1999", "TTITLE0=One",
                     "TTITLE1=Two", "."};
    bool m_silentQuery = false;
};

TEST_F(CddbDialog, OpensWithTheDiscsTracksTheSitesAndTheServersCategories) {
    StartWith({AudioDisc("4")});
    // Set at the end of the action. Without it a dialog that never opened or an action that
    // stopped early would be harder to tell from a full run.
    bool checked = false;
    WhenOpen([&](CDialogCddb& d) {
        EXPECT_EQ(d.windowTitle(), "CDDB Dialog");
        EXPECT_EQ(Label(d, CDialogCddb::kStaticNumber), "4");
        EXPECT_EQ(Label(d, CDialogCddb::kStaticName), "Untitled");
        const std::vector<std::string> rows = Rows(d);
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_EQ(rows.front(), "Track 01");
        EXPECT_EQ(rows[9], "Track 10");
        EXPECT_EQ(rows.back(), "Track 12");
        EXPECT_EQ(d.Tracks()->headerItem()->text(0), "Song");

        auto* sites = Control<QComboBox>(d, CDialogCddb::kComboSite);
        EXPECT_EQ(sites->currentText().toStdString(), Site());
        // The loopback site appears as the text of the box without becoming a row: the list still
        // holds just the ten known sites.
        ASSERT_EQ(sites->count(), 10);
        EXPECT_EQ(sites->itemText(0), "gnudb.gnudb.org (Central Server)");
        EXPECT_EQ(sites->itemText(6).endsWith("(Madrid, Spain)"), true);
        EXPECT_FALSE(sites->itemIcon(6).isNull());

        auto* categories = Control<QComboBox>(d, CDialogCddb::kComboCategory);
        QStringList items;
        for (int i = 0; i < categories->count(); ++i) items << categories->itemText(i);
        EXPECT_EQ(items, (QStringList{"automatic", "Blues", "jazz", "rock"}));
        EXPECT_EQ(categories->currentText(), "automatic");

        for (int id : {CDialogCddb::kCheckReplaceName, CDialogCddb::kCheckReplaceArtist}) {
            EXPECT_TRUE(Control<QCheckBox>(d, id)->isChecked()) << id;
            EXPECT_TRUE(Control<QCheckBox>(d, id)->isEnabled()) << id;
        }
        EXPECT_EQ(d.Control(CDialogCddb::kButtonQuery)->toolTip(), "Start");
        checked = true;
        Click(d.CancelButton());
    });
    ClickCddbButton();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Targets("lscat").size(), 1u);
    // Opening fetches the categories and nothing more. The disc is looked up when the query button
    // is pressed.
    EXPECT_TRUE(Targets("query").empty());
    EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Query, read and OK: the titles become the file names, and as chosen the artist with
// the year the disc's artist and the album title its name.
TEST_F(CddbDialog, OkAppliesTheEntryAsTheOptionsSay) {
    const struct {
        const char* category;    // typed into the category box
        bool hasYear;
        bool replaceName;        // box "Replace CD Name with Album Title"
        bool replaceArtist;      // box "Replace Artist Info with Album Artist / Year"
        const char* readFrom;
        const char* artist;
        const char* name;
    } cases[] = {
        {"automatic", true, true, true, "rock", "Artist (1999)", "Album"},
        {"jazz", false, true, true, "jazz", "Artist", "Album"},
        {"automatic", true, false, true, "rock", "Artist (1999)", "Untitled"},
        {"automatic", true, true, false, "rock", "", "Album"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + (c.replaceName ? " name" : "") + (c.replaceArtist ? " artist" : ""));
        // Removes the year line. The artist must then be stored as "Artist" alone and not with
        // empty brackets behind it.
        if (!c.hasYear) m_entry.erase(m_entry.begin() + 2);
        StartWith({MakeDisc("1", "Other", {}), AudioDisc("4")});
        // Disc 4 is the second in the catalogue, so it has to be selected first: the lookup works
        // on the current disc.
        ClickItem(TreeItem({"4 Untitled"}));
        WhenOpen([&](CDialogCddb& d) {
            // With "automatic" the category comes from the query reply, which names rock. A typed
            // one such as jazz wins over it, and the category in the read request shows which was
            // used.
            SetCategory(d, c.category);
            Query(d);
            EXPECT_EQ(Label(d, CDialogCddb::kStaticArtist), "Artist");
            EXPECT_EQ(Label(d, CDialogCddb::kStaticTitle), "Album");
            EXPECT_EQ(Label(d, CDialogCddb::kStaticYear), c.hasYear ? "1999" : "");
            EXPECT_EQ(Rows(d), (std::vector<std::string>{"01 One", "02 Two"}));
            if (!c.replaceName) Toggle(d.Control(CDialogCddb::kCheckReplaceName));
            if (!c.replaceArtist) Toggle(d.Control(CDialogCddb::kCheckReplaceArtist));
            Click(d.OkButton());
        });
        ClickCddbButton();
        const std::vector<std::string> reads = Targets("read");
        // One read for each pass. The count holds because a new server, with an empty record, is
        // started at the end of every pass.
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_NE(reads[0].find(std::string("cmd=cddb+read+") + c.readFrom + "+"), std::string::npos) << reads[0];

        const CQVDisc& disc = Disc("4");
        // Two titles meet twelve files: the first two are renamed and keep their .cda extension,
        // the other ten stay as they were.
        std::vector<std::string> expected = TrackNames(12);
        expected[0] = "01 One.cda";
        expected[1] = "02 Two.cda";  // a disc with more files than tracks keeps the rest
        EXPECT_EQ(FileNames(disc), expected);
        EXPECT_EQ(disc.m_strArtist, c.artist);
        EXPECT_EQ(disc.m_strName, c.name);
        // The name is held in several places. The document's current disc, the tree label, the
        // file list and the artist in the panel all have to follow the change, not just the disc
        // in the list.
        EXPECT_EQ(Doc()->m_pCurrentDisc.m_strName, c.name);
        EXPECT_NE(TreeItem({("4 " + std::string(c.name)).c_str()}), nullptr);
        ASSERT_FALSE(FileRows().empty());
        EXPECT_EQ(FileRows().front().substr(0, 6), "01 One");
        EXPECT_EQ(Panel()->m_strArtist, c.artist);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(m_messages.Texts().empty());

        // With the mark cleared no unsaved change is left when the window is destroyed in the next
        // line.
        Doc()->SetModifiedFlag(false);
        m_app.reset();
        m_server = std::make_unique<LoopbackHttpServer>([this](const std::string& t) { return Answer(t); });
        cddb::CLookupServices services = cddb::DefaultServices();
        // The new server has its own address, so the default host must follow it. The value
        // returned by SetServices is dropped here: m_previousServices has to keep the services
        // from before the test.
        services.defaultHost = m_server->Host();
        cddb::SetServices(services);
        // Puts back the year line that the pass without a year took out, since the fixture is
        // shared by all passes.
        m_entry = {"210 rock 9a0b5a0c", "DTITLE=Artist / Album", "EXTD= YEAR: 1999", "TTITLE0=One", "TTITLE1=Two",
                   "."};
    }
}

// OK without a result, after "not found" or after a transport error: nothing changes.
TEST_F(CddbDialog, OkWithoutAResultIsAnErrorFromCddb) {
    const struct {
        const char* name;
        bool closedPort;
        Lines query;
        std::vector<std::string> messages;
    } cases[] = {
        {"no query", false, {"200 rock 9a0b5a0c Artist / Album"}, {}},
        {"not found", false, {"202 No match for disc ID 9a0b5a0c."},
         {"This CD couldn't be found in the FreeDB CD database."}},
        {"inexact", false, {"211 close matches found", "rock 9a0b5a0c A / B", "."},
         {"This CD couldn't be found in the FreeDB CD database."}},
        {"closed port", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_query = c.query;
        StartWith({AudioDisc("4")});
        bool stayedOpen = false;
        WhenOpen([&](CDialogCddb& d) {
            // The typed site is used for this query without being stored: the document must still
            // be unmodified at the end.
            if (c.closedPort) SetSite(d, "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + " (Closed)");
            if (std::string(c.name) != "no query") Query(d);
            // A failed query must not close the dialog, so that the user can try another site or
            // category.
            stayedOpen = d.isVisible();
            EXPECT_EQ(Label(d, CDialogCddb::kStaticArtist), "");
            // Before a query the list still shows the disc's own tracks. A query that fails leaves
            // it empty.
            if (std::string(c.name) != "no query") {
                EXPECT_TRUE(Rows(d).empty());
            }
            Click(d.OkButton());
        });
        ClickCddbButton();
        EXPECT_TRUE(stayedOpen);
        std::vector<std::string> texts = m_messages.Texts();
        if (c.closedPort) {
            ASSERT_EQ(texts.size(), 2u);
            // The search leaves out the first letter, as the wording and the capital differ
            // between libcurl versions.
            EXPECT_NE(texts[0].find("onnect"), std::string::npos) << texts[0];  // libcurl's own text
            EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
            texts.erase(texts.begin());
        } else {
            for (const auto& m : c.messages) {
                ASSERT_FALSE(texts.empty());
                EXPECT_EQ(texts.front(), m);
                texts.erase(texts.begin());
            }
        }
        // The messages of the query have been taken off the front, so exactly one may be left: the
        // one that OK adds when there is no result.
        EXPECT_EQ(texts, std::vector<std::string>{"Error from CDDB received"});
        EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
        EXPECT_EQ(Disc("4").m_strName, "Untitled");
        EXPECT_FALSE(Doc()->IsModified());
        // The next pass counts messages from zero, so the recorded ones must go together with the
        // old window.
        m_messages.Clear();
        m_app.reset();
    }
}

TEST_F(CddbDialog, CancelAfterAQueryChangesNothing) {
    StartWith({AudioDisc("4")});
    WhenOpen([&](CDialogCddb& d) {
        Query(d);
        EXPECT_EQ(Rows(d).size(), 2u);
        Click(d.CancelButton());
    });
    ClickCddbButton();
    // Shows that a full result was there to be applied, so the unchanged disc below is the work of
    // Cancel and not of a failed lookup.
    EXPECT_EQ(Targets("read").size(), 1u);
    EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
    EXPECT_EQ(Disc("4").m_strName, "Untitled");
    EXPECT_EQ(Disc("4").m_strArtist, "");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A server that closes in the middle of an entry: the stop box says so and nothing of it is used.
TEST_F(CddbDialog, ACutOffEntryIsAnErrorAndAppliesNothing) {
    // All lines are well formed and just the closing "." is missing. The query before it succeeds,
    // so the failure comes from the second request of the lookup.
    m_entry = {"210 rock 9a0b5a0c", "DTITLE=Artist / Album", "EXTD= YEAR: 1999", "TTITLE0=One"};
    StartWith({AudioDisc("4")});
    bool stayedOpen = false;
    std::vector<std::string> rows;
    WhenOpen([&](CDialogCddb& d) {
        Query(d);
        // The error is reported while the dialog stays open, and OK is then clicked to show that
        // no part of the entry was kept for it.
        stayedOpen = d.isVisible();
        rows = Rows(d);
        EXPECT_EQ(Label(d, CDialogCddb::kStaticArtist), "");
        Click(d.OkButton());
    });
    ClickCddbButton();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "One"), 0);
    ASSERT_FALSE(m_messages.Texts().empty());
    EXPECT_NE(m_messages.Texts()[0].find("Incomplete reply"), std::string::npos) << m_messages.Texts()[0];
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
    // The last message comes from OK: after a broken read the dialog has no result, just as if no
    // query had been made.
    EXPECT_EQ(m_messages.Texts().back(), "Error from CDDB received");
    EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
    EXPECT_EQ(Disc("4").m_strName, "Untitled");
    EXPECT_EQ(Disc("4").m_strArtist, "");
    EXPECT_FALSE(Doc()->IsModified());
}

// A server that never answers: Cancel ends the wait and closes the dialog.
TEST_F(CddbDialog, CancelEndsTheWaitForTheServer) {
    m_silentQuery = true;
    StartWith({AudioDisc("4")});
    bool sawWait = false;
    WhenOpen([&](CDialogCddb& d) {
        // Queued before the query, because the click on it does not return until the wait is over.
        // The timer is then served by the event loop of that wait.
        QTimer::singleShot(0, [&] {
            sawWait = WaitFor([&] { return d.Waiting(); });
            // OK is locked during the wait, as there is no result to apply yet. Cancel has to stay
            // usable, or a silent server would hold the dialog forever.
            EXPECT_FALSE(d.OkButton()->isEnabled());
            EXPECT_NE(QApplication::overrideCursor(), nullptr);
            Click(d.CancelButton());
        });
        Query(d);
    });
    ClickCddbButton();
    EXPECT_TRUE(sawWait);
    // The wait cursor is global to the application, so a cancelled wait that did not take it back
    // would leave it on the main window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The lookup ended with the query: no read was sent after the cancel.
    EXPECT_TRUE(Targets("read").empty());
    EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A transport stuck where the cancel flag cannot reach it (a name lookup, say): the
// request ends after the dialog and the main window are gone, and works only on what
// it holds itself.
TEST_F(CddbDialog, ACancelledRequestThatEndsAfterTheWindowsAreGoneTouchesNeither) {
    // Signals between the test and the held request. Each side owns it through a shared pointer,
    // so it outlives the dialog, the window and the transport, whichever goes last. The members
    // are atomic because the request runs beside the window's thread.
    struct CGate {
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        std::atomic<bool> sawCancel{false};
        std::atomic<bool> ended{false};
    };
    class CHeldHttp : public IHttpGet {
    public:
        CHeldHttp(std::shared_ptr<CGate> gate, const std::atomic<bool>* cancel) : m_gate(std::move(gate)), m_cancel(cancel) {}
        ~CHeldHttp() override {
            // Another transport object may serve the category list and end early. Only the one
            // that carried the query may report the end, or the test would see it too soon.
            if (m_queried) m_gate->ended = true;
        }
        std::vector<std::string> GetLines(const std::string& url) override {
            if (url.find("cmd=cddb+lscat") != std::string::npos) return {"210 OK, category list follows", "rock", "."};
            if (url.find("cmd=cddb+query") != std::string::npos) {
                m_queried = true;
                // Set from inside the request, so the test knows that the transport is really
                // stuck before it cancels.
                m_gate->entered = true;
                while (!m_gate->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Read through the pointer after the dialog and the window are gone. The flag
                // therefore has to belong to the request and not to either of them.
                m_gate->sawCancel = m_cancel->load();
                return {"200 rock 9a0b5a0c Artist / Album"};
            }
            // An entry with a different artist, in case the lookup goes on to the read after all.
            return {"210 rock 9a0b5a0c", "DTITLE=Late / Album", "TTITLE0=One", "."};
        }

    private:
        std::shared_ptr<CGate> m_gate;
        const std::atomic<bool>* m_cancel;
        bool m_queried = false;
    };
    auto gate = std::make_shared<CGate>();
    cddb::CLookupServices services = cddb::DefaultServices();
    // The factory gets the cancel flag of the request it serves and hands it to the transport. The
    // gate is captured by value, so the factory keeps it alive too.
    services.makeHttp = [gate](const std::atomic<bool>* cancel) -> std::unique_ptr<IHttpGet> {
        return std::make_unique<CHeldHttp>(gate, cancel);
    };
    cddb::SetServices(services);
    StartWith({AudioDisc("4")});
    WhenOpen([&](CDialogCddb& d) {
        // Polled from the dialog's own waits: the table is read before the query starts.
        auto* poll = new QTimer(&d);
        // Clicks Cancel once the query is stuck in the transport. The timer belongs to the dialog
        // and ends with it, and it is stopped before the click so that no second click can follow.
        QObject::connect(poll, &QTimer::timeout, [&d, poll, gate] {
            if (!gate->entered) return;
            poll->stop();
            Click(d.CancelButton());
        });
        poll->start(5);
        Query(d);
    });
    ClickCddbButton();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FileNames(Disc("4")), TrackNames(12));
    // The dialog has closed although the request is still held: Cancel does not wait for the
    // transport to return.
    EXPECT_FALSE(gate->ended);

    Doc()->SetModifiedFlag(false);
    // The order is the point of the test: the window goes first, and just then is the request let
    // go, so it finishes in a process without either window.
    m_app.reset();
    gate->release = true;
    // Ended is set by the destructor of the transport, so this also shows that the abandoned
    // request gives up what it holds.
    ASSERT_TRUE(WaitFor([&] { return gate->ended.load(); }));
    EXPECT_TRUE(gate->sawCancel);
}

TEST_F(CddbDialog, DiscWithoutNumberOffersNeitherOption) {
    StartWith({AudioDisc("")});
    WhenOpen([&](CDialogCddb& d) {
        for (int id : {CDialogCddb::kCheckReplaceName, CDialogCddb::kCheckReplaceArtist}) {
            // Both options write to the disc's own record, which is found by its number. Without a
            // number they are off and locked, and a successful query must not unlock them.
            EXPECT_FALSE(Control<QCheckBox>(d, id)->isChecked()) << id;
            EXPECT_FALSE(Control<QCheckBox>(d, id)->isEnabled()) << id;
        }
        Query(d);
        EXPECT_FALSE(Control<QCheckBox>(d, CDialogCddb::kCheckReplaceName)->isEnabled());
        Click(d.OkButton());
    });
    ClickCddbButton();
    // Taken by position, as there is no number to search for. The tracks are renamed all the same,
    // just the name and the artist stay.
    const CQVDisc& disc = Doc()->Discs()[0];
    EXPECT_EQ(FileNames(disc)[0], "01 One.cda");
    EXPECT_EQ(disc.m_strName, "Untitled");
    EXPECT_EQ(disc.m_strArtist, "");
}

// The panel's checks before the dialog, and the CD asked for by number.
TEST_F(CddbDialog, LookupNeedsAnAudioDiscInADrive) {
    // An empty catalogue gives two messages for one click: first that no disc was scanned, then
    // that no audio CD is selected.
    Start();
    ClickCddbButton();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, scan a disc first.", "Please, select an Audio CD."}));
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
    m_messages.Clear();
    m_app.reset();

    StartWith({MakeDisc("1", "Data", {}, {{"e:\\", "readme.txt", "5"}})});
    // Sent as a command instead of a click, to show that this way runs through the same checks.
    Doc()->OnCommand(cmd::kCddb);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please, select an Audio CD."});
    m_messages.Clear();
    m_app.reset();

    // No drive holds the disc: Cancel stops; OK looks at the drives again.
    StartWith({AudioDisc("4")});
    // Kept because the drive list is emptied next and the same image has to come back later.
    const std::string cue = (m_images.Path() / "album.cue").string();
    ::setenv("QV2_DRIVES", "", 1);
    // The answer has to be queued before the click, since the question comes up while the click is
    // being handled.
    m_messages.Answer({MsgAnswer::Cancel});
    ClickCddbButton();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please, insert CD 4 and then press OK."});
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::OkCancel);

    // The user puts the CD in while the question is up.
    std::vector<std::string> asked;
    // Replaces the recorder for a while and keeps it for later. This sink puts the CD in the drive
    // before it answers OK, so the next look at the drives finds it. If the drives were not read
    // again, the question would be repeated.
    MessageSink recorder = SetMessageSink([&](const std::string& text, MsgIcon, MsgButtons) {
        asked.push_back(text);
        ::setenv("QV2_DRIVES", ("E=" + cue).c_str(), 1);
        return MsgAnswer::Ok;
    });
    bool opened = false;
    WhenOpen([&](CDialogCddb& d) {
        opened = true;
        EXPECT_EQ(Rows(d).size(), 12u);
        Click(d.CancelButton());
    });
    ClickCddbButton();
    // The recorder has to be back before the test ends, because the temporary sink refers to
    // locals of this function.
    SetMessageSink(std::move(recorder));
    EXPECT_EQ(asked, std::vector<std::string>{"Please, insert CD 4 and then press OK."});
    EXPECT_TRUE(opened);
}

TEST_F(CddbDialog, SettingsWithoutCddbEntryAreAnUndefinedError) {
    // An empty list takes the place of the CDDB settings afterwards, in the open document, since
    // loading would have filled them in. The lookup then stops with a message and no dialog opens,
    // so there is no WhenOpen.
    StartWith({AudioDisc("4")});
    // Every catalogue read gets the three entries; only a damaged map lacks it.
    Doc()->Discs().m_pSettings.Set(kCddbKey, CSettingValue::MakeList({}));
    ClickCddbButton();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"CCommandsView::OnButtonCddb() #Undefined Error."});
}

// No category list: the stop box with the transport's text, and the rest of the opening.
TEST_F(CddbDialog, ACategoryListThatCannotBeFetchedLeavesTheDialogUsable) {
    cddb::CLookupServices services = cddb::DefaultServices();
    // Moves just the default host to a closed port. The active site in the catalogue is still the
    // loopback server, so the list fails while the query works.
    services.defaultHost = "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort());
    cddb::SetServices(services);
    StartWith({AudioDisc("4")});
    WhenOpen([&](CDialogCddb& d) {
        EXPECT_EQ(Rows(d).size(), 12u);
        // What is left is "automatic", which the dialog adds itself.
        EXPECT_EQ(Control<QComboBox>(d, CDialogCddb::kComboCategory)->count(), 1);
        EXPECT_TRUE(Control<QCheckBox>(d, CDialogCddb::kCheckReplaceName)->isEnabled());
        Query(d);  // the chosen site still answers
        EXPECT_EQ(Label(d, CDialogCddb::kStaticTitle), "Album");
        Click(d.CancelButton());
    });
    ClickCddbButton();
    // One message for the failed list and none for the query that followed it.
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_NE(m_messages.Texts()[0].find("onnect"), std::string::npos) << m_messages.Texts()[0];
}

// The tree renames only a selected disc item and drops a leading number of a label:
// neither may spoil the album title.
TEST_F(CddbDialog, ATitleStartingWithANumberRenamesTheDiscAlsoFromAFolder) {
    // The name starts with a number, and the tree shows the disc as "4 1999 Live". Dropping one
    // leading number must take the 4 and leave the year.
    m_entry[1] = "DTITLE=Artist / 1999 Live";
    auto disc = AudioDisc("4");
    // A tab for the depth and a line end add a folder to the disc, so that something other than
    // the disc's own item can be selected.
    disc->m_strTree += "\textras\r\n";
    StartWith({disc});
    // With the folder selected, the rename has to find the disc's item itself instead of taking
    // the selected one.
    ClickItem(TreeItem({"4 Untitled", "extras"}));
    WhenOpen([&](CDialogCddb& d) {
        Query(d);
        Click(d.OkButton());
    });
    ClickCddbButton();
    EXPECT_EQ(Disc("4").m_strName, "1999 Live");
    EXPECT_NE(TreeItem({"4 1999 Live"}), nullptr);
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A renamed track is still TrackNN.cda on the CD: a second lookup finds the drive.
TEST_F(CddbDialog, ASecondLookupFindsTheRenamedDisc) {
    StartWith({AudioDisc("4")});
    WhenOpen([&](CDialogCddb& d) {
        Query(d);
        Click(d.OkButton());
    });
    ClickCddbButton();
    // The second lookup makes sense only if the first has really renamed the file, so the test
    // stops here otherwise.
    ASSERT_EQ(FileNames(Disc("4"))[0], "01 One.cda");
    bool opened = false;
    WhenOpen([&](CDialogCddb& d) {
        opened = true;
        EXPECT_EQ(Label(d, CDialogCddb::kStaticName), "Album");
        Click(d.CancelButton());
    });
    ClickCddbButton();
    EXPECT_TRUE(opened);
    // An empty record also means that the question for the CD never came: the drive was recognised
    // although the catalogue now says "01 One.cda" where the CD has Track01.cda.
    EXPECT_TRUE(m_messages.Texts().empty());
}

// After a scan of an audio CD the panel offers the lookup; OK runs it for the drive.
TEST_F(CddbDialog, ScanOfAnAudioCdOffersTheLookup) {
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        StartWith({MakeDisc("1", "Other", {})});
        QTest::mouseClick(Panel()->Control(1002), Qt::LeftButton);
        // The scan dialog is fetched after the click has returned, so unlike the CDDB dialog it
        // does not hold up the button that opens it.
        CDialogScan* scan = Panel()->ScanThread()->ScanDialog();
        ASSERT_NE(scan, nullptr);
        QTest::mouseClick(scan->StartButton(), Qt::LeftButton);
        // Queued before Save, because the question about the lookup is asked while that click is
        // handled.
        m_messages.Answer({answer});
        bool opened = false;
        // Registered for OK alone. After Cancel no dialog comes, and the waiting action would
        // report that as a failure.
        if (answer == MsgAnswer::Ok) {
            WhenOpen([&](CDialogCddb& d) {
                opened = true;
                // The scanned disc is already in the catalogue with the next number after disc 1,
                // so the lookup works on a stored disc.
                EXPECT_EQ(Label(d, CDialogCddb::kStaticNumber), "2");
                Query(d);
                Click(d.OkButton());
            });
        }
        QTest::mouseClick(scan->SaveButton(), Qt::LeftButton);
        ASSERT_FALSE(m_messages.Texts().empty());
        EXPECT_EQ(m_messages.Texts()[0],
                  "Vaultaro detected an Audio Disc,\ndo you want to lookup in the Free CDDB\n to gather information "
                  "about the CD?");
        EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(opened, answer == MsgAnswer::Ok);
        // The scan is saved with either answer. The answer decides about the titles alone, so
        // after Cancel the disc keeps "Untitled" and its track names.
        ASSERT_EQ(Doc()->Discs().size(), 2u);
        const CQVDisc& scanned = Doc()->Discs()[1];
        EXPECT_EQ(scanned.m_strName, answer == MsgAnswer::Ok ? "Album" : "Untitled");
        EXPECT_EQ(scanned.m_files[0].m_strFileName.str(), answer == MsgAnswer::Ok ? "01 One.cda" : "Track01.cda");
        m_messages.Clear();
        m_app.reset();
    }
}

// "Defualt Site" in the settings changes the site the CDDB dialog starts with, also
// when the settings dialog is then cancelled.
TEST_F(CddbDialog, TheDefaultSiteOfTheSettingsIsWhereTheDialogStarts) {
    StartWith({AudioDisc("4")});
    const std::string madrid = cddb::Sites()[6].entry;
    // WhenOpen looks for the CDDB dialog, so the settings dialog needs a timer of its own, again
    // started before the command that opens it.
    QTimer::singleShot(0, [&] {
        auto* settings = qobject_cast<CDialogSettings*>(QApplication::activeModalWidget());
        ASSERT_NE(settings, nullptr);
        QComboBox* sites = settings->CddbPage()->SiteBox();
        EXPECT_EQ(sites->currentText().toStdString(), Site());
        const int row = sites->findText(QString::fromStdString(madrid));
        ASSERT_GE(row, 0);
        sites->setCurrentIndex(row);
        // The button stores the site at once, and the Cancel that follows does not take it back.
        Click(settings->CddbPage()->DefaultSiteButton());
        Click(settings->CancelButton());
    });
    Doc()->OnCommand(cmd::kSettings);
    EXPECT_EQ(Doc()->Discs().m_pSettings.ActiveCddbSite(), madrid);
    // The new site sits in the document's settings, yet choosing it does not mark the catalogue as
    // changed.
    EXPECT_FALSE(Doc()->IsModified());

    // No query is made here. The category list comes from the default host, which is the loopback
    // server, so the public site is shown but not contacted.
    WhenOpen([&](CDialogCddb& d) {
        EXPECT_EQ(Control<QComboBox>(d, CDialogCddb::kComboSite)->currentText().toStdString(), madrid);
        Click(d.CancelButton());
    });
    ClickCddbButton();
}

}  // namespace
}  // namespace qv2::test
