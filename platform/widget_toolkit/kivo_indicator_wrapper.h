// Short text notices shown over a widget (a "HUD"): a label centred on the
// target, moved by an offset, that goes away by itself. Main thread only.
#pragma once

#include <functional>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QMessageBox;
class QWidget;

class KivoIndicatorWrapper {
  public:
    // Look of a dialog; the defaults give a modal-less dialog centred on its parent.
    struct DialogParam {
        QString title;
        bool modal = false;
        // The style sheet's hook (the dialog's "dialog_style" property).
        QString style = QStringLiteral("dialog_room");
        // Names the dialog for hasDialog and hideDialog; empty: none.
        QString identifier;
        // Off: the dialog is made hidden and the caller places and shows it.
        bool showImmediately = true;
        // Called with the dialog before it is shown (or returned).
        std::function<void(QDialog*)> prepare;
    };
    // Called with the index of the pressed button; the dialog closes after.
    using ButtonFunc = std::function<void(int index)>;

    // A frameless dialog over `parent` with `text` (plain text) and one
    // button per entry of `buttons`, the answer it asks for last: Return
    // presses the last button; of several, the first is the cancel, as which
    // Escape answers. Deletes itself when closed. Null without a parent.
    static QDialog* showDialog(QWidget* parent,
                               const QString& text,
                               const QStringList& buttons,
                               ButtonFunc buttonFunc,
                               const DialogParam& param);
    static QDialog* showDialog(QWidget* parent,
                               const QString& text,
                               const QStringList& buttons,
                               ButtonFunc buttonFunc) {
        return showDialog(parent, text, buttons, std::move(buttonFunc), DialogParam{});
    }
    // A message box with `text` (plain text) over `parent`; `title` and
    // `detail` may be empty. Deletes itself when closed; modal only on request.
    static QMessageBox* showMessageBox(QWidget* parent,
                                       const QString& text,
                                       const QString& title,
                                       const QString& detail,
                                       bool modal);

    static constexpr int kDefaultDurationMs = 2000;

    // The label shown (a child of `target`), or null without a target; it is
    // deleted after `durationMs` (negative: the duration set for all).
    // `modal` is kept for callers and changes nothing here.
    static QLabel* showTextHUD(QWidget* target, const QString& text, QPoint offset, bool modal,
                               int durationMs = -1);
    // How long a notice of `text` takes to read: the usual 2 s and 50 ms a
    // character on top, at most 15 s.
    static int readingTimeMs(const QString& text);
    // Tests: how long notices stay.
    static void setTextHUDDuration(int milliseconds);

    // A busy notice ("progress_hud", a child of `target`) that stays until
    // hideHUD; a second call replaces the texts. Null without a target
    // (kivo_indicator_progress_hud.cpp).
    static QLabel* showProgressHUD(QWidget* target, const QString& text, const QString& detail);
    static void hideHUD(QWidget* target);

    // Kinds of top tips: they differ in colour only.
    enum MessageTipType : int {
        kTipNormal = 0,
        kTipWarning = 1,
        kTipSuccess = 2,
        kTipError = 3,
    };
    // A short notice ("top_tip", a child of `window`) centred horizontally,
    // `offset` pixels below the window's top, deleted after `durationMs`.
    // A new tip replaces the one shown. Null without a window
    // (kivo_indicator_top_tip.cpp).
    static QLabel* showTopTip(QWidget* window,
                              int kind,
                              const QString& text,
                              int durationMs,
                              int offset);
    // A text notice near the top of `target` (below its top by 40 pixels
    // plus the offset's y), gone after the notice duration.
    static QLabel* showTopTextHUD(QWidget* target, const QString& text, bool modal, QPoint offset);

    // Whether a dialog named `identifier` is open over `parent`.
    static bool hasDialog(QWidget* parent, const QString& identifier);
    // Closes the dialogs named `identifier` over `parent` without a button.
    static void hideDialog(QWidget* parent, const QString& identifier);

    // What was asked of the notices, for the callers' tests: every top tip,
    // top text notice and dialog since the last clearRecorded.
    struct RecordedCall {
        QString what;  // "top_tip", "top_text_hud" or "dialog"
        QWidget* target = nullptr;
        int kind = 0;  // top tips
        QString text;
        int durationMs = 0;
        int offset = 0;
        DialogParam param;  // dialogs
        QStringList buttons;
    };
    static QList<RecordedCall> recordedCalls();
    static void clearRecorded();
    static void record(const RecordedCall& call);
};
