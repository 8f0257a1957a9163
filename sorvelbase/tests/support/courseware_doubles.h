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

class FakeShareCoursewareMgr : public QObject, public ITShareCoursewareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareMgr)

  public:
    int getCurrentPage() const override { return page; }
    int getPageCount() const override { return pageCount; }
    int getWhiteboardFileType() const override { return fileType; }
    bool flipPage(unsigned target) override {
        calls << QStringLiteral("flipPage %1").arg(target);
        return acceptFlip;
    }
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
        calls << QStringLiteral("scale %1").arg(factor);
        if (factor < 1 || factor > 3)
            return;
        scale = factor;
        emit scaleChanged(factor);
    }
    void setScaleXOffset(double offset) override { calls << QStringLiteral("x %1").arg(offset); }
    void setScaleYOffset(double offset) override { calls << QStringLiteral("y %1").arg(offset); }
    void shareWhiteboard() override { calls << QStringLiteral("shareWhiteboard"); }

    // Stores the share's page state and announces it.
    void show(const TShareModelSharedPointer& share, int currentPage, int count) {
        page = currentPage;
        pageCount = count;
        emit currentShareModelChanged(share, currentPage, count);
    }
    void reportPage(int currentPage) {
        page = currentPage;
        emit currentPageChanged(currentPage);
    }

    int page = 0;
    int pageCount = 0;
    int fileType = 0;
    double scale = 1;
    bool acceptFlip = true;
    QStringList calls;

  signals:
    void currentShareModelChanged(TShareModelSharedPointer shareModel,
                                  int currentPage,
                                  int pageCount);
    void currentPageChanged(int currentPage);
    void scaleChanged(double factor);

  private:
    bool record(const QString& call) {
        calls << call;
        return true;
    }
};

class FakeShareMgr : public QObject, public ITShareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMgr)

  public:
    QSharedPointer<TShareModel> currentShareModel() const override { return current; }
    void switchToVideoMode() override { calls << QStringLiteral("video"); }
    void switchToShareMode() override { calls << QStringLiteral("share"); }
    void closeSharingModel() override { calls << QStringLiteral("close"); }
    QVector<QSharedPointer<TShareModel>> shareModelList() const override { return {}; }
    QSharedPointer<TShareModel> current;
    QStringList calls;
};

// A share of `kind`; `sheets` make a file share a spreadsheet.
inline TShareModelSharedPointer makeShare(ShareContentType kind,
                                          const QStringList& sheets = {},
                                          int sheetIndex = 0) {
    TShareModelSharedPointer share(new TShareModel);
    share->setID(QStringLiteral("share-1"));
    share->setTitle(QStringLiteral("Lesson"));
    share->setContentType(kind);
    TFileMetaData meta;
    meta.sheetNameList = sheets;
    share->setFileMetaData(meta);
    share->setSheetIndex(sheetIndex);
    return share;
}

}  // namespace sorvel_test
