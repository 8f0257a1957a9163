// A recording stand-in for the room controller of the list of open shares,
// and entry neighbours that find or make it. The controller's list view is a
// plain table over a standard model whose row count is the number of open
// shares; every refreshRequest() of the model is counted.
// SharingListNeighbours installs itself as the entry's neighbours while it
// lives. Main thread.
#pragma once

#include <memory>

#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>

#include "entry/entry_neighbours.h"
#include "entry/installed_neighbours.h"
#include "interfaces/widgets/ikivo_current_sharing_module_controller.h"

namespace sorvel_test {

class RecordingSharesModel : public QStandardItemModel {
    Q_OBJECT

  public:
    RecordingSharesModel() {
        connect(this, &RecordingSharesModel::refreshRequest, this, [this] { ++refreshes; });
    }
    int refreshes = 0;

  signals:
    void refreshRequest();
};

class RecordingSharingController : public QObject, public IKivoCurrentSharingModuleController {
    Q_OBJECT
    Q_INTERFACES(IKivoCurrentSharingModuleController)

  public:
    ~RecordingSharingController() override { delete view.data(); }

    QObject* asObject() override { return this; }
    QWidget* mainView(bool create) override {
        if (!view && create) {
            view = new QTableView;
            view->setObjectName(QStringLiteral("current_sharing_list"));
            view->setModel(&shares);
        }
        return view;
    }
    QAbstractItemModel* currentSharingListModel() override { return withModel ? &shares : nullptr; }
    int sizeListeners() const { return receivers(SIGNAL(customSizeChanged(bool, int))); }

    RecordingSharesModel shares;
    bool withModel = true;
    QPointer<QTableView> view;

  signals:
    void customSizeChanged(bool isMedia, int width);
};

class SharingListNeighbours : public KivoEntryNeighbours {
  public:
    SharingListNeighbours() { installed_neighbours::install(this); }
    ~SharingListNeighbours() override { installed_neighbours::uninstall(this); }

    IKivoCurrentSharingModuleController* currentSharingModuleController(bool create) override {
        lookups << (create ? QStringLiteral("create") : QStringLiteral("find"));
        if (!controller && create)
            controller = std::make_unique<RecordingSharingController>();
        return controller.get();
    }

    std::unique_ptr<RecordingSharingController> controller;
    QStringList lookups;
};

}  // namespace sorvel_test
