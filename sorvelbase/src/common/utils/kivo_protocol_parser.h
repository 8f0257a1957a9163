// Reads launch URLs of the program's own scheme: a login (a token with
// options) or a quick join (a room number), and keeps what the last
// successful parse carried. A refused URL changes nothing.
//
// Owned by the application service (its Qt parent). Main thread.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QUrl>

class KivoProtocolParserPrivate;

class KivoProtocolParser : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoProtocolParser)

  public:
    enum ErrorCode : int {
        kParsed = 0,
        kInvalidUrl = 1,  // not valid, or neither host "login" nor "quickjoin"
        kTokenMissing = 2,
        kTokenEmpty = 3,
        kRoomNumberMissing = 4,
        kRoomNumberInvalid = 5,  // not 1 to 20 ASCII digits
    };
    enum EnterAction : int {
        kEnterActionDefault = 1,
        kEnterActionAlternative = 2,
        kEnterActionPending = 4,  // also the value before any login
    };

    explicit KivoProtocolParser(QObject* parent);
    ~KivoProtocolParser() override;

    ErrorCode parse(const QUrl& url);

    // -1 none, 0 login, 1 quick join.
    int type() const;
    bool hasResult() const;
    QString tokenString() const;
    QString perferedLang() const;
    QString conferenceID() const;
    unsigned int appId() const;
    int businessType() const;  // 0, 2, or -1
    EnterAction enterAction() const;

    void setToken(const QString& token);
    void setEnterAction(EnterAction action);

  private:
    QScopedPointer<KivoProtocolParserPrivate> d_ptr;
};
