// The join mask: a translucent cover over the room window while the user
// joins, with a blank, a loading and a failure page. A "retry" link asks the
// host to retry; a web link opens in the browser. On success the mask fades
// out over 500 ms. It decides nothing about the room. Siblings kept clear
// of it (the window's leave) take the presses where they show. Main thread
// only; a child of the room window.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "platform/widget_toolkit/kivo_widget.h"

class QFrame;
class QPropertyAnimation;
class QStackedLayout;
class KivoLoginMaskPage;

class KivoLoginMaskView : public KivoWidget {
    Q_OBJECT
  public:
    static constexpr int kFadeOutMs = 500;

    explicit KivoLoginMaskView(QWidget* parent = nullptr);
    ~KivoLoginMaskView() override;

    void startLoading(const QString& tip);
    void cancelFadeOut();
    // A sibling the mask never covers.
    void keepClear(QWidget* sibling);

    QStackedLayout* stack() const { return m_stack; }
    QWidget* blankPage() const { return m_blankPage; }
    KivoLoginMaskPage* loadingPage() const { return m_loadingPage; }
    KivoLoginMaskPage* failurePage() const { return m_failurePage; }
    QFrame* container() const { return m_container; }
    bool isFading() const;

  signals:
    void loadingStarted();
    void loadingFinished();
    void retryRequested();
    void roomWindowCloseRequest();

  public slots:
    void onLoginSucceed();
    void onLoginFailed(int errorCode);
    void onDisconnect(int errorCode);
    void onKickOut(int errorCode, QString message);
    void onLinkClicked(const QString& link);
    void fadeOut();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // Steps shared by the failure requests; false when the failure page
    // already shows (its first text stays).
    bool enterFailurePage();
    void updateHoles();

    QFrame* m_container = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_blankPage = nullptr;
    KivoLoginMaskPage* m_loadingPage = nullptr;
    KivoLoginMaskPage* m_failurePage = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QList<QPointer<QWidget>> m_keptClear;
};
