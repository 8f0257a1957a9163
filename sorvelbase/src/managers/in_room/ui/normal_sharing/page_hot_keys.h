// The keys that turn the pages of the document the sharing area shows, as
// the shortcut guide lists them: each key and the page it goes to. Page Up
// and Page Down are keys, not texts: their room texts ("PageUp") are no key
// sequence's. Main thread.
#pragma once

#include <QKeySequence>
#include <QVector>

class ITTopToolBarSharingUIMgr;

namespace page_hot_keys {

struct HotKey {
    QKeySequence key;
    void (ITTopToolBarSharingUIMgr::*flip)();
};

const QVector<HotKey>& all();

}  // namespace page_hot_keys
