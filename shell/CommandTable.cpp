/*
 * Turns command numbers into actions through one constant table. MakeTable writes the rows,
 * CommandTable builds them on first use and keeps them, and FindCommand indexes them by number
 * with pointers into that table. RunCommand takes a number, finds its row, asks IsEnabled and then
 * calls the row's handler, which goes either to the application itself or to its document through
 * Doc. The index stays valid because the table does not change once it is built.
 */
#include "shell/CommandTable.h"

#include <unordered_map>

#include "shell/CommandIds.h"
#include "shell/QV2App.h"
#include "shell/QV2Doc.h"

namespace qv2::cmd {

namespace {

// The frame gathers rows into one menu by comparing these texts, so a row with a different
// spelling would start a second menu. The letter after the ampersand is the menu's mnemonic.
constexpr const char* kFile = "&File";
constexpr const char* kOperations = "&Operations";
constexpr const char* kOptions = "&Options";
constexpr const char* kView = "&View";
constexpr const char* kLendMenu = "&Lend";
constexpr const char* kSearch = "&Search";
constexpr const char* kHelpMenu = "&Help";

QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// Dereferences the application's document without a test, so a document must exist before a
// handler that uses it runs.
CQV2Doc& Doc(CQV2App& app) { return *app.Document(); }

// Handlers are lambdas without captures, which lets them convert to plain function pointers;
// whatever they need has to come from app. The fields of a row must keep the declaration order of
// CCommand, as designated initializers require. Some commands take two rows: kGetBack is the menu
// item without keys, kGetBackKey carries Ctrl+B without a menu, and both call OnGetBack. The same
// key in two rows would give the window two competing shortcuts, and Qt then triggers neither
// action.
std::vector<CCommand> MakeTable() {
    // clang-format off
    std::vector<CCommand> rows = {
        // File.
        {.id = kFileNew, .menu = kFile, .text = "&New\tCtrl+N", .keys = {Ctrl(Qt::Key_N)}, .picture = 272,
         .handler = [](CQV2App& app) { app.OnFileNew(); }},
        {.id = kFileOpen, .menu = kFile, .text = "&Open...\tCtrl+O", .keys = {Ctrl(Qt::Key_O)}, .picture = 268,
         .handler = [](CQV2App& app) { app.OnFileOpen(); }},
        {.id = kFileSave, .menu = kFile, .text = "&Save\tCtrl+S", .keys = {Ctrl(Qt::Key_S)}, .picture = 267,
         .handler = [](CQV2App& app) { Doc(app).DoFileSave(); }},
        {.id = kFileSaveAs, .menu = kFile, .text = "Save &As...",
         .handler = [](CQV2App& app) { Doc(app).DoSaveAs(); }},
        {.id = kFileExport, .menu = kFile, .text = "Export...",
         .handler = [](CQV2App& app) { Doc(app).OnFileExport(); }},
        {.id = kConvertOldFiles, .menu = kFile, .text = "Convert Old Files\tCtrl+A", .separatorBefore = true,
         .picture = 301, .handler = [](CQV2App& app) { Doc(app).OnConvertOldFiles(); }},
        {.id = kConvertOldFilesKey, .keys = {Ctrl(Qt::Key_A)},
         .handler = [](CQV2App& app) { Doc(app).OnConvertOldFiles(); }},
        // The greyed item that the frame replaces by the recent catalogues; their
        // items send 57616 to 57619.
        {.id = kFileMru1, .menu = kFile, .text = "Recent File", .separatorBefore = true,
         .handler = [](CQV2App& app) { app.OnOpenRecentFile(0); }},
        {.id = kFileMru1 + 1, .handler = [](CQV2App& app) { app.OnOpenRecentFile(1); }},
        {.id = kFileMru1 + 2, .handler = [](CQV2App& app) { app.OnOpenRecentFile(2); }},
        {.id = kFileMru1 + 3, .handler = [](CQV2App& app) { app.OnOpenRecentFile(3); }},
        {.id = kAppExit, .menu = kFile, .text = "E&xit", .separatorBefore = true,
         .handler = [](CQV2App& app) { app.OnAppExit(); }},

        // Operations.
        {.id = kCdScan, .menu = kOperations, .text = "CD Scan\tCtrl+Y", .keys = {Ctrl(Qt::Key_Y)}, .picture = 282,
         .handler = [](CQV2App& app) { Doc(app).OnCdScan(); }},
        {.id = kFindGaps, .menu = kOperations, .text = "Find Gapes\tCtrl+G", .keys = {Ctrl(Qt::Key_G)}, .picture = 283,
         .handler = [](CQV2App& app) { Doc(app).OnFindGaps(); }},
        {.id = kDeleteCd, .menu = kOperations, .text = "Delete CD\tDel", .picture = 285,
         .handler = [](CQV2App& app) { Doc(app).OnDeleteCd(); }},
        {.id = kCddb, .menu = kOperations, .text = "CDDB\tCtrl+D", .keys = {Ctrl(Qt::Key_D)}, .picture = 280,
         .handler = [](CQV2App& app) { Doc(app).OnCddb(); }},
        {.id = kCdInfo, .menu = kOperations, .text = "CD Info", .picture = 288,
         .handler = [](CQV2App& app) { Doc(app).OnCdInfo(); },
         .enabled = [](const CQV2Doc& doc) { return !doc.m_pCurrentDisc.m_strNumber.empty(); }},

        // Options.
        {.id = kSettings, .menu = kOptions, .text = "QV2 Settings", .picture = 266,
         .handler = [](CQV2App& app) { Doc(app).OnOptionsSettings(); }},
        {.id = kChat, .menu = kOptions, .text = "Chat With Friends", .separatorBefore = true,
         .handler = [](CQV2App& app) { Doc(app).OnChat(); }},

        // View.
        {.id = kLargeIcons, .menu = kView, .text = "Large Icons", .picture = 286,
         .handler = [](CQV2App& app) { Doc(app).OnLargeIcons(); },
         .enabled = [](const CQV2Doc& doc) { return doc.m_bLargeIcons == 0; }},
        {.id = kSmallIcons, .menu = kView, .text = "Small Icons", .picture = 287,
         .handler = [](CQV2App& app) { Doc(app).OnSmallIcons(); },
         .enabled = [](const CQV2Doc& doc) { return doc.m_bLargeIcons == 1; }},

        // Lend.
        {.id = kLend, .menu = kLendMenu, .text = "CD Lend / Borrow\tCtrl+Enter", .picture = 278,
         .handler = [](CQV2App& app) { Doc(app).OnLend(); }},
        {.id = kGetBack, .menu = kLendMenu, .text = "Get Back\tCtrl+B", .picture = 277,
         .handler = [](CQV2App& app) { Doc(app).OnGetBack(); }},
        {.id = kGetBackKey, .keys = {Ctrl(Qt::Key_B)}, .handler = [](CQV2App& app) { Doc(app).OnGetBack(); }},
        {.id = kShowAvailable, .menu = kLendMenu, .text = "Show Available CDs\tCtrl+H", .separatorBefore = true,
         .picture = 273, .handler = [](CQV2App& app) { Doc(app).OnShowAvailable(); }},
        {.id = kShowAvailableKey, .keys = {Ctrl(Qt::Key_H)},
         .handler = [](CQV2App& app) { Doc(app).OnShowAvailable(); }},
        {.id = kShowNotAvailable, .menu = kLendMenu, .text = "Show Non-Available CDs\tCtrl+Enter", .picture = 274,
         .handler = [](CQV2App& app) { Doc(app).OnShowNotAvailable(); }},
        {.id = kShowNotAvailableKey, .keys = {Ctrl(Qt::Key_X)},
         .handler = [](CQV2App& app) { Doc(app).OnShowNotAvailable(); }},

        // Search.
        {.id = kCdSearch, .menu = kSearch, .text = "CD Search\tCtrl+Q", .picture = 275,
         .handler = [](CQV2App& app) { Doc(app).OnCdSearch(); }},
        {.id = kCdSearchKey, .keys = {Ctrl(Qt::Key_Q)}, .handler = [](CQV2App& app) { Doc(app).OnCdSearch(); }},
        {.id = kFileSearch, .menu = kSearch, .text = "File Search\tCtrl+Enter", .picture = 276,
         .handler = [](CQV2App& app) { Doc(app).OnFileSearch(); }},
        {.id = kFindDuplicates, .menu = kSearch, .text = "Find Duplicates", .separatorBefore = true,
         .handler = [](CQV2App& app) { Doc(app).OnFindDuplicates(); }},

        // Help.
        {.id = kHelp, .menu = kHelpMenu, .text = "QV2 Help", .picture = 254,
         .handler = [](CQV2App& app) { Doc(app).OnHelp(); }},
        {.id = kTipsAndTricks, .menu = kHelpMenu, .text = "Tips And Tricks", .picture = 302,
         .handler = [](CQV2App& app) { Doc(app).OnTipsAndTricks(); }},
        {.id = kAppAbout, .menu = kHelpMenu, .text = "&About QV2...", .separatorBefore = true, .picture = 253,
         .handler = [](CQV2App& app) { app.OnAppAbout(); }},

        // Keys whose meaning depends on what the user clicked or edited last.
        {.id = kDeleteKey, .keys = {QKeySequence(Qt::Key_Delete)},
         .handler = [](CQV2App& app) { Doc(app).OnDeleteKey(); }},
        {.id = kEnterKey, .keys = {Ctrl(Qt::Key_Return), Ctrl(Qt::Key_Enter)},
         .handler = [](CQV2App& app) { Doc(app).OnEnterKey(); }},
        {.id = kRenameAudioFile, .keys = {QKeySequence(Qt::Key_F2)},
         .handler = [](CQV2App& app) { Doc(app).OnRenameAudioFile(); }},
    };
    // clang-format on
    return rows;
}

}  // namespace

const std::vector<CCommand>& CommandTable() {
    // Initialised on the first call and const from then on, so the address of a row stays good for
    // callers that keep it, as the index in FindCommand does.
    static const std::vector<CCommand> table = MakeTable();
    return table;
}

// Returns a pointer into the shared table, which the caller must not delete. The index is filled
// on the first call and reused afterwards.
const CCommand* FindCommand(int id) {
    static const std::unordered_map<int, const CCommand*> index = [] {
        std::unordered_map<int, const CCommand*> rows;
        // The row is bound by reference because a copy would leave the index pointing at a loop
        // variable that is gone. If two rows had the same number, emplace would keep the first,
        // and a lookup would not reach the second.
        for (const CCommand& row : CommandTable()) rows.emplace(row.id, &row);
        return rows;
    }();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// A row without a rule counts as enabled, and the test for the null pointer must come before the
// call. With m_bLargeIcons at 1, for example, the rule of kLargeIcons gives false and that of
// kSmallIcons gives true.
bool IsEnabled(const CCommand& command, const CQV2Doc& doc) { return !command.enabled || command.enabled(doc); }

// The result tells whether the handler was called, not whether the operation succeeded. For
// example, 32800 (kCdInfo) returns false while the current disc has an empty number, and 32817
// (kGetBackKey), which has no rule, calls OnGetBack and returns true.
bool RunCommand(int id, CQV2App& app) {
    const CCommand* command = FindCommand(id);
    // The rule is asked again here because the frame greys menu items only, not accelerators, and
    // does so when a menu is about to open, so the state may have changed since. The order
    // matters: the row is tested before it is used, and the document is dereferenced for each
    // command that has a handler, with or without a rule.
    if (!command || !command->handler || !IsEnabled(*command, *app.Document())) return false;
    command->handler(app);
    return true;
}

}  // namespace qv2::cmd
