/*
 * Runs the commands panel: it builds the form, copies text between the controls and the value
 * members as catalogue bytes, and turns clicks and edits into operations on the document, the disc
 * tree and the dialogs. A typical handler returns on an empty catalogue, calls ReadControls,
 * changes the document or the tree, and shows the result with ShowValues or ShowCurrentDisc. Edits
 * of the fields also call SetRouting, which notes in the document what Enter stands for. One scan
 * can run at a time; its window reports back through command events, and EndScan gives the thread
 * up.
 */
#include "collection/CommandsView.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

#include "collection/CddbLookupCommand.h"
#include "collection/CommandsRules.h"
#include "collection/CompletionComboBox.h"
#include "collection/DialogAvailable.h"
#include "collection/DialogGaps.h"
#include "collection/DialogNotAvailable.h"
#include "collection/Gaps.h"
#include "collection/Lending.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "scan/DialogScan.h"
#include "scan/ScanCommand.h"
#include "scan/ScanIds.h"
#include "scan/ScanThread.h"
#include "search/DialogSearch.h"
#include "shell/CommandIds.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"
#include "widgets/ElidedLabel.h"
#include "widgets/IconButton.h"
#include "widgets/ScreenText.h"

namespace {

namespace enter = qv2::cmd::enter;

constexpr const char* kLoadDatabaseFirst = "Load a Database first";
constexpr const char* kNotANumber = "The typed was not a Number";
constexpr const char* kTypeValidNumber = "Please, type a valid number.";
constexpr const char* kNoSuchDisc = "There is no disc with this number, please enter a valid number.";
constexpr const char* kFindNumberRange = "Please enter a whole number from 1 to 2147483647.";
constexpr const char* kEnterDiscName = "Please, enter a name to search for.";
constexpr const char* kEnterFileName = "Please, enter a file name to search for.";
constexpr const char* kSearchMapLookup = "OnButtonNameSearch() #Map Lookup";
constexpr const char* kWildcardOnlyByCategory =
    "Please, use this search pattern only with categories.\nWildcarts are not implemented in this freeware version.";
constexpr const char* kSelectCategories = "Please, select categories.";
// This message and the next appear when the settings hold no list under the combo box's key; the
// completion then goes on with no entries.
constexpr const char* kSearchComboMissing = "CCommandsView::OnEditchangeComboSearch() #strange error";
constexpr const char* kLendComboMissing = "An Error Occured, contact Vaultaro Full-Bugged Programmers.";

// Resource numbers of form 102.
enum ControlId {
    // The numbers serve as object names and as the keys of Control(), which returns the first
    // match, so two controls must not share one.
    kFrame = 1000,
    kButtonScan = 1002,
    kButtonGaps = 1003,
    kButtonDelete = 1004,
    kButtonCddb = 1005,
    kEditNumber = 1006,
    kEditName = 1007,
    kButtonChangeNumber = 1008,
    kEditFindNumber = 1009,
    kButtonShowCd = 1010,
    kComboSearch = 1011,
    kRadioEverything = 1012,
    kRadioByCategory = 1013,
    kButtonNameSearch = 1014,
    kButtonFileSearch = 1015,
    kComboLend = 1016,
    kButtonLend = 1018,
    kButtonGetBack = 1019,
    kButtonAvailable = 1020,
    kButtonNotAvailable = 1021,
    kEditArtist = 1022,
    kEditQuality = 1023,
    kButtonSaveArtist = 1024,
    kStaticDiscCount = 1026,
    kStaticLastEntry = 1027,
    kStaticLocation = 1028,
};

// Screen and Bytes are the two directions of one conversion. The value members hold catalogue
// bytes, so text from a control goes through Bytes before it is compared with catalogue entries or
// stored.
QString Screen(const std::string& bytes) { return qv2::ToScreenText(bytes); }
std::string Bytes(const QString& text) { return qv2::ToCatalogueBytes(text); }

QStringList ScreenList(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& item : items) out << Screen(item);
    return out;
}

}  // namespace

CCommandsView::CCommandsView(CQV2Doc* document, QWidget* parent) : QWidget(parent), CView(document) {
    BuildControls();
}

CCommandsView::~CCommandsView() {
    // The scan window reports its end to this panel; it must find no scan left here.
    std::unique_ptr<CScanThread> scan = std::move(m_pScanThread);
    // The member is already null at this point, so a report that arrives while the thread object
    // is being destroyed ends at the first test of OnScanFinished or OnScanClosed.
    scan.reset();
}

// Makes a button, ties its click to the handler and registers it for Control(). The panel is just
// its first parent: the layout that takes the button moves it into the group box or frame that
// layout belongs to.
qv2::CIconButton* CCommandsView::AddButton(int id, int icon, const char* tooltip, void (CCommandsView::*handler)()) {
    auto* button = new qv2::CIconButton(this);
    button->setObjectName(QString::number(id));
    button->SetIcon(qv2::FormIcon(icon), 24);
    button->SetTooltipText(QString::fromUtf8(tooltip));
    button->setAccessibleName(QString::fromUtf8(tooltip));
    button->SetBackground(qv2::LightButtonFace());
    // Qt makes push buttons inside a dialog react to Enter by default; here the meaning of Enter
    // comes from the target that SetRouting stores.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    m_controls.emplace_back(id, button);
    return button;
}

void CCommandsView::BuildControls() {
    // Registers a control that is not an icon button under its number; AddButton does the same for
    // the buttons, so Control() finds both kinds.
    auto remember = [this](int id, QWidget* w) {
        w->setObjectName(QString::number(id));
        m_controls.emplace_back(id, w);
    };
    // The pane starts 255 pixels wide: the form keeps its margins small to fit.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* frame = new QGroupBox(this);
    remember(kFrame, frame);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    auto* icon = new QLabel(frame);
    icon->setPixmap(qv2::FormIcon(219).pixmap(32));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* tools = new QHBoxLayout;
    tools->addWidget(AddButton(kButtonScan, 205, "Scan a CD     Ctrl + Y", &CCommandsView::OnButtonScan));
    tools->addWidget(AddButton(kButtonGaps, 206, "Search for Gaps ind the CD Index     Ctrl + G",
                               &CCommandsView::OnButtonGaps));
    tools->addWidget(AddButton(kButtonDelete, 207, "CD Delete     Del", &CCommandsView::OnButtonDelete));
    tools->addWidget(AddButton(kButtonCddb, 208, "CDDB Query     Ctrl + D", &CCommandsView::StartCddbLookup));
    layout->addLayout(tools);

    // CD Label.
    auto* label = new QGroupBox("CD Label", frame);
    auto* labelForm = new QFormLayout(label);
    m_pNumber = new QLineEdit(label);
    m_pName = new QLineEdit(label);
    m_pArtist = new QLineEdit(label);
    m_pQuality = new QLineEdit(label);
    m_pLocation = new qv2::CElidedLabel(label);
    remember(kEditNumber, m_pNumber);
    remember(kEditName, m_pName);
    remember(kEditArtist, m_pArtist);
    remember(kEditQuality, m_pQuality);
    remember(kStaticLocation, m_pLocation);
    labelForm->addRow("CD Number", m_pNumber);
    labelForm->addRow("CD Name", m_pName);
    labelForm->addRow("CD Artist", m_pArtist);
    labelForm->addRow("CD Quality", m_pQuality);
    labelForm->addRow("CD Location", m_pLocation);
    auto* labelButtons = new QHBoxLayout;
    labelButtons->addWidget(
        AddButton(kButtonChangeNumber, 210, "Change Number     Ctrl + Enter", &CCommandsView::OnButtonChangeNumber));
    auto* saveArtist =
        AddButton(kButtonSaveArtist, 218, "Save Artist Info     Ctrl + Enter", &CCommandsView::OnButtonSaveArtist);
    // The button stays out of sight but keeps its handler and its number: Control() still finds
    // it, and OnButtonSaveArtist can still be called through the panel's interface.
    saveArtist->hide();
    labelButtons->addWidget(saveArtist);
    labelButtons->addStretch(1);
    labelForm->addRow(labelButtons);
    layout->addWidget(label);

    // Find a CD by its number.
    auto* find = new QGroupBox("Find a CD by its Number:", frame);
    auto* findRow = new QHBoxLayout(find);
    m_pFindNumber = new QLineEdit(find);
    remember(kEditFindNumber, m_pFindNumber);
    findRow->addWidget(new QLabel("CD Number:", find));
    findRow->addWidget(m_pFindNumber, 1);
    findRow->addWidget(AddButton(kButtonShowCd, 211, "Show CD     Ctrl + Enter", &CCommandsView::OnButtonShowCD));
    layout->addWidget(find);

    // Search Manager.
    auto* search = new QGroupBox("Search Manager", frame);
    auto* searchGrid = new QGridLayout(search);
    m_pSearch = new CCompletionComboBox(search);
    remember(kComboSearch, m_pSearch);
    m_pEverything = new QRadioButton("Everything", search);
    m_pByCategory = new QRadioButton("By Category", search);
    remember(kRadioEverything, m_pEverything);
    remember(kRadioByCategory, m_pByCategory);
    // The group ids are the values of m_nSearchScope, 0 for "Everything" and 1 for "By Category",
    // so a click can store its id without a translation.
    auto* scope = new QButtonGroup(this);
    scope->addButton(m_pEverything, 0);
    scope->addButton(m_pByCategory, 1);
    m_pEverything->setChecked(true);
    searchGrid->addWidget(m_pSearch, 0, 0, 1, 2);
    searchGrid->addWidget(m_pEverything, 1, 0);
    searchGrid->addWidget(m_pByCategory, 1, 1);
    searchGrid->addWidget(
        AddButton(kButtonNameSearch, 212, "Search for Discs     Ctr + Q", &CCommandsView::OnButtonNameSearch), 2, 0);
    searchGrid->addWidget(
        AddButton(kButtonFileSearch, 213, "Search for Files     Ctrl + Enter", &CCommandsView::OnButtonFileSearch), 2, 1);
    layout->addWidget(search);

    // CD Management.
    auto* manage = new QGroupBox("CD Management", frame);
    auto* manageGrid = new QGridLayout(manage);
    m_pLend = new CCompletionComboBox(manage);
    remember(kComboLend, m_pLend);
    manageGrid->addWidget(m_pLend, 0, 0, 1, 4);
    manageGrid->addWidget(
        AddButton(kButtonLend, 214, "Lend Discs To Other Persons     Ctrl + Enter", &CCommandsView::OnButtonLend), 1, 0);
    manageGrid->addWidget(AddButton(kButtonGetBack, 215, "Get CD Back     Ctrl + B", &CCommandsView::OnButtonGetBack),
                          1, 1);
    manageGrid->addWidget(
        AddButton(kButtonAvailable, 216, "Show Available Discs     Ctrl + H", &CCommandsView::OnButtonAvailable), 1, 2);
    manageGrid->addWidget(AddButton(kButtonNotAvailable, 217, "Show Non-Available Discs     Ctrl + X",
                                    &CCommandsView::OnButtonNotAvailable),
                          1, 3);
    layout->addWidget(manage);

    // Stats.
    auto* stats = new QGroupBox("Stats", frame);
    auto* statsForm = new QFormLayout(stats);
    m_pDiscCount = new QLabel(stats);
    m_pLastEntry = new qv2::CElidedLabel(stats);
    remember(kStaticDiscCount, m_pDiscCount);
    remember(kStaticLastEntry, m_pLastEntry);
    statsForm->addRow("Number of CDs", m_pDiscCount);
    statsForm->addRow("Last Entry", m_pLastEntry);
    layout->addWidget(stats);
    layout->addStretch(1);

    // A QLabel guesses the format by default and would render a borrower's name or a disc number
    // that looks like markup; plain text shows it as it is stored.
    for (QLabel* l : {m_pLocation, m_pDiscCount, m_pLastEntry}) l->setTextFormat(Qt::PlainText);

    // Edit changes: only what the user types, not what the panel shows.
    connect(m_pNumber, &QLineEdit::textEdited, this, &CCommandsView::OnChangeEditNumber);
    connect(m_pName, &QLineEdit::textEdited, this, &CCommandsView::OnChangeEditName);
    connect(m_pFindNumber, &QLineEdit::textEdited, this, &CCommandsView::OnChangeEditFindNumber);
    connect(m_pArtist, &QLineEdit::textEdited, this, &CCommandsView::OnChangeEditArtist);
    connect(m_pQuality, &QLineEdit::textEdited, this, &CCommandsView::OnChangeEditArtist);
    connect(m_pSearch, &CCompletionComboBox::editChanged, this, &CCommandsView::OnEditchangeComboSearch);
    connect(m_pLend, &CCompletionComboBox::editChanged, this, &CCommandsView::OnEditchangeComboLend);
    // Picking a list entry refreshes the values without changing the Enter target and without
    // starting another completion.
    connect(m_pSearch, &CCompletionComboBox::entryChosen, this, &CCommandsView::ReadControls);
    connect(m_pLend, &CCompletionComboBox::entryChosen, this, &CCommandsView::ReadControls);
    // idClicked reports clicks, not setChecked calls, so ShowValues can set the radio buttons
    // without coming back here.
    connect(scope, &QButtonGroup::idClicked, this, [this](int id) { m_nSearchScope = id; });

    // ShowValues leaves an empty find-number field empty, so the starting number has to be put in
    // here.
    m_pFindNumber->setText(QString::number(m_nFindNumber));
}

// Looks the number up in the registered controls; an unknown number gives null, and the caller
// casts the result to the type it expects.
QWidget* CCommandsView::Control(int id) const {
    for (const auto& [controlId, widget] : m_controls) {
        if (controlId == id) return widget;
    }
    return nullptr;
}

// Takes the scan window's two reports and hands on their sender, so that the handlers can tell the
// current scan from an earlier one. Command events with other numbers are consumed too and do not
// reach QWidget.
bool CCommandsView::event(QEvent* e) {
    if (e->type() == qv2::CCommandEvent::EventType()) {
        auto* command = static_cast<qv2::CCommandEvent*>(e);
        if (command->Command() == qv2::scan::ids::kScanSaved) OnScanFinished(command->Sender());
        if (command->Command() == qv2::scan::ids::kScanClosed) OnScanClosed(command->Sender());
        return true;
    }
    return QWidget::event(e);
}

bool CCommandsView::CatalogueEmpty() const { return GetDocument()->Discs().empty(); }

// Copies the controls into the value members. Location, last entry and disc count are labels the
// user can't edit, so they are not read back. Values set in code but not yet shown are overwritten
// here, which makes the order of ReadControls and ShowValues matter in the handlers.
void CCommandsView::ReadControls() {
    m_strNumber = Bytes(m_pNumber->text());
    m_strName = Bytes(m_pName->text());
    m_strArtist = Bytes(m_pArtist->text());
    m_strQuality = Bytes(m_pQuality->text());
    m_strSearch = Bytes(m_pSearch->currentText());
    m_strLend = Bytes(m_pLend->currentText());
    m_nSearchScope = m_pByCategory->isChecked() ? 1 : 0;
    // A text that is no valid number leaves the last good one in place: " +12 " gives 12, while an
    // empty field, "0" or "3000000000" (above 2147483647) keeps the number from before.
    if (const auto find = qv2::commands::ParseFindNumber(m_pFindNumber->text().toStdString())) m_nFindNumber = *find;
}

void CCommandsView::ShowValues() {
    // Rewriting a field with its own text would move the caret while the user types.
    auto set = [](QLineEdit* edit, const std::string& bytes) {
        const QString text = Screen(bytes);
        if (edit->text() != text) edit->setText(text);
    };
    set(m_pNumber, m_strNumber);
    set(m_pName, m_strName);
    set(m_pArtist, m_strArtist);
    set(m_pQuality, m_strQuality);
    // An emptied field stays empty, so that the user can delete the old number and type a new one
    // without the old one coming back.
    if (!FindNumberFieldEmpty()) set(m_pFindNumber, std::to_string(m_nFindNumber));
    if (m_pSearch->currentText() != Screen(m_strSearch)) m_pSearch->setEditText(Screen(m_strSearch));
    if (m_pLend->currentText() != Screen(m_strLend)) m_pLend->setEditText(Screen(m_strLend));
    m_pLocation->setText(Screen(m_strLocation));
    m_pLastEntry->setText(Screen(m_strLastEntry));
    m_pDiscCount->setText(QString::fromStdString(m_strDiscCount));
    // Qt ignores unchecking the checked button of an exclusive group. With scope 1 the first call
    // therefore does nothing, and checking "By Category" in the second clears "Everything".
    m_pEverything->setChecked(m_nSearchScope == 0);
    m_pByCategory->setChecked(m_nSearchScope == 1);
}

// Stores what Enter stands for after an edit and takes the Delete target away, so that a Delete
// meant for the text is not routed to an earlier target. On an empty catalogue both targets stay
// as they are.
void CCommandsView::SetRouting(int enterTarget) {
    if (CatalogueEmpty()) return;
    GetDocument()->m_nEnterTarget = enterTarget;
    GetDocument()->m_nDeleteTarget = qv2::cmd::del::kNone;
}

// Resets the panel for the catalogue now in the document. The find number and the search scope are
// not cleared and carry over from the catalogue before.
void CCommandsView::OnInitialUpdate() {
    // A running scan goes on: its disc is saved into the catalogue open at that time.
    m_strNumber.clear();
    m_strName.clear();
    m_strArtist.clear();
    m_strQuality.clear();
    m_strLocation.clear();
    m_strSearch.clear();
    m_strLend.clear();
    // Statistics of an empty catalogue, not of the one before.
    m_strDiscCount = std::to_string(GetDocument()->Discs().size());
    m_strLastEntry.clear();
    // The cleared values must reach the controls first: ShowCurrentDisc begins with ReadControls,
    // which would otherwise bring the old search and lend texts back.
    ShowValues();
    if (!CatalogueEmpty()) ShowCurrentDisc();
}

void CCommandsView::ShowCurrentDisc() {
    const CQV2Doc& doc = *GetDocument();
    const CQVDisc& current = doc.m_pCurrentDisc;
    // ShowValues rewrites the whole form, so what the user has typed for search, lending and find
    // number is read first; the label fields are then replaced by those of the current disc.
    ReadControls();
    m_strNumber = current.m_strNumber;
    m_strName = current.m_strName;
    m_strArtist = current.m_strArtist;
    m_strQuality = current.m_strQuality;
    m_strLocation = current.m_strLocation;
    const CDiscList& discs = doc.Discs();
    // The last entry is the disc at the end of the list, not the one with the highest number. The
    // empty case is split off because size() - 1 would wrap around on an empty list.
    m_strLastEntry = discs.empty() ? std::string() : discs.At(discs.size() - 1)->m_strNumber;
    m_strDiscCount = std::to_string(discs.size());
    ShowValues();
}

// Checks the number while it is typed but applies nothing; OnButtonChangeNumber does that.
void CCommandsView::OnChangeEditNumber() {
    if (CatalogueEmpty()) {
        qv2::ShowMessage(kLoadDatabaseFirst);
        m_strNumber.clear();
        // Clearing in code emits no textEdited, so this does not call the handler again.
        m_pNumber->clear();
        return;
    }
    SetRouting(enter::kChangeNumber);
    ReadControls();
    // An empty text passes, which lets the user clear the field before typing. Typing a letter
    // after "12" drops the whole edit and puts back the current disc's number.
    if (!qv2::commands::IsNumberText(m_strNumber)) {
        qv2::ShowMessage(kNotANumber);
        m_strNumber = GetDocument()->m_pCurrentDisc.m_strNumber;
        m_pNumber->setText(Screen(m_strNumber));
    }
}

// Shares the target of the number field, because OnButtonChangeNumber applies number and name
// together.
void CCommandsView::OnChangeEditName() { SetRouting(enter::kChangeNumber); }

// Blanks alone count as empty, which matches ParseFindNumber: it strips them and finds no number.
bool CCommandsView::FindNumberFieldEmpty() const { return m_pFindNumber->text().trimmed().isEmpty(); }

void CCommandsView::OnChangeEditFindNumber() {
    // An emptied field is a number being retyped: it is checked when it is used.
    const auto find = qv2::commands::ParseFindNumber(m_pFindNumber->text().toStdString());
    if (!find && !FindNumberFieldEmpty()) {
        qv2::ShowMessage(kFindNumberRange);
        // The refused text is replaced by the last good number, so the ReadControls that follows
        // parses that same number again.
        m_pFindNumber->setText(QString::number(m_nFindNumber));
    }
    ReadControls();
    SetRouting(enter::kShowCd);
    // Brings the field into plain form: "007" is read as 7 and shown as "7".
    ShowValues();
}

// Writes the artist and quality values to the stored disc with the current disc's number. Callers
// run ReadControls first, or older values would be written. A current disc that is not in the list
// changes nothing.
void CCommandsView::WriteArtistAndQuality() {
    CQV2Doc& doc = *GetDocument();
    CDiscList& discs = doc.Discs();
    const std::string number = doc.m_pCurrentDisc.m_strNumber;
    const CQVDisc* stored = discs.FindDisc(number);
    if (!stored) return;
    // The details are set as a group, so the stored notes are passed back in to keep them.
    discs.SetDiscDetails(number, m_strArtist, m_strQuality, stored->m_strNotes);
    doc.SetModifiedFlag();
}

// Serves both the artist and the quality field. An edit goes into the catalogue at once, without
// waiting for a button.
void CCommandsView::OnChangeEditArtist() {
    if (CatalogueEmpty()) return;
    ReadControls();
    SetRouting(enter::kSaveArtist);
    WriteArtistAndQuality();
    ShowValues();
}

void CCommandsView::OnButtonSaveArtist() {
    if (CatalogueEmpty()) return;
    ReadControls();
    WriteArtistAndQuality();
    CQV2Doc& doc = *GetDocument();
    // Looks the disc up again after the write, so that the document's current disc is set from the
    // entry with the new artist and quality.
    if (const CQVDisc* stored = doc.Discs().FindDisc(doc.m_pCurrentDisc.m_strNumber)) doc.SetCurrentDisc(*stored);
    doc.SetModifiedFlag();
}

void CCommandsView::OnButtonChangeNumber() {
    if (CatalogueEmpty()) return;
    ReadControls();
    // IsNumberText lets "0" through while typing; the lower bound of 1 is checked here, before the
    // tree is asked to apply anything.
    if (qv2::ParseInteger(m_strNumber) < 1) {
        qv2::ShowMessage(kTypeValidNumber);
        return;
    }
    if (auto* tree = GetDocument()->DiscTree()) tree->ApplyDiscLabel(m_strNumber, m_strName);
    // The fields and the statistics follow what was applied (or refused).
    ShowCurrentDisc();
}

void CCommandsView::OnButtonShowCD() {
    if (CatalogueEmpty()) return;
    if (FindNumberFieldEmpty()) {
        qv2::ShowMessage(kFindNumberRange);
        // Puts the last good number back and stops, so the user sees which number would be used
        // and has to ask again to go there.
        m_pFindNumber->setText(QString::number(m_nFindNumber));
        return;
    }
    ReadControls();
    // Discs are found by text, so the parsed number goes back to plain digits: "+12" in the field
    // looks for disc "12".
    const std::string number = std::to_string(m_nFindNumber);
    if (!GetDocument()->Discs().FindDisc(number)) {
        qv2::ShowMessage(kNoSuchDisc);
        return;
    }
    if (auto* tree = GetDocument()->DiscTree()) tree->SelectDiscItem(number);
}

// Checks the search text and the scope, remembers the text for the completion list and opens a
// search window. The kind, "names" or "files", goes into the request unchanged.
void CCommandsView::Search(const char* kind, const char* emptyMessage) {
    if (CatalogueEmpty()) return;
    ReadControls();
    // Cleared before the checks, so that after a refused search SearchRequest() returns an empty
    // list and not the request before it.
    m_searchRequest.clear();
    if (m_strSearch.empty()) {
        qv2::ShowMessage(emptyMessage);
        return;
    }
    qv2::CSettingsMap& settings = GetDocument()->Discs().m_pSettings;
    const qv2::CSettingValue* remembered = settings.Find(qv2::kSearchComboKey);
    if (!remembered || remembered->kind != qv2::CSettingValue::Kind::List) {
        // A missing list of remembered texts is reported, but the search itself goes on.
        qv2::ShowMessage(kSearchMapLookup);
    } else {
        // Find gives read access, so a copy is extended and stored back. The comparison is exact:
        // "Abba" and "abba" are kept as two entries. This happens before the scope checks, so a
        // text refused below is remembered as well.
        qv2::StringList texts = remembered->list;
        if (std::find(texts.begin(), texts.end(), m_strSearch) == texts.end()) {
            texts.push_back(m_strSearch);
            settings.SetList(qv2::kSearchComboKey, std::move(texts));
        }
    }
    std::string scope;
    if (m_nSearchScope == 0) {
        if (m_strSearch == "*") {
            qv2::ShowMessage(kWildcardOnlyByCategory);
            return;
        }
        scope = "all";
    } else {
        if (GetDocument()->m_selectedCategories.empty()) {
            qv2::ShowMessage(kSelectCategories);
            return;
        }
        scope = "byCat";
    }
    // The order is pattern, kind, scope, for example {"*", "files", "byCat"}; OpenSearch reads the
    // scope from the third place.
    m_searchRequest = {m_strSearch, kind, scope};
    OpenSearch(m_searchRequest);
}

void CCommandsView::OnButtonNameSearch() { Search("names", kEnterDiscName); }
void CCommandsView::OnButtonFileSearch() { Search("files", kEnterFileName); }

void CCommandsView::OpenSearch(const std::vector<std::string>& request) {
    ReadControls();
    // The window gets positions, not references, because a later push_back can move the elements
    // of m_requests. If the first search is by category, its request is at 0 and its categories at
    // 1, and the next request goes to 2.
    const std::size_t requestPosition = m_requests.size();
    m_requests.push_back(request);
    std::optional<std::size_t> categoryPosition;
    if (request.size() > 2 && request[2] == "byCat") {
        categoryPosition = m_requests.size();
        // A copy of the selection as it is now: selecting other categories later does not change
        // the list kept for this window.
        m_requests.push_back(GetDocument()->m_selectedCategories);
    }
    // The window reads its request from here (LoadRequest) and hides when closed.
    auto* window = new CDialogSearch(GetDocument(), *this, requestPosition, categoryPosition, this);
    // Windows that are open at once stand apart, each a little below the last.
    for (auto it = m_searchWindows.rbegin(); it != m_searchWindows.rend(); ++it) {
        if ((*it)->isVisible() && !(*it)->isMinimized()) {
            window->move((*it)->pos() + QPoint(24, 24));
            break;
        }
    }
    // Added after the search for a neighbour, so the new window is not compared with itself.
    m_searchWindows.push_back(window);
    window->OnInitDialog();
}

// Common part of both combo boxes: updates the values and the Enter target, then offers the
// remembered entries that complete the typed text.
void CCommandsView::OnEditchangeCombo(CCompletionComboBox* box, int enterTarget, const char* key,
                                      const char* missingMessage) {
    if (CatalogueEmpty()) return;
    ReadControls();
    SetRouting(enterTarget);
    // With the completion flag off the drop-down list is left alone; values and routing are
    // already up to date by then.
    if (!box->CompletionFlag()) return;
    const QString typed = box->currentText();
    const std::string typedBytes = Bytes(typed);
    std::vector<std::string> entries;
    const qv2::CSettingValue* remembered = GetDocument()->Discs().m_pSettings.Find(key);
    if (!remembered || remembered->kind != qv2::CSettingValue::Kind::List) {
        qv2::ShowMessage(missingMessage);
    } else {
        // Matching is done on catalogue bytes and minds the case. Typing "An" with "Anna", "ANDY"
        // and "An" remembered gives "Anna" and "An", which the sort turns into "An", "Anna".
        entries = qv2::commands::CompletionMatches(typedBytes, remembered->list);
        qv2::commands::SortDropDown(entries);
    }
    box->ShowCompletions(typed, ScreenList(entries));
    // Reads once more after the box has dealt with the completions, so the values agree with the
    // text now in the field.
    ReadControls();
}

void CCommandsView::OnEditchangeComboSearch() {
    OnEditchangeCombo(m_pSearch, enter::kFileSearch, qv2::kSearchComboKey, kSearchComboMissing);
}

void CCommandsView::OnEditchangeComboLend() {
    OnEditchangeCombo(m_pLend, enter::kLend, qv2::kLendComboKey, kLendComboMissing);
}

void CCommandsView::OnButtonScan() {
    // One scan at a time: a second request shows the open scan window.
    if (m_pScanThread) {
        if (CDialogScan* dialog = m_pScanThread->ScanDialog(); dialog && dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
            return;
        }
        // The thread is still held but its window is gone or hidden; it is ended before a new one
        // takes its place.
        EndScan();
    }
    m_pScanThread = std::make_unique<CScanThread>();
    m_pScanThread->start();
    QThread::msleep(10);  // the idle thread gets going before its window opens
    // Number and owner must be set before StartScan. The number is a proposal for the catalogue as
    // it is now; OnScanFinished checks it again.
    m_pScanThread->m_strProposedNumber = GetDocument()->Discs().ProposedNumber();
    m_pScanThread->m_pOwner = this;
    m_pScanThread->StartScan();
}

// Takes the scanned disc into the catalogue. The disc is appended first, because the current disc,
// the tree, the categories and the label fields are then updated from it.
void CCommandsView::OnScanFinished(QObject* scanWindow) {
    // A late report from the window of an earlier scan must not add the disc of the current one.
    if (!m_pScanThread || scanWindow != m_pScanThread->ScanDialog()) return;
    std::shared_ptr<CQVDisc> disc = m_pScanThread->GetDisc();
    if (!disc) return;
    CQV2Doc& doc = *GetDocument();
    CDiscList& discs = doc.Discs();
    // The number was free when the scan started; the catalogue may have changed since.
    if (discs.HasDisc(disc->m_strNumber)) {
        disc->m_strNumber = discs.ProposedNumber();
        // The label in the disc's tree text is renewed along with the number, before
        // InsertDiscTree uses that text below.
        disc->RewriteTreeLabel();
    }
    discs.Append(disc);
    doc.SetCurrentDisc(*disc);
    if (auto* tree = doc.DiscTree()) {
        tree->InsertDiscTree(disc->m_strTree);
        tree->SelectDiscItem(disc->m_strNumber);
    }
    if (auto* categories = doc.CategoriesPanel()) categories->ShowCurrentDiscCategories();
    ShowCurrentDisc();
    // The audio flag and the drive come from the scan thread, so the lookup is offered before
    // EndScan gives the thread up.
    if (m_pScanThread->HasAudio()) OfferCddbLookup(m_pScanThread->GetDrive());
    doc.SetModifiedFlag();
    EndScan();
}

// Gaps and lending.

void CCommandsView::OnButtonGaps() {
    if (CatalogueEmpty()) return;
    const qv2::gaps::CGapReport report = qv2::gaps::FindGaps(GetDocument()->Discs());
    if (report.empty()) {
        qv2::ShowMessage(qv2::gaps::kNoGaps);
        return;
    }
    CDialogGaps dialog(report, this);
    dialog.exec();
}

// Lends the current disc to the name in the lend box. The refusals return before the panel or the
// current disc is touched.
void CCommandsView::OnButtonLend() {
    if (CatalogueEmpty()) return;
    ReadControls();
    CQV2Doc& doc = *GetDocument();
    const auto result = qv2::lending::Lend(doc.Discs(), doc.m_pCurrentDisc, m_strLend, qv2::TodayText());
    switch (result.status) {
        case qv2::lending::LendStatus::AlreadyGivenAway: qv2::ShowMessage(qv2::lending::kAlreadyGivenAway); return;
        case qv2::lending::LendStatus::NoName: qv2::ShowMessage(qv2::lending::kEnterName); return;
        case qv2::lending::LendStatus::NoStoredDisc: return;
        case qv2::lending::LendStatus::Lent: break;
    }
    // The lending stands even when the list of borrowers is missing; the user is just told about
    // it.
    if (result.borrowersMissing) qv2::ShowMessage(qv2::lending::kBorrowersMissing);
    m_strLocation = m_strLend;
    // Messages take UTF-8; catalogue bytes may be Windows-1252.
    qv2::ShowMessage(qv2::codec::ToScreen(qv2::lending::LentMessage(*result.stored)), qv2::MsgIcon::Information);
    doc.SetCurrentDisc(*result.stored);
    m_strLend.clear();
    doc.SetModifiedFlag();
    // ShowCurrentDisc would not do here: it reads the controls first and would bring the
    // borrower's name, just cleared, back into the lend value.
    ShowValues();
}

void CCommandsView::OnButtonGetBack() {
    if (CatalogueEmpty()) return;
    CQV2Doc& doc = *GetDocument();
    // An empty number means that no disc is current, so there is nothing to return.
    if (doc.m_pCurrentDisc.m_strNumber.empty()) return;
    ReadControls();
    const auto result = qv2::lending::GetBack(doc.Discs(), doc.m_pCurrentDisc, qv2::TodayText());
    if (result.status == qv2::lending::GetBackStatus::AlreadyAvailable) {
        qv2::ShowMessage(qv2::lending::kAlreadyAvailable);
        return;
    }
    // The remaining outcomes other than a return end without a message and without a change to the
    // panel.
    if (result.status != qv2::lending::GetBackStatus::Returned) return;
    m_strLocation = CQVDisc::kHome;
    doc.SetCurrentDisc(*result.stored);
    ShowValues();
    doc.SetModifiedFlag();
}

void CCommandsView::ShowChosenDisc(const std::string& number) {
    if (number == "-1") return;
    if (auto* tree = GetDocument()->DiscTree()) tree->SelectDiscItem(number);
}

void CCommandsView::OnButtonAvailable() {
    if (CatalogueEmpty()) return;
    CDialogAvailable dialog(GetDocument()->Discs(), this);
    // Cancelling the dialog leaves the tree's selection as it was.
    if (dialog.exec() == QDialog::Accepted) ShowChosenDisc(dialog.ChosenNumber());
}

void CCommandsView::OnButtonNotAvailable() {
    if (CatalogueEmpty()) return;
    // The dialog receives the text of the lend box, so it has to be read just before.
    ReadControls();
    CDialogNotAvailable dialog(GetDocument(), m_strLend, this);
    if (dialog.exec() == QDialog::Accepted) ShowChosenDisc(dialog.ChosenNumber());
}

void CCommandsView::OnScanClosed(QObject* scanWindow) {
    // After a saved scan EndScan has already run, so a close report that follows finds no scan and
    // does nothing.
    if (m_pScanThread && scanWindow == m_pScanThread->ScanDialog()) EndScan();
}

void CCommandsView::EndScan() {
    if (!m_pScanThread) return;
    // The member is emptied before the thread is stopped, so a call that comes in meanwhile
    // returns at the first line, and OnButtonScan sees no scan.
    std::unique_ptr<CScanThread> scan = std::move(m_pScanThread);
    scan->StopThread();
    // The scan window's handler that reported may still be running: free it later.
    scan.release()->deleteLater();
}

void CCommandsView::OnButtonDelete() {
    if (CatalogueEmpty()) return;
    // What gets deleted is the disc selected in the tree, not whatever the panel's label fields
    // show.
    if (auto* tree = GetDocument()->DiscTree()) tree->DeleteSelectedDisc();
}

// The lookup command keeps no state between calls, so a temporary one is made per call. The
// top-level window is the parent of its dialogs, so they belong to the whole window and not to the
// narrow pane.
bool CCommandsView::HasAudioTracks() { return CCddbLookupCommand(*GetDocument(), window()).HasAudioTracks(); }
void CCommandsView::StartCddbLookup() { CCddbLookupCommand(*GetDocument(), window()).StartCddbLookup(); }
void CCommandsView::OfferCddbLookup(const std::string& driveRoot) {
    CCddbLookupCommand(*GetDocument(), window()).OfferAfterScan(driveRoot);
}
void CCommandsView::OnButtonCddb(const std::string& driveRoot) {
    CCddbLookupCommand(*GetDocument(), window()).OnButtonCddb(driveRoot);
}
