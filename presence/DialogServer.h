#pragma once
// The chat window: logs the user in to the presence service, lists the friends with
// their state, and sends and receives text with a friend's chat server. Friends
// can also be added by address and port, with or without a presence service. The
// password is kept in memory only while logged in, for the service's updates.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presence/PresenceClient.h"

class CChatLink;
class CChatServer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv2 {
class IHttpGet;
}

class CDialogServer : public QDialog {
    Q_OBJECT
public:
    // How often the friends' state is asked for while logged in.
    static constexpr int kUpdateIntervalMs = 30'000;

    // server: the chat server to share; the program's one when none. http: the
    // transport of the presence client; the program's when none.
    explicit CDialogServer(QWidget* parent = nullptr, CChatServer* server = nullptr, qv2::IHttpGet* http = nullptr);
    ~CDialogServer() override;

    void OnButtonLogin();
    void OnButtonLogout();
    void OnButtonRefresh();
    void OnButtonAddFriend();
    void OnButtonSend();

    bool IsLoggedIn() const { return m_pPresence && m_pPresence->LoggedIn() == 1; }
    // The friends as shown: the service's, then those added by address.
    std::vector<CPresenceUser> Contacts() const;
    QStringList Conversation(const QString& friendName) const;
    QString CurrentFriend() const;
    void SelectFriend(const QString& name);

    QLineEdit* UserNameEdit() const { return m_pUserName; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QPushButton* LoginButton() const { return m_pLogin; }
    QPushButton* LogoutButton() const { return m_pLogout; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    QTreeWidget* FriendList() const { return m_pFriends; }
    QLineEdit* AddNameEdit() const { return m_pAddName; }
    QLineEdit* AddAddressEdit() const { return m_pAddAddress; }
    QLineEdit* AddPortEdit() const { return m_pAddPort; }
    QPushButton* AddButton() const { return m_pAdd; }
    QLineEdit* MessageEdit() const { return m_pMessage; }
    QPushButton* SendButton() const { return m_pSend; }
    QLabel* ServiceLabel() const { return m_pService; }
    QTimer& UpdateTimer() { return m_updateTimer; }
    QStringList Notes() const;

public slots:
    // Escape and closing the window both log out and end the window.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void StartServer();
    void SetUpPresence();
    void UpdateFriends(bool quiet);
    void LogoutQuietly();
    void RefreshFriendList();
    void RefreshButtons();
    void ShowConversation();
    void AddNote(const QString& text);
    void AddLine(const QString& friendName, const QString& line);
    void OnMessageReceived(const QString& name, const QString& text);
    const CPresenceUser* FindContact(const QString& name) const;
    CChatLink* LinkTo(const CPresenceUser& contact);
    QString OwnName() const;

    CChatServer& m_server;
    qv2::IHttpGet& m_http;
    std::unique_ptr<CPresenceClient> m_pPresence;
    QString m_strServiceBase;
    QString m_strSessionId;
    std::string m_strLoggedInName;
    std::string m_strPassword;
    std::vector<CPresenceUser> m_manualFriends;
    std::map<QString, QStringList> m_conversations;
    std::map<QString, QPointer<CChatLink>> m_links;
    QTimer m_updateTimer;

    QLabel* m_pService = nullptr;
    QLabel* m_pServerState = nullptr;
    QLineEdit* m_pUserName = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QPushButton* m_pLogin = nullptr;
    QPushButton* m_pLogout = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QTreeWidget* m_pFriends = nullptr;
    QLineEdit* m_pAddName = nullptr;
    QLineEdit* m_pAddAddress = nullptr;
    QLineEdit* m_pAddPort = nullptr;
    QPushButton* m_pAdd = nullptr;
    QLabel* m_pConversationTitle = nullptr;
    QPlainTextEdit* m_pConversation = nullptr;
    QLineEdit* m_pMessage = nullptr;
    QPushButton* m_pSend = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
};
