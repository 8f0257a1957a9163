// Thread-specific slots: a process-wide sorted table maps each slot number to an
// index, and each thread keeps its values in an array of its own. The platform
// has too few keys (and shares them with every library) to spend one per slot.
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/thread/kivo_thread.h"

namespace {

struct SlotEntry {
    int slot;
    int index;
};

// Never torn down: threads still running at exit may read it.
class SlotTable {
  public:
    SlotTable() { pthread_key_create(&values_key_, &SlotTable::FreeValues); }

    // Index of a slot, or -1; with `create`, a missing slot is added (ENOMEM when full).
    int Find(int slot, bool create, int* error) {
        pthread_mutex_lock(&mutex_);
        SlotEntry* end = entries_ + count_;
        SlotEntry* it = std::lower_bound(entries_, end, slot,
                                         [](const SlotEntry& e, int s) { return e.slot < s; });
        int index = -1;
        if (it != end && it->slot == slot) {
            index = it->index;
        } else if (create && count_ >= kKivoSlotCapacity) {
            *error = ENOMEM;
        } else if (create) {
            std::move_backward(it, end, end + 1);
            it->slot = slot;
            it->index = count_;
            index = count_++;
        }
        pthread_mutex_unlock(&mutex_);
        return index;
    }

    void** Values(bool create) {
        if (!tls_values_ && create) {
            tls_values_ = static_cast<void**>(calloc(kKivoSlotCapacity, sizeof(void*)));
            if (tls_values_)
                pthread_setspecific(values_key_, tls_values_);
        }
        return tls_values_;
    }

  private:
    static void FreeValues(void* values) {
        tls_values_ = nullptr;
        free(values);
    }

    static thread_local void** tls_values_;
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_key_t values_key_;
    SlotEntry entries_[kKivoSlotCapacity];
    int count_ = 0;
};

thread_local void** SlotTable::tls_values_ = nullptr;

SlotTable& Table() {
    static SlotTable* table = new SlotTable();
    return *table;
}

}  // namespace

int kivothread_setslot(int slot, void* value) {
    int error = 0;
    const int index = Table().Find(slot, true, &error);
    if (index < 0) {
        errno = error;
        return error;
    }
    void** values = Table().Values(true);
    if (!values) {
        errno = ENOMEM;
        return ENOMEM;
    }
    values[index] = value;
    return 0;
}

extern "C" {

int kivothread_setspecific(int slot, void* value) {
    if (slot < 0) {
        errno = ERANGE;
        return ERANGE;
    }
    return kivothread_setslot(slot, value);
}

void* kivothread_getspecific(int slot) {
    int error = 0;
    const int index = Table().Find(slot, false, &error);
    if (index < 0)
        return nullptr;
    void** values = Table().Values(false);
    return values ? values[index] : nullptr;
}

}  // extern "C"
