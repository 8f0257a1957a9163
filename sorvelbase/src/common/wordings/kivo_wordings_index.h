// Lookup of the UI text table by key, for callers that name a text at run
// time (the entry's neighbours). Main thread, like the table.
#pragma once

#include <QString>

// The member that holds `key`'s text, or null for an unknown key.
__attribute__((visibility("hidden"))) QString* kivoWordingByKey(const QString& key);
__attribute__((visibility("hidden"))) int kivoWordingCount();
// The key at `index` of the table's order, or null outside it.
__attribute__((visibility("hidden"))) const char* kivoWordingKey(int index);
