// The export layer's customised-UI controllers, looked up afresh on every
// call; each null while the library (or that controller) is absent.
#pragma once

#include <QObject>
#include <QPointer>

class ITExportCustomizedBottomToolbarController;
class ITExportCustomizedDiskController;
class ITExportCustomizedLayoutController;
class ITExportCustomizedRecordingController;
class ITExportCustomizedTopToolbarController;
class ITExportCustomizedWatermarkController;

namespace kivo_halla {

ITExportCustomizedLayoutController* exportLayoutController();
ITExportCustomizedBottomToolbarController* exportBottomToolbarController();
ITExportCustomizedTopToolbarController* exportTopToolbarController();
ITExportCustomizedRecordingController* exportRecordingController();
ITExportCustomizedDiskController* exportDiskController();
ITExportCustomizedWatermarkController* exportWatermarkController();

// Connects `receiver` to signals of the export object registered under an
// interface ID once per export object: a later object (a new library
// entry) is joined again, the same one is not asked twice.
class ExportSignalLink {
  public:
    // `connectAll` makes the connections; called when `current` differs from
    // the object last joined.
    template <typename Connect>
    void ensure(QObject* current, Connect connectAll) {
        if (current == nullptr || current == m_joined.data())
            return;
        m_joined = current;
        connectAll();
    }

  private:
    QPointer<QObject> m_joined;
};

}  // namespace kivo_halla
