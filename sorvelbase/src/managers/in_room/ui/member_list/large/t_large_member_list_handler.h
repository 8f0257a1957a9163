// TLargeMemberListHandler: keeps the large class's member-list model in step
// with the large member-list service. Every change is one model reset with
// at most 100 ordinary rows; the local user, hosts and members on stage never
// take one of those places, and a cut list ends with the model's tip row.
// While a search is shown, count and list changes of the service are held
// off (a reconnect's fresh load still refreshes). It also carries out the
// hover bar's share-permission and microphone buttons for the member the
// list manager reports under the bar. The model lives as long as the
// handler. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScopedPointer>

class KivoLargeMemberListModel;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeMemberListHandlerPrivate;

class TLargeMemberListHandler : public QObject {
    Q_OBJECT

  public:
    static constexpr int kOrdinaryRowLimit = 100;

    explicit TLargeMemberListHandler(QObject* parent = nullptr);
    ~TLargeMemberListHandler() override;

    // Fills the model once and follows the services from then on.
    void init();
    void uninit() {}
    // True resumes the list's sorting (held-back re-sorts apply), false
    // suspends it.
    void enableListSort(bool enable);
    // Empty: back to the full list. Otherwise a server search whose answer
    // replaces the rows and is announced by searchFinished.
    void searchMember(const QString& keyword);
    bool isSearching() const;

    QPointer<KivoLargeMemberListModel> model() const;

  public slots:
    // The checked state is not read: the member's current state decides.
    void onPermissionTrigger(bool checked);
    void onMicrophoneTrigger(bool checked);

  signals:
    // After every list handed to the model (also when it is gone).
    void dataChanged();
    // A search answered; true when it named at least one listed member.
    void searchFinished(bool hasResult);

  private:
    friend class TLargeMemberListHandlerPrivate;
    QScopedPointer<TLargeMemberListHandlerPrivate> d_ptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
