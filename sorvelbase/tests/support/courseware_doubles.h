// Test doubles of the sharing managers the courseware tools of the top
// toolbar talk to: the courseware-share manager (page, count, document type
// and zoom as set by the test; every flip, step, jump and sheet switch
// recorded), the share manager's current share and the local share and draw
// rights. Each emits the signals the components connect to by signature.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include "common/models/share_model.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "support/share_authority_double.h"

namespace sorvel_test {

// Notes incoming commands as short strings in calls, in arrival order, and answers queries from
// public fields that a test may set directly. Commands such as flipPage() and nextPage() leave
// page alone, so a component sees a new page only when the test reports one. Writing a field is
// silent; show(), reportPage() and an accepted setScaleFactor() are what emit signals.
// FakeShareMgr keeps a separate journal in the same style, and makeShare() builds a share that
// either double can hold as current.
class FakeShareCoursewareMgr : public QObject, public ITShareCoursewareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareMgr)

  public:
    int getCurrentPage() const override { return page; }
    int getPageCount() const override { return pageCount; }
    int getWhiteboardFileType() const override { return fileType; }
    // The call is noted even when acceptFlip is false, so a refused flip still shows up:
    // flipPage(3) adds "flipPage 3" and page keeps its value.
    bool flipPage(unsigned target) override {
        calls << QStringLiteral("flipPage %1").arg(target);
        return acceptFlip;
    }
    // This and the next three steps answer true through record() whatever the page is; acceptFlip
    // does not affect them and there is no stop at the first or last page.
    bool previousPage() override { return record(QStringLiteral("previousPage")); }
    bool nextPage() override { return record(QStringLiteral("nextPage")); }
    bool previousStep() override { return record(QStringLiteral("previousStep")); }
    bool nextStep() override { return record(QStringLiteral("nextStep")); }
    bool switchExcelSheet(const QString& sheet) override {
        return record(QStringLiteral("sheet ") + sheet);
    }
    double scaleFactor() const override { return scale; }
    // As the real one: outside 1..3 is refused.
    void setScaleFactor(double factor) override {
        // Noted before the range check, so a refused factor is still in the journal: 3.5 adds
        // "scale 3.5" but scale stays and no signal follows. Exactly 1 and exactly 3 are accepted.
        calls << QStringLiteral("scale %1").arg(factor);
        if (factor < 1 || factor > 3)
            return;
        scale = factor;
        // Sent after scale is stored, so a slot that reads scaleFactor() gets the new value. It is
        // also sent when the factor equals the old one.
        emit scaleChanged(factor);
    }
    void setScaleXOffset(double offset) override { calls << QStringLiteral("x %1").arg(offset); }
    void setScaleYOffset(double offset) override { calls << QStringLiteral("y %1").arg(offset); }
    bool shareWhiteboard() override { return record(QStringLiteral("shareWhiteboard")); }
    // The rest records itself too ("update <share ID>", "<null>" for none);
    // update() keeps the share as current.
    void updateScene(QGraphicsScene*) override { calls << QStringLiteral("updateScene"); }
    void updateViewGeometry(const QRectF&) override { calls << QStringLiteral("geometry"); }
    void hide() override { calls << QStringLiteral("hide"); }
    bool shareFile(const TFileInfo& info) override {
        return record(QStringLiteral("shareFile ") + info.docsFileId);
    }
    bool shareUniqueWhiteboard() override { return record(QStringLiteral("shareUniqueWhiteboard")); }
    // Only notes the request; current stays set, so isWhiteboardSharing() answers as before.
    bool closeSharingModel(TShareModelSharedPointer share) override {
        return record(QStringLiteral("close ") + idOf(share));
    }
    // Emits nothing. A null share is stored too and makes isWhiteboardSharing() false from then
    // on.
    bool update(TShareModelSharedPointer share) override {
        current = share;
        return record(QStringLiteral("update ") + idOf(share));
    }
    void setWatermark(const QString& text) override { calls << QStringLiteral("watermark ") + text; }
    void enableCanvas(bool enable) override {
        canvasEnabled = enable;
        calls << QStringLiteral("canvas %1").arg(enable);
    }
    bool isCanvasEnabled() const override { return canvasEnabled; }
    void undoCanvas() override { calls << QStringLiteral("undo"); }
    void redoCanvas() override { calls << QStringLiteral("redo"); }
    void clearCanvas() override { calls << QStringLiteral("clear"); }
    // The tool is journalled as its enum's number, so expected strings depend on the order of
    // ToolType's values.
    void setCanvasToolType(ToolType type) override {
        tool = type;
        calls << QStringLiteral("tool %1").arg(int(type));
    }
    ToolType canvasToolType() const override { return tool; }
    // The colour is written as "#rrggbb", which drops its alpha: opaque and half-transparent red
    // both end in "#ff0000".
    void setCanvasToolColor(ToolType type, const QColor& color) override {
        calls << QStringLiteral("color %1 %2").arg(int(type)).arg(color.name());
    }
    void setCanvasToolSize(ToolType type, unsigned size) override {
        calls << QStringLiteral("size %1 %2").arg(int(type)).arg(size);
    }
    unsigned canvasTextSize() const override { return 24; }
    void setCanVasTextBold(bool bold) override { calls << QStringLiteral("bold %1").arg(bold); }
    void setCanvasTextItalic(bool italic) override {
        calls << QStringLiteral("italic %1").arg(italic);
    }
    // Depends on current, which update() or the test sets; a share passed to show() does not count
    // here.
    bool isWhiteboardSharing() const override {
        return current && current->getContentType() == kShareContentWhiteboard;
    }

    // Stores the share's page state and announces it.
    void show(const TShareModelSharedPointer& share, int currentPage, int count) {
        // Both values are stored before the signal so that slots calling getCurrentPage() or
        // getPageCount() agree with its arguments. The share travels in the signal alone and does
        // not become current.
        page = currentPage;
        pageCount = count;
        emit currentShareModelChanged(share, currentPage, count);
    }
    // Leaves pageCount as it is and does not check the new page against it.
    void reportPage(int currentPage) {
        page = currentPage;
        emit currentPageChanged(currentPage);
    }

    int page = 0;
    int pageCount = 0;
    int fileType = 0;
    double scale = 1;
    bool acceptFlip = true;
    bool canvasEnabled = false;
    ToolType tool = KIVOWHITEBOARDVIEW::KivoWhiteboardSettings::kToolPen;
    TShareModelSharedPointer current;
    QStringList calls;

  signals:
    // Connections by signature are matched as text at run time, so a changed parameter type here
    // still compiles but the connection is not made.
    void currentShareModelChanged(TShareModelSharedPointer shareModel,
                                  int currentPage,
                                  int pageCount);
    void currentPageChanged(int currentPage);
    void scaleChanged(double factor);

  private:
    // The fixed true lets a command note itself and answer in one expression; a command that must
    // be able to refuse needs its own return value, as flipPage() has.
    bool record(const QString& call) {
        calls << call;
        return true;
    }
    static QString idOf(const TShareModelSharedPointer& share) {
        return share ? share->getID() : QStringLiteral("<null>");
    }
};

// Switching and closing are only noted, so current changes when the test assigns it and not
// otherwise.
class FakeShareMgr : public QObject, public ITShareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMgr)

  public:
    QSharedPointer<TShareModel> currentShareModel() const override { return current; }
    void switchToVideoMode() override { calls << QStringLiteral("video"); }
    void switchToShareMode() override { calls << QStringLiteral("share"); }
    void closeSharingModel() override { calls << QStringLiteral("close"); }
    // Empty even while current is set; the two are not linked.
    QVector<QSharedPointer<TShareModel>> shareModelList() const override { return {}; }
    QSharedPointer<TShareModel> current;
    QStringList calls;
};

// A share of `kind`; `sheets` make a file share a spreadsheet.
inline TShareModelSharedPointer makeShare(ShareContentType kind,
                                          const QStringList& sheets = {},
                                          int sheetIndex = 0) {
    // The ID is the same for each share made here, so journal entries such as "update share-1"
    // cannot tell two of them apart unless the test sets another ID.
    TShareModelSharedPointer share(new TShareModel);
    share->setID(QStringLiteral("share-1"));
    share->setTitle(QStringLiteral("Lesson"));
    share->setContentType(kind);
    TFileMetaData meta;
    meta.sheetNameList = sheets;
    share->setFileMetaData(meta);
    // The index is not checked against sheets; with two names, 0 and 1 are the ones that point at
    // a sheet.
    share->setSheetIndex(sheetIndex);
    return share;
}

}  // namespace sorvel_test
