// The sharing area's pages, an in-meeting manager.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

class ITNormalSharingUIMgr {
  public:
    virtual void setCustomWatermark(const QString& text) = 0;
    // The sharing area's page, new and without parent (the caller embeds
    // it); null when there is none.
    virtual QWidget* createView() = 0;
    // Two-screen mode on or off: the sharing area fits its video seats and
    // the current share's controls to it.
    virtual void setMultiScreenMode(bool multiScreen) = 0;
    // Makes `view` a child of the sharing page's plug-in layer unless it
    // already is one; nothing while the sharing page does not exist.
    virtual void addPluginView(QWidget* view) = 0;
    // The sharing area's view widget; null while there is none.
    virtual QWidget* getView() = 0;
    // The rectangle of the sharing area's content in that view; null when
    // there is none.
    virtual QRect getValidViewGeometry() = 0;

  protected:
    ~ITNormalSharingUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITNormalSharingUIMgr, "Sorvel.ITNormalSharingUIMgr")
