// What the demo remembers between runs: the service environment and the
// access environment (Qt's native settings, organisation "Kivo", application
// "HallaDemo"). One object, created on first use, never deleted. Main thread.
#pragma once

#include <QSettings>

class KivoSettings : public QSettings {
    Q_OBJECT

  public:
    enum EnvType { kEnvTest = 0, kEnvAlpha = 1, kEnvFinal = 2 };
    // Domestic and overseas do not interconnect.
    enum LinkEnvType { kLinkDomestic = 0, kLinkOverseas = 1 };

    static KivoSettings* instance();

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
