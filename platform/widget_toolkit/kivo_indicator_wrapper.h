// Short text notices shown over a widget (a "HUD"): a label centred on the
// target, moved by an offset, that goes away by itself. Main thread only.
#pragma once

#include <functional>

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
    };
    // Called with the index of the pressed button; the dialog closes after.
    using ButtonFunc = std::function<void(int index)>;

    // A dialog over `parent` with `text` (plain text) and one button per
    // entry of `buttons`; deletes itself when closed. Null without a parent.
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
    // deleted after the duration. `modal` is kept for callers and changes
    // nothing here.
    static QLabel* showTextHUD(QWidget* target, const QString& text, QPoint offset, bool modal);
    // Tests: how long notices stay.
    static void setTextHUDDuration(int milliseconds);

    // A busy notice ("progress_hud", a child of `target`) that stays until
    // hideHUD; a second call replaces the texts. Null without a target
    // (kivo_indicator_progress_hud.cpp).
    static QLabel* showProgressHUD(QWidget* target, const QString& text, const QString& detail);
    static void hideHUD(QWidget* target);
};
