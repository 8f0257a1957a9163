// CloudDiskPages: a folder's listing gathered page by page, so a folder of
// more than one page reaches the window whole.
//
// Pages 0, 1, 2, ... of kPageSize are asked for until a page holds fewer
// entries, brings no new file ID (a back-end that ignores paging repeats its
// one page), or kMaxPages were taken. Entries keep their order; a file ID
// seen before is dropped, and an entry that is not an object with a text
// "file_id" is dropped with a log line. Value type; main thread.
#pragma once

#include <QJsonArray>
#include <QSet>
#include <QString>

namespace sorvel {
namespace global {
namespace mgr {

class CloudDiskPages {
  public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxPages = 100;

    // The number of the page to ask for next.
    int nextPage() const { return m_pages; }
    // Takes the answer of nextPage(); true when another page is to be asked
    // for.
    bool add(const QJsonArray& page);
    const QJsonArray& entries() const { return m_entries; }

  private:
    int m_pages = 0;
    QSet<QString> m_seen;
    QJsonArray m_entries;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
