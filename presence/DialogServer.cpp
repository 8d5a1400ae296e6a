/*
 * Runs the chat window: it logs in to the presence service, lists friends, sends messages and
 * shows those that arrive. Contacts joins the friends from m_pPresence with those added by hand,
 * and both the list and the server's peer check are built on it. A sent text goes from
 * OnButtonSend through LinkTo to a CChatLink, whose signals come back as conversation lines. An
 * arriving one comes from the shared CChatServer to OnMessageReceived. The friend's name is the
 * key that ties list rows, conversations and links together, and login state decides which
 * controls work.
 */
#include "presence/DialogServer.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

#include "cddb/HttpGet.h"
#include "platform/qt/ProfileStore.h"
#include "platform/sys/CurlHttpGet.h"
#include "platform/sys/LocalAddress.h"
#include "presence/ChatLink.h"
#include "presence/ChatProtocol.h"
#include "presence/ChatServer.h"

namespace chat = qv2::chat;

namespace {

const char* const kPresenceSection = "Presence";
const char* const kServiceEntry = "Service";
const char* const kAddressEntry = "Address";
const char* const kChatSection = "Chat";
const char* const kPortEntry = "Port";

// The text in the name column is more than display: CurrentFriend, SelectFriend and AddLine use it
// to identify the friend.
constexpr int kNameColumn = 0;
constexpr int kStateColumn = 1;
constexpr int kAddressColumn = 2;

// A value of blanks alone comes out empty, so callers need to test only isEmpty() to see that
// nothing is set.
QString Setting(const char* section, const char* entry) {
    return qv2::platform::ReadProfileString(section, entry, {}).trimmed();
}

// Gives 64 random bits as exactly 16 hex digits; the padding keeps the length fixed, so 0x1f
// becomes 000000000000001f.
QString SessionId() {
    const quint64 value = QRandomGenerator::global()->generate64();
    return QString::number(value, 16).rightJustified(16, '0');
}

// Friends added by hand carry m_nOnline 1 without anyone having checked, so they are shown as "by
// address" and not as online.
QString StateText(const CPresenceUser& user, bool byAddress) {
    if (byAddress) return "by address";
    return user.m_nOnline == 1 ? "online" : "offline";
}

// A valid port number of a friend, or 0.
quint16 PortOf(const std::string& text) { return chat::IsPort(text) ? static_cast<quint16>(std::stoi(text)) : 0; }

}  // namespace

// The order matters: the layout comes first because StartServer and SetUpPresence write into its
// labels. A server or http object passed in is only borrowed and must outlive the window; null
// picks the program's shared one.
CDialogServer::CDialogServer(QWidget* parent, CChatServer* server, qv2::IHttpGet* http)
    : QDialog(parent), m_server(server ? *server : CChatServer::Program()), m_http(http ? *http : qv2::platform::Http()) {
    setWindowTitle("Chat With Friends");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildLayout();
    StartServer();
    SetUpPresence();

    // The contacts are collected anew for each greeting, so friends added or updated later count
    // at once. Passing this as owner ends the check with the window, which the lambda's captured
    // pointer depends on.
    m_server.AddPeerCheck(this, [this](const chat::Greeting& greeting, const std::string& address) {
        return chat::IsKnownPeer(Contacts(), greeting, address);
    });
    connect(&m_server, &CChatServer::messageReceived, this, &CDialogServer::OnMessageReceived);
    connect(&m_server, &CChatServer::peerDropped, this, [this](const QString& peer, const QString& reason) {
        AddNote("A connection from " + peer + " was dropped: " + reason + ".");
    });
    // Only the interval is set here; the timer starts after a successful login.
    m_updateTimer.setInterval(kUpdateIntervalMs);
    connect(&m_updateTimer, &QTimer::timeout, this, [this] { UpdateFriends(true); });
    RefreshButtons();
}

// Covers a window that is deleted without being closed. After done() or closeEvent() the user is
// logged out already and the call returns at once.
CDialogServer::~CDialogServer() { LogoutQuietly(); }

void CDialogServer::BuildLayout() {
    m_pService = new QLabel(this);
    m_pService->setWordWrap(true);
    m_pService->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pServerState = new QLabel(this);
    m_pServerState->setWordWrap(true);

    auto* account = new QGroupBox("Presence service", this);
    m_pUserName = new QLineEdit(account);
    m_pUserName->setText(qv2::platform::ReadProfileString(kPresenceSection, "UserName", {}));
    m_pPassword = new QLineEdit(account);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pLogin = new QPushButton("Log &In", account);
    m_pLogout = new QPushButton("Log &Out", account);
    m_pRefresh = new QPushButton("&Refresh", account);
    connect(m_pLogin, &QPushButton::clicked, this, &CDialogServer::OnButtonLogin);
    connect(m_pLogout, &QPushButton::clicked, this, &CDialogServer::OnButtonLogout);
    connect(m_pRefresh, &QPushButton::clicked, this, &CDialogServer::OnButtonRefresh);
    connect(m_pPassword, &QLineEdit::returnPressed, this, &CDialogServer::OnButtonLogin);
    auto* accountLayout = new QGridLayout(account);
    accountLayout->addWidget(m_pService, 0, 0, 1, 5);
    accountLayout->addWidget(new QLabel("User name:", account), 1, 0);
    accountLayout->addWidget(m_pUserName, 1, 1);
    accountLayout->addWidget(new QLabel("Password:", account), 1, 2);
    accountLayout->addWidget(m_pPassword, 1, 3);
    auto* accountButtons = new QHBoxLayout;
    accountButtons->addWidget(m_pLogin);
    accountButtons->addWidget(m_pLogout);
    accountButtons->addWidget(m_pRefresh);
    accountLayout->addLayout(accountButtons, 1, 4);
    accountLayout->setColumnStretch(1, 1);
    accountLayout->setColumnStretch(3, 1);

    auto* friendsBox = new QGroupBox("Friends", this);
    m_pFriends = new QTreeWidget(friendsBox);
    m_pFriends->setHeaderLabels({"Name", "State", "Address"});
    m_pFriends->setRootIsDecorated(false);
    m_pFriends->setUniformRowHeights(true);
    m_pFriends->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pFriends->header()->setStretchLastSection(true);
    // The slot uses conversation widgets that are made further down. That works because the list
    // stays empty, and so without a current row, until the layout is complete.
    connect(m_pFriends, &QTreeWidget::currentItemChanged, this, [this] { ShowConversation(); });
    m_pAddName = new QLineEdit(friendsBox);
    m_pAddName->setPlaceholderText("Name");
    m_pAddAddress = new QLineEdit(friendsBox);
    m_pAddAddress->setPlaceholderText("IPv4 address");
    m_pAddPort = new QLineEdit(friendsBox);
    m_pAddPort->setPlaceholderText("Port");
    m_pAddPort->setText(QString::number(CChatServer::kDefaultPort));
    // Room for six digits and a margin, one digit more than the longest port needs.
    m_pAddPort->setMaximumWidth(m_pAddPort->fontMetrics().horizontalAdvance("000000") + 16);
    m_pAdd = new QPushButton("&Add", friendsBox);
    connect(m_pAdd, &QPushButton::clicked, this, &CDialogServer::OnButtonAddFriend);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_pAddName, 2);
    addRow->addWidget(m_pAddAddress, 2);
    addRow->addWidget(m_pAddPort, 1);
    addRow->addWidget(m_pAdd);
    auto* friendsLayout = new QVBoxLayout(friendsBox);
    friendsLayout->addWidget(m_pFriends, 1);
    friendsLayout->addWidget(new QLabel("Add a friend by address:", friendsBox));
    friendsLayout->addLayout(addRow);

    auto* talkBox = new QGroupBox("Conversation", this);
    m_pConversationTitle = new QLabel(talkBox);
    m_pConversation = new QPlainTextEdit(talkBox);
    m_pConversation->setReadOnly(true);
    m_pMessage = new QLineEdit(talkBox);
    m_pMessage->setPlaceholderText("Type a message and press Enter");
    m_pSend = new QPushButton("&Send", talkBox);
    connect(m_pSend, &QPushButton::clicked, this, &CDialogServer::OnButtonSend);
    connect(m_pMessage, &QLineEdit::returnPressed, this, &CDialogServer::OnButtonSend);
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(m_pMessage, 1);
    sendRow->addWidget(m_pSend);
    auto* talkLayout = new QVBoxLayout(talkBox);
    talkLayout->addWidget(m_pConversationTitle);
    talkLayout->addWidget(m_pConversation, 1);
    talkLayout->addLayout(sendRow);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(friendsBox);
    splitter->addWidget(talkBox);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);

    m_pNotes = new QPlainTextEdit(this);
    m_pNotes->setReadOnly(true);
    // Beyond 200 notes the oldest fall away, so Notes() gives only the recent ones.
    m_pNotes->setMaximumBlockCount(200);
    m_pNotes->setFixedHeight(m_pNotes->fontMetrics().lineSpacing() * 4 + 12);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(account);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_pServerState);
    layout->addWidget(new QLabel("Notes:", this));
    layout->addWidget(m_pNotes);
    resize(860, 600);
    // Enter in a field sends or logs in; it never closes the window.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

// Reads the port from the settings and makes the shared server listen. Each outcome ends up in
// m_pServerState, and a failure does not stop the window from opening.
void CDialogServer::StartServer() {
    const QString portText = Setting(kChatSection, kPortEntry);
    bool ok = true;
    // An empty setting leaves ok true and takes the default port. Text such as "abc" clears ok,
    // while 70000 parses well and is caught by the range test, before the cast to quint16 would
    // cut it to 4464.
    const uint port = portText.isEmpty() ? CChatServer::kDefaultPort : portText.toUInt(&ok);
    if (!ok || port > 65535) {
        m_pServerState->setText("[Chat] Port of the settings is no port number; set one from 1 to 65535.");
        return;
    }
    // Another window may have started the shared server already; its port then stays, whatever the
    // settings say now.
    if (!m_server.IsListening() && !m_server.Listen(static_cast<quint16>(port))) {
        m_pServerState->setText("Your chat server cannot listen on port " + QString::number(port) + ": " +
                                m_server.ErrorText() +
                                ". Friends cannot send to you; set another port in [Chat] Port of the settings.");
        return;
    }
    // Shows the port the server really uses, which may differ from the setting when it was
    // listening before.
    m_pServerState->setText("Your chat server listens on port " + QString::number(m_server.Port()) + ".");
}

// Leaves m_strServiceBase either empty or a checked address. Empty means that there is no service:
// OnButtonLogin returns at once and RefreshButtons keeps the login controls disabled.
void CDialogServer::SetUpPresence() {
    m_strServiceBase = Setting(kPresenceSection, kServiceEntry);
    const QString settingsFile = QSettings(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2").fileName();
    if (m_strServiceBase.isEmpty()) {
        m_pService->setText("No presence service is set, so QV2 cannot show which friends are online. To use one, set "
                            "[Presence] Service in " + settingsFile +
                            " to its address (http:// or https://, ending in /chat/). You can still chat with a "
                            "friend by address and port.");
        return;
    }
    if (!CPresenceClient::IsServiceBase(m_strServiceBase.toStdString())) {
        m_pService->setText("[Presence] Service in " + settingsFile +
                            " is no http:// or https:// address ending in /chat/. You can still chat with a friend "
                            "by address and port.");
        // Cleared so that the rest of the window treats a malformed address like a missing one.
        m_strServiceBase.clear();
        return;
    }
    m_pService->setText("Service: " + m_strServiceBase);
}

// Creates a presence client, logs in and, on success, starts the timed updates. Login answers
// directly, so the window waits during the call. On failure the client is thrown away again and a
// new attempt starts from nothing.
void CDialogServer::OnButtonLogin() {
    // Enter in the password field leads here as well as the button, so the state is checked here
    // too.
    if (m_strServiceBase.isEmpty() || IsLoggedIn()) return;
    const std::string name = m_pUserName->text().trimmed().toStdString();
    const std::string password = m_pPassword->text().toStdString();
    if (name.empty() || !chat::IsChatText(name)) {
        AddNote("Please, enter your user name.");
        return;
    }
    QString address = Setting(kPresenceSection, kAddressEntry);
    if (!address.isEmpty() && QHostAddress(address).protocol() != QAbstractSocket::IPv4Protocol) {
        AddNote("[Presence] Address of the settings is no IPv4 address; the address of this machine is announced.");
        address.clear();
    }
    const std::string announced = address.toStdString();
    // The announced text is captured by copy, because the client keeps the function after this
    // method has returned. Without a set address, the local one is looked up when the client calls
    // it.
    m_pPresence = std::make_unique<CPresenceClient>(m_http, m_strServiceBase.toStdString(), [announced] {
        return announced.empty() ? qv2::platform::LocalIpv4Address() : announced;
    });
    // The port has to be known to the client before Login. It is the port of the running server,
    // not the one from the settings.
    m_pPresence->SetPort(std::to_string(m_server.Port()));
    // Each login gets an id of its own; it is kept because Logout must be given the same one.
    m_strSessionId = SessionId();
    bool ok = false;
    try {
        ok = m_pPresence->Login(m_strSessionId.toStdString(), name, password);
    } catch (const std::exception& error) {
        AddNote("The presence service cannot be reached: " + QString::fromStdString(error.what()));
        m_pPresence.reset();
        RefreshButtons();
        return;
    }
    if (!ok) {
        // The error text belongs to the client, so it is read before the reset.
        AddNote("The presence service refused the login: " + QString::fromStdString(m_pPresence->LastError()));
        m_pPresence.reset();
        RefreshButtons();
        return;
    }
    m_strLoggedInName = name;
    // Kept because Update and Logout need the password again, while the input field is emptied.
    // Both ways of logging out clear it.
    m_strPassword = password;
    m_pPassword->clear();
    // Stored only once the service has accepted the name; BuildLayout fills it in the next time.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2")
        .setValue(QString(kPresenceSection) + "/UserName", QString::fromStdString(name));
    AddNote("Logged in as " + QString::fromStdString(name) + ".");
    // The first update is made at once, with errors reported, so that the list need not wait for
    // the timer.
    UpdateFriends(false);
    m_updateTimer.start();
    RefreshButtons();
}

// Unlike LogoutQuietly, this keeps the login when the service fails or refuses: the client, the
// password and the timer stay, and the user can try again.
void CDialogServer::OnButtonLogout() {
    if (!IsLoggedIn()) return;
    bool ok = false;
    try {
        ok = m_pPresence->Logout(m_strSessionId.toStdString(), m_strLoggedInName, m_strPassword);
    } catch (const std::exception& error) {
        AddNote("The presence service cannot be reached: " + QString::fromStdString(error.what()));
        return;
    }
    if (!ok) {
        AddNote("The presence service refused the logout: " + QString::fromStdString(m_pPresence->LastError()));
        return;
    }
    m_updateTimer.stop();
    // The client goes before the list is rebuilt, so the service's friends disappear and those
    // added by hand remain.
    m_pPresence.reset();
    m_strPassword.clear();
    AddNote("Logged out.");
    RefreshFriendList();
    RefreshButtons();
}

void CDialogServer::OnButtonRefresh() { UpdateFriends(false); }

// Fetches the friends' state and rebuilds the list. With quiet set, an unreachable service is
// passed over without a note, so that an outage does not fill the notes at each interval; a
// refusal is noted either way.
void CDialogServer::UpdateFriends(bool quiet) {
    if (!IsLoggedIn()) return;
    try {
        if (!m_pPresence->Update(m_strLoggedInName, m_strPassword))
            AddNote("The presence service refused the update: " + QString::fromStdString(m_pPresence->LastError()));
    } catch (const std::exception& error) {
        // A timed update that fails is tried again at the next one.
        if (!quiet) AddNote("The presence service cannot be reached: " + QString::fromStdString(error.what()));
    }
    // The list is rebuilt after a failure too, from what the client holds at that point.
    RefreshFriendList();
}

// Logs out for a window that is going away. It may be called several times, since the reset client
// makes later calls return at once. The request is tried once and its result does not matter to
// the caller.
void CDialogServer::LogoutQuietly() {
    if (!IsLoggedIn()) return;
    try {
        m_pPresence->Logout(m_strSessionId.toStdString(), m_strLoggedInName, m_strPassword);
    } catch (const std::exception&) {
        // Closing goes on; the service marks the user offline when the updates stop.
    }
    m_pPresence.reset();
    m_strPassword.clear();
}

void CDialogServer::OnButtonAddFriend() {
    const QString name = m_pAddName->text().trimmed();
    const QString address = m_pAddAddress->text().trimmed();
    const QString port = m_pAddPort->text().trimmed();
    if (name.isEmpty() || !chat::IsChatText(name.toStdString())) {
        AddNote("Please, enter the friend's name.");
        return;
    }
    // A host name does not parse as an address and is refused here; no name lookup takes place.
    if (QHostAddress(address).protocol() != QAbstractSocket::IPv4Protocol) {
        AddNote("Please, enter the friend's IPv4 address, such as 192.168.1.20.");
        return;
    }
    if (!chat::IsPort(port.toStdString())) {
        AddNote("Please, enter the port of the friend's chat server (1 to 65535).");
        return;
    }
    // Names must differ, because rows, conversations and links are found by name alone.
    if (FindContact(name)) {
        AddNote(name + " is among your friends already.");
        return;
    }
    CPresenceUser user;
    // Nobody reports the state of a friend added by hand, so it is set to online; otherwise
    // IsKnownPeer would refuse the friend and OnButtonSend would not send.
    user.m_nOnline = 1;
    user.m_strName = name.toStdString();
    // Written back by QHostAddress, so that the text has the same dotted form as AddressText gives
    // for an incoming peer; IsKnownPeer compares the two as text.
    user.m_strAddress = QHostAddress(address).toString().toStdString();
    user.m_strPort = port.toStdString();
    m_manualFriends.push_back(std::move(user));
    m_pAddName->clear();
    m_pAddAddress->clear();
    RefreshFriendList();
    SelectFriend(name);
}

// Friends from the service come first and those added by hand after them. RefreshFriendList tells
// the two apart by position, and IsKnownPeer lets the first entry of a name decide, so keep this
// order.
std::vector<CPresenceUser> CDialogServer::Contacts() const {
    std::vector<CPresenceUser> contacts;
    if (IsLoggedIn()) contacts = m_pPresence->Friends();
    contacts.insert(contacts.end(), m_manualFriends.begin(), m_manualFriends.end());
    return contacts;
}

// Searches in the same order as Contacts and returns null when nobody has the name. The result
// points into a list and is not a copy: adding a friend can move m_manualFriends, so use it at
// once and do not store it.
const CPresenceUser* CDialogServer::FindContact(const QString& name) const {
    const std::string wanted = name.toStdString();
    if (IsLoggedIn())
        for (const CPresenceUser& user : m_pPresence->Friends())
            if (user.m_strName == wanted) return &user;
    for (const CPresenceUser& user : m_manualFriends)
        if (user.m_strName == wanted) return &user;
    return nullptr;
}

void CDialogServer::RefreshFriendList() {
    // Clearing the list removes the current row, so the name is saved first and selected again at
    // the end.
    const QString current = CurrentFriend();
    m_pFriends->clear();
    const std::size_t fromService = IsLoggedIn() ? m_pPresence->Friends().size() : 0;
    const std::vector<CPresenceUser> contacts = Contacts();
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const CPresenceUser& user = contacts[i];
        auto* item = new QTreeWidgetItem(m_pFriends);
        item->setText(kNameColumn, QString::fromStdString(user.m_strName));
        // With three friends from the service and one added by hand, indexes 0 to 2 show their
        // state and index 3 shows "by address".
        item->setText(kStateColumn, StateText(user, i >= fromService));
        if (!user.m_strAddress.empty())
            item->setText(kAddressColumn, QString::fromStdString(user.m_strAddress + ":" + user.m_strPort));
    }
    SelectFriend(current);
}

QString CDialogServer::CurrentFriend() const {
    const QTreeWidgetItem* item = m_pFriends->currentItem();
    return item ? item->text(kNameColumn) : QString();
}

// Selecting another row makes the list signal the change, which calls ShowConversation. When no
// row has the name, that call is made directly, so that the title, text and buttons do not stay
// with a friend who is gone.
void CDialogServer::SelectFriend(const QString& name) {
    for (int i = 0; i < m_pFriends->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pFriends->topLevelItem(i);
        if (item->text(kNameColumn) == name) {
            m_pFriends->setCurrentItem(item);
            return;
        }
    }
    ShowConversation();
}

void CDialogServer::ShowConversation() {
    const QString name = CurrentFriend();
    // Showing the conversation counts as reading it, so the bold mark that AddLine set is taken
    // off.
    if (QTreeWidgetItem* item = m_pFriends->currentItem()) {
        QFont font = item->font(kNameColumn);
        font.setBold(false);
        item->setFont(kNameColumn, font);
    }
    m_pConversationTitle->setText(name.isEmpty() ? QString("Choose a friend to talk to.") : "With " + name + ":");
    m_pConversation->setPlainText(Conversation(name).join('\n'));
    m_pConversation->moveCursor(QTextCursor::End);
    RefreshButtons();
}

// Looks up with find, so that asking for a friend without a conversation, or for the empty name,
// adds no entry to the map.
QStringList CDialogServer::Conversation(const QString& friendName) const {
    const auto found = m_conversations.find(friendName);
    return found == m_conversations.end() ? QStringList() : found->second;
}

// Stores the line first, whichever friend is shown. An open conversation gets the same stamped
// text appended, so it matches what ShowConversation would build later; otherwise the friend's row
// turns bold. A friend who is no longer listed keeps the line without a mark.
void CDialogServer::AddLine(const QString& friendName, const QString& line) {
    const QString stamped = QDateTime::currentDateTime().toString("HH:mm") + "  " + line;
    m_conversations[friendName].append(stamped);
    if (friendName == CurrentFriend()) {
        m_pConversation->appendPlainText(stamped);
        return;
    }
    for (int i = 0; i < m_pFriends->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pFriends->topLevelItem(i);
        if (item->text(kNameColumn) != friendName) continue;
        QFont font = item->font(kNameColumn);
        font.setBold(true);  // something new to read
        item->setFont(kNameColumn, font);
    }
}

// The logged-in name wins over the field, as it is the one the service knows. Without a login this
// may be empty, which OnButtonSend checks before it asks for a link.
QString CDialogServer::OwnName() const {
    return IsLoggedIn() ? QString::fromStdString(m_strLoggedInName) : m_pUserName->text().trimmed();
}

// Keeps one link per friend and reuses it while the address and port stay the same. When the
// friend's entry has changed, the old link is given up and a new one is made to the new place.
CChatLink* CDialogServer::LinkTo(const CPresenceUser& contact) {
    const QString name = QString::fromStdString(contact.m_strName);
    const QString address = QString::fromStdString(contact.m_strAddress);
    const quint16 port = PortOf(contact.m_strPort);
    // A reference into the map, so the assignments below update the stored entry. A first use
    // creates it as null, and a deleted link turns null by itself.
    QPointer<CChatLink>& link = m_links[name];
    if (link && (link->Address() != address || link->Port() != port)) {
        link->deleteLater();
        link = nullptr;
    }
    if (!link) {
        link = new CChatLink(OwnName(), QString::number(m_server.Port()), address, port, this);
        // The name is captured by copy, because the contact may be gone when the link reports. A
        // message appears as "me:" only on delivery, so the conversation does not show unsent text
        // as sent.
        connect(link, &CChatLink::delivered, this, [this, name](const QString& text) { AddLine(name, "me: " + text); });
        connect(link, &CChatLink::failed, this, [this, name](const QString& reason, const QStringList& undelivered) {
            for (const QString& text : undelivered) AddLine(name, "not sent: " + text);
            AddNote("Not sent to " + name + ": " + reason + ".");
        });
    }
    return link;
}

// Checks the contact, the text, the own name and the contact's address, in that order, and stops
// with a note at most failures. The text stays in the field until it has been handed to the link,
// so nothing needs typing again.
void CDialogServer::OnButtonSend() {
    const QString name = CurrentFriend();
    const CPresenceUser* contact = name.isEmpty() ? nullptr : FindContact(name);
    if (!contact) {
        AddNote("Choose a friend to talk to.");
        return;
    }
    const QString text = m_pMessage->text();
    if (text.trimmed().isEmpty()) return;
    // The limit counts UTF-8 bytes and not characters: 2049 letters "é" make 4098 bytes and are
    // too long.
    const QByteArray bytes = text.toUtf8();
    if (static_cast<std::size_t>(bytes.size()) > chat::kMaxLineBytes || !chat::IsChatText(bytes.toStdString())) {
        AddNote("A message is one line of text of at most 4096 bytes.");
        return;
    }
    const QString own = OwnName();
    if (own.isEmpty() || !chat::IsChatText(own.toStdString())) {
        AddNote("Please, enter your user name first: your friends see it.");
        return;
    }
    if (contact->m_nOnline != 1) {
        AddNote(name + " is offline.");
        return;
    }
    // An empty or unreadable address gives a null QHostAddress, and a bad port gives 0 from
    // PortOf; LinkTo needs both to be usable.
    if (QHostAddress(QString::fromStdString(contact->m_strAddress)).isNull() || PortOf(contact->m_strPort) == 0) {
        AddNote("The presence service gave no address and port for " + name + ".");
        return;
    }
    if (!m_server.IsListening()) {
        AddNote("Your chat server does not listen, so " + name + " cannot answer you.");
    }
    LinkTo(*contact)->Send(text);
    // The link has the text now; if it cannot deliver it, the text comes back in the conversation
    // as "not sent".
    m_pMessage->clear();
}

// Each window on the shared server gets this signal, and the name is the one from the sender's
// greeting.
void CDialogServer::OnMessageReceived(const QString& name, const QString& text) {
    if (!FindContact(name)) return;  // a friend of another chat window
    AddLine(name, name + ": " + text);
}

// The stamp is eight characters and two blanks, ten in all, which Notes() cuts off again; change
// both together.
void CDialogServer::AddNote(const QString& text) {
    m_pNotes->appendPlainText(QDateTime::currentDateTime().toString("HH:mm:ss") + "  " + text);
}

QStringList CDialogServer::Notes() const {
    QStringList notes;
    // Dropping ten characters turns "14:05:09  Logged out." into "Logged out."
    for (const QString& line : m_pNotes->toPlainText().split('\n', Qt::SkipEmptyParts)) notes.append(line.mid(10));
    return notes;
}

// Works out each control's state afresh from the service address, the login and the selected
// friend. Call it after a change to one of them; it keeps no state of its own.
void CDialogServer::RefreshButtons() {
    const bool service = !m_strServiceBase.isEmpty();
    // The name is locked during a login, since updates and the logout go on under the name that
    // logged in.
    m_pUserName->setEnabled(!IsLoggedIn());
    m_pPassword->setEnabled(service && !IsLoggedIn());
    m_pLogin->setEnabled(service && !IsLoggedIn());
    m_pLogout->setEnabled(IsLoggedIn());
    m_pRefresh->setEnabled(IsLoggedIn());
    const bool talking = !CurrentFriend().isEmpty();
    m_pMessage->setEnabled(talking);
    m_pSend->setEnabled(talking);
}

void CDialogServer::done(int result) {
    // Escape ends up here and not in closeEvent, so both log out; when closing passes through
    // both, the second call does nothing.
    LogoutQuietly();
    QDialog::done(result);
    // Escape hides a dialog without a close event; the window ends all the same.
    if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void CDialogServer::closeEvent(QCloseEvent* event) {
    LogoutQuietly();
    QDialog::closeEvent(event);
}
