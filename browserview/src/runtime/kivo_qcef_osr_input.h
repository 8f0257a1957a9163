// Turns the host's input calls on an off-screen browser into the Qt events
// the page's hidden input widget takes. Mouse and wheel events inside the
// popup's rectangle go to the popup's widget; keys and the input method to
// the page's. A raw key-down is held until its character arrives, so the
// pair becomes one key press with that text; without one it is sent bare
// when the next call comes or the event loop turns. Qt counts clicks itself,
// so a press of any click count is one press. Main thread.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_client.h"
#include "runtime/kivo_qcef_render_types.h"

class KIVO_QCEF_API KivoQCefOsrInput : public QObject {
    Q_OBJECT
  public:
    explicit KivoQCefOsrInput(QObject* parent = nullptr);

    // `view` places screen positions; `input` takes the events.
    void setTargets(QWidget* view, QWidget* input);
    // The popup's widget and its rectangle in view coordinates; null clears.
    void setPopup(QWidget* popup, const QRect& rectInView);

    void mouseClick(const KivoQCefMouseEvent& event,
                    KivoQCefMouseButtonType type,
                    bool mouseUp,
                    int clickCount);
    void mouseMove(const KivoQCefMouseEvent& event, bool mouseLeave);
    void mouseWheel(const KivoQCefMouseEvent& event, int deltaX, int deltaY);
    void key(const KivoQCefKeyEvent& event);
    // The focus asked for the page; the page's widget gets it now or, when it
    // has none yet, once it exists. Sent only when it changes.
    void focus(bool focused);
    // Whether the page's widget holds the focus we gave it.
    bool focused() const { return delivered_; }
    // True while a focus event of ours is being delivered.
    bool sendingFocus() const { return sendingFocus_; }
    void imeCommit(const QString& text);
    void imeComposition(const QString& text,
                        const std::vector<KivoQCefCompositionUnderline>& underlines,
                        const KivoQCefRange& selection);

    // Sends a held raw key-down.
    void flushPendingKey();

    // The wheel angle Qt reports for the runtime's delta (120 a notch of
    // `lines` lines of 20 pixels).
    static int wheelAngle(int delta, int lines);

  private:
    struct Target {
        QWidget* widget;
        QPoint local;
    };
    Target mouseTarget(const KivoQCefMouseEvent& event) const;
    void sendMouse(QEvent::Type type, const KivoQCefMouseEvent& event, Qt::MouseButton button);
    void sendKey(QEvent::Type type, const KivoQCefKeyEvent& event, const QString& text);
    void deliverFocus();

    QPointer<QWidget> view_;
    QPointer<QWidget> input_;
    QPointer<QWidget> popup_;
    QRect popupRect_;
    Qt::MouseButtons pressed_;
    bool focused_ = false;    // asked for
    bool delivered_ = false;  // given to input_
    bool sendingFocus_ = false;
    bool keyPending_ = false;
    KivoQCefKeyEvent pendingKey_;
};
