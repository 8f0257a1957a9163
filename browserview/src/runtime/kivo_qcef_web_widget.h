// The widget of a browser: a web view that asks its browser's client before
// showing a context menu and before it handles a key.
#pragma once

#include <QPointer>
#include <QWebEngineView>

class KivoQCefBrowser;

class KivoQCefWebWidget : public QWebEngineView {
    Q_OBJECT
  public:
    explicit KivoQCefWebWidget(KivoQCefBrowser* browser);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<KivoQCefBrowser> browser_;
};
