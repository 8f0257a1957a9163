// Member-list models: 10,000 members, four phases, each beside Qt's stock
// item classes doing the same job on the same members.
//
// Insert: every member taken into the service's sorted list and the meeting
// model, then every row's display text and row map read (what the views and
// painters ask for); against a QStandardItemModel of the same items (text,
// row map, member) sorted by a QSortFilterProxyModel with the service's
// order and read through it.
// Re-sort: 1,000 members change their microphone and are re-placed in one
// suspended pass, the model reset and its first screen (11 rows) read;
// against the same 1,000 changes written into the items and the proxy
// re-sorted.
// Filter: a search answer of 500 members shown in the large model, and the
// whole list cut to 100 with the tip row; against a filtering proxy that
// accepts the same 500, then the first 100 (each read whole).
// Paint: 11 rows of 380 x 40 into a QImage by the meeting row painter,
// against QStyledItemDelegate painting the same rows and the same three
// marks per row.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <random>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTranslator>

#include "common/log/log_channels.h"
#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "common/models/member_list_sorter.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_delegate.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace {

// The pairs run over one cached set of members, shared by pointer. On one side the project's own
// list, models and delegate do the work; on the other ReferenceList stores the prepared text, row
// map and member pointer in items, with proxies to order or filter them. In the insert, re-sort
// and filter pairs readRows() pulls the same two roles from either side, so values computed on
// request are charged as well as those stored ahead. enterRoom() comes first in a benchmark,
// because the texts and the room service are set up there.
constexpr int kMembers = 10000;
constexpr int kChanges = 1000;
constexpr int kAnswer = 500;
constexpr int kCut = 100;
constexpr int kScreenRows = 11;
constexpr int kRowWidth = 380;
constexpr int kRowHeight = 40;
// Item data role for the shared member pointer, which the proxies read to order and filter. It has
// to differ from kMemberRowMapRole, since fill() sets both on one item.
constexpr int kMemberRole = Qt::UserRole + 2;

using Members = QVector<TMemberModelSharedPointer>;

// The room as the models need it: English texts, the room service, no logs.
void enterRoom() {
    // The static initialiser runs the lambda on the first call, and later calls do nothing. That
    // first call has to come after the application object exists, as installTranslator() needs
    // one.
    static bool entered = [] {
        Log::setChannels(Log::Channels());
        // installTranslator() does not take ownership, so the translator is static and stays alive
        // for the benchmarks that follow.
        static QTranslator english;
        if (english.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_en")))
            QCoreApplication::installTranslator(&english);
        // Runs after the translator is installed, so that the wordings are translated with it in
        // place. If the load fails, no translator is added here.
        KivoWordings::translate();
        KivoCoreService::instance()->initRoomService();
        return true;
    }();
    (void)entered;
}

Members makeMembers() {
    std::mt19937 random(42);
    const TMemberRole roles[] = {kMemberRoleAttendee, kMemberRoleAttendee, kMemberRoleAttendee,
                                 kMemberRoleAssistantHost, kMemberRoleAdmin};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000);
    Members members;
    for (int i = 0; i < kMembers; ++i) {
        auto member = TMemberModelSharedPointer::create();
        member->setId(QString::number(100000 + i));
        member->setName(QStringLiteral("Member with a longer name %1").arg(i));
        // Three of the five slots are attendee, so about 60 percent of the members get that role;
        // member 0 becomes host without a draw.
        member->setRole(i == 0 ? kMemberRoleHost : roles[random() % 5]);
        member->setIsCurrentMember(i == 1);
        member->setShareEnabled(random() % 3 == 0);
        member->setCameraEnabled(random() % 4 == 0);
        member->meetingAttributesForWrite().setJoinRoomTime(start.addSecs(static_cast<int>(random() % 3600)));
        member->meetingAttributesForWrite().setIsWait(random() % 20 == 0);
        members.push_back(member);
    }
    return members;
}

const Members& members() {
    // Built on first use and then kept, so a change made through these pointers stays visible to
    // the benchmarks that run later.
    static const Members all = makeMembers();
    return all;
}

// The members that change, spread over the list.
Members changed() {
    Members picked;
    // 7919 shares no factor with 10000, so the 1000 picks are all different: i = 0, 1, 2 gives 0,
    // 7919 and 5838.
    for (int i = 0; i < kChanges; ++i)
        picked.push_back(members()[(i * 7919) % kMembers]);
    return picked;
}

void readRows(const QAbstractItemModel& model, int rows) {
    // The caller keeps rows within the model's row count. Both values go through DoNotOptimize,
    // because the compiler could otherwise drop work whose result is unused.
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0);
        benchmark::DoNotOptimize(index.data(Qt::DisplayRole));
        benchmark::DoNotOptimize(index.data(member_row::kMemberRowMapRole));
    }
}

// The reference: items holding what the model computes on request.
class ReferenceList {
  public:
    ReferenceList() : m_sorter(TMemberListSorter::kListTypeMeeting, true) {
        m_proxy.setSourceModel(&m_items);
        // With dynamic sorting off, the edits made by refresh() leave the order alone until
        // resort(), so 1000 changes cost one sort instead of a re-placement for each edit.
        m_proxy.setDynamicSortFilter(false);
        m_proxy.setSortRole(kMemberRole);
    }

    void fill(const Members& all) {
        m_items.clear();
        m_items.setColumnCount(1);
        for (const TMemberModelSharedPointer& member : all) {
            auto* item = new QStandardItem(member_row::displayText(*member));
            item->setData(member_row::meetingRowMap(*member), member_row::kMemberRowMapRole);
            item->setData(QVariant::fromValue(member), kMemberRole);
            // The map borrows the pointer; appendRow() below hands the item to m_items, which
            // deletes it when cleared or destroyed.
            m_byId.insert(member->id(), item);
            m_items.appendRow(item);
        }
        m_proxy.sort(0);
    }
    void refresh(const TMemberModelSharedPointer& member) {
        // Expects a member that fill() has filed, since value() yields null for an unknown id.
        QStandardItem* item = m_byId.value(member->id());
        item->setData(member_row::meetingRowMap(*member), member_row::kMemberRowMapRole);
        item->setText(member_row::displayText(*member));
    }
    // invalidate() makes the proxy sort anew by the column that fill() chose.
    void resort() { m_proxy.invalidate(); }

    QStandardItemModel& items() { return m_items; }
    QSortFilterProxyModel& proxy() { return m_proxy; }
    const TMemberListSorter& sorter() const { return m_sorter; }

  private:
    class SortingProxy : public QSortFilterProxyModel {
      public:
        explicit SortingProxy(const ReferenceList* owner) : m_owner(owner) {}

      protected:
        bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
            // Both sides are read back as shared members and compared by the sorter, so current
            // member state decides the order, not the stored text or row map.
            return m_owner->sorter()(left.data(kMemberRole).value<TMemberModelSharedPointer>(),
                                     right.data(kMemberRole).value<TMemberModelSharedPointer>());
        }

      private:
        const ReferenceList* m_owner;
    };

    TMemberListSorter m_sorter;
    QStandardItemModel m_items;
    // The constructor just stores the owner's address, which is used once sorting starts, after
    // construction is complete. Being declared after m_sorter and m_items, the proxy is destroyed
    // before them.
    SortingProxy m_proxy{this};
    QHash<QString, QStandardItem*> m_byId;
};

// Accepts the source rows whose member is in a set, or the first N rows.
class FilterProxy : public QSortFilterProxyModel {
  public:
    void acceptIds(const QSet<QString>& ids) {
        m_ids = ids;
        // A negative m_first selects the id test; without this reset an earlier acceptFirst()
        // would keep winning. invalidateFilter() must follow, as the proxy remembers which rows it
        // accepted.
        m_first = -1;
        invalidateFilter();
    }
    void acceptFirst(int rows) {
        m_first = rows;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        // With m_first = 100, rows 0 to 99 pass and no member is looked up; with -1 the id of the
        // row's member decides. Before either setter is called the set is empty, so no row passes.
        if (m_first >= 0)
            return row < m_first;
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return m_ids.contains(index.data(kMemberRole).value<TMemberModelSharedPointer>()->id());
    }

  private:
    QSet<QString> m_ids;
    int m_first = -1;
};

void BM_MemberModelsInsert_Kivo(benchmark::State& state) {
    enterRoom();
    for (auto _ : state) {
        // The list and the model are local to the pass, so their construction and teardown are
        // timed too; the members themselves are not rebuilt.
        TMemberList list;
        list.d_func()->addMembers(members());
        KivoMemberListModel model;
        model.updateMemberList(list.members());
        readRows(model, model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_MemberModelsInsert_Kivo)->Unit(benchmark::kMillisecond);

void BM_MemberModelsInsert_Ref(benchmark::State& state) {
    enterRoom();
    for (auto _ : state) {
        ReferenceList reference;
        // Text and row map are computed here for all members, so the reads that follow fetch
        // stored values through the proxy.
        reference.fill(members());
        readRows(reference.proxy(), reference.proxy().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_MemberModelsInsert_Ref)->Unit(benchmark::kMillisecond);

void BM_MemberModelsResort_Kivo(benchmark::State& state) {
    enterRoom();
    TMemberList list;
    list.d_func()->addMembers(members());
    KivoMemberListModel model;
    // These are the same objects the list holds, so toggling one changes the list's record
    // directly. The toggles outlast the benchmark: after an odd number of passes the picked
    // members are left inverted.
    const Members moving = changed();
    for (auto _ : state) {
        list.suspendSort();
        for (const TMemberModelSharedPointer& member : moving) {
            // Toggling instead of setting a fixed value makes the change real in every pass. It
            // has to come before sortByStateChanged(), which places the member by its new state.
            member->setMicrophoneEnabled(!member->microphoneEnabled());
            list.sortByStateChanged(member->id(), false);
        }
        list.resumeSort();
        // The model starts empty: the first pass fills it, and later passes replace its rows with
        // the newly sorted list.
        model.updateMemberList(list.members());
        readRows(model, kScreenRows);
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(BM_MemberModelsResort_Kivo)->Unit(benchmark::kMillisecond);

void BM_MemberModelsResort_Ref(benchmark::State& state) {
    enterRoom();
    ReferenceList reference;
    reference.fill(members());
    // Picks the same members as the other re-sort benchmark, so both sides move the same records.
    const Members moving = changed();
    for (auto _ : state) {
        for (const TMemberModelSharedPointer& member : moving) {
            member->setMicrophoneEnabled(!member->microphoneEnabled());
            reference.refresh(member);
        }
        reference.resort();
        readRows(reference.proxy(), kScreenRows);
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(BM_MemberModelsResort_Ref)->Unit(benchmark::kMillisecond);

Members searchAnswer() {
    Members answer;
    // Picks 3, 23, 43 and so on up to 9983: 500 different members, without wrapping round.
    for (int i = 0; i < kAnswer; ++i)
        answer.push_back(members()[(i * 20 + 3) % kMembers]);
    return answer;
}

void BM_MemberModelsFilter_Kivo(benchmark::State& state) {
    enterRoom();
    const Members answer = searchAnswer();
    const Members first(members().begin(), members().begin() + kCut);
    KivoLargeMemberListModel model;
    for (auto _ : state) {
        model.updateMemberList(answer, false);
        readRows(model, model.rowCount());
        model.updateMemberList(first, true);
        readRows(model, model.rowCount());
    }
    // Counts the 500 and 100 members handed over, 600 a pass, whatever rowCount() reports.
    state.SetItemsProcessed(state.iterations() * (kAnswer + kCut));
}
BENCHMARK(BM_MemberModelsFilter_Kivo)->Unit(benchmark::kMillisecond);

void BM_MemberModelsFilter_Ref(benchmark::State& state) {
    enterRoom();
    ReferenceList reference;
    reference.fill(members());
    QSet<QString> ids;
    for (const TMemberModelSharedPointer& member : searchAnswer())
        ids.insert(member->id());
    FilterProxy filter;
    // Filters the items directly and not the sorting proxy, so rows stay in creation order and
    // acceptFirst(100) lets through members 0 to 99.
    filter.setSourceModel(&reference.items());
    for (auto _ : state) {
        filter.acceptIds(ids);
        readRows(filter, filter.rowCount());
        filter.acceptFirst(kCut);
        readRows(filter, filter.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * (kAnswer + kCut));
}
BENCHMARK(BM_MemberModelsFilter_Ref)->Unit(benchmark::kMillisecond);

QStyleOptionViewItem rowOption(int row) {
    QStyleOptionViewItem option;
    // Rows are stacked without gaps: row 10 covers y 400 to 439, the bottom of the 440-pixel
    // image.
    option.rect = QRect(0, row * kRowHeight, kRowWidth, kRowHeight);
    option.state = QStyle::State_Enabled;
    return option;
}

void BM_MemberRowsPaint_Kivo(benchmark::State& state) {
    enterRoom();
    KivoMemberListModel model;
    model.updateMemberList(Members(members().begin(), members().begin() + kScreenRows));
    KivoMemberListDelegate delegate;
    QImage image(kRowWidth, kRowHeight * kScreenRows, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        // The painter ends with the pass, so it has let go of the image before the next fill.
        QPainter painter(&image);
        for (int row = 0; row < kScreenRows; ++row)
            delegate.paint(&painter, rowOption(row), model.index(row, 0));
    }
    state.SetItemsProcessed(state.iterations() * kScreenRows);
}
BENCHMARK(BM_MemberRowsPaint_Kivo)->Unit(benchmark::kMicrosecond);

void BM_MemberRowsPaint_Ref(benchmark::State& state) {
    enterRoom();
    ReferenceList reference;
    reference.fill(Members(members().begin(), members().begin() + kScreenRows));
    QStyledItemDelegate delegate;
    QPixmap mark(16, 16);
    mark.fill(Qt::white);
    QImage image(kRowWidth, kRowHeight * kScreenRows, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        for (int row = 0; row < kScreenRows; ++row) {
            const QStyleOptionViewItem option = rowOption(row);
            // Takes the source items and not the proxy, so the rows are painted in creation order.
            delegate.paint(&painter, option, reference.items().index(row, 0));
            // right() is 379 for a 380-pixel row, so the marks start at x = 345, 321 and 297.
            // Twelve pixels above and below centre a 16-pixel mark in the 40-pixel row.
            for (int slot = 0; slot < 3; ++slot)
                painter.drawPixmap(QRect(option.rect.right() - 34 - 24 * slot, option.rect.top() + 12, 16, 16),
                                   mark);
        }
    }
    state.SetItemsProcessed(state.iterations() * kScreenRows);
}
BENCHMARK(BM_MemberRowsPaint_Ref)->Unit(benchmark::kMicrosecond);

}  // namespace

// Pixmaps and widget styles need an application object, hence this runner in place of
// BENCHMARK_MAIN.
int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
