// What the demo remembers between runs: the service environment, the
// access environment and what the join window held, and whether the user was
// signed in, when a restart for a new language ended the program (Qt's native settings, organisation "Kivo",
// application "HallaDemo"). One object, created on first use, never deleted.
// Main thread.
#pragma once

#include <QSettings>

class KivoSettings : public QSettings {
    Q_OBJECT

  public:
    enum EnvType { kEnvTest = 0, kEnvAlpha = 1, kEnvFinal = 2 };
    // Domestic and overseas do not interconnect.
    enum LinkEnvType { kLinkDomestic = 0, kLinkOverseas = 1 };

    // The join window's fields; a row of its class type list and the role
    // its role list picks (0: none kept).
    struct JoinDraft {
        QString roomId;
        QString userName;
        int roomTypeRow = 0;
        int role = 0;
    };

    static KivoSettings* instance();

    // Written to disk at once: the program is about to end.
    void keepJoinDraft(const JoinDraft& draft);
    // The draft kept by the last run, forgotten as it is taken, so that only
    // the start right after it opens with it; empty when none was kept.
    JoinDraft takeJoinDraft();
    // The same, once, for a user signed in at the end; only the fact is kept,
    // never a token: the next start signs in afresh.
    void keepSignedIn();
    bool takeSignedIn();

    EnvType envType() const;
    void setEnvType(EnvType type);
    LinkEnvType linkEnvType() const;
    // A change is stored, then announced; the stored value changes nothing.
    void setLinkEnvType(LinkEnvType type);

  signals:
    void envTypeChagned(LinkEnvType envType);

  private:
    KivoSettings();
};
