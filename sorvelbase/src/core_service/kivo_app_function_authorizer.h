// Whether the application may offer a function: fixed switches. One
// instance per process, created once from any thread; the switches may be
// read from any thread.
#pragma once

#include <QObject>
#include <QScopedPointer>

class KivoAppFunctionAuthorizerPrivate;

class KivoAppFunctionAuthorizer : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoAppFunctionAuthorizer)

  public:
    enum Function : int {
        MultiScreen = 0,  // room windows on more than one screen
    };

    static KivoAppFunctionAuthorizer* instance();
    ~KivoAppFunctionAuthorizer() override;

    bool allowRecord() const { return true; }
    bool shouldOpenCamera() const { return true; }
    bool shouldOpenMicrophone() const { return true; }
    bool shouldOpenSpeaker() const { return true; }
    // An unknown function answers false with a warning.
    bool can(Function function) const;

  private:
    KivoAppFunctionAuthorizer();
    QScopedPointer<KivoAppFunctionAuthorizerPrivate> d_ptr;
};
