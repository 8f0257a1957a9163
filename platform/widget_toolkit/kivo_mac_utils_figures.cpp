/*
 * Turns text from /proc into CPU and memory figures. Each getter reads its file afresh and hands
 * the text to a parser in kivo_proc, which works on text alone. The two usage getters also
 * subtract the sample kept from their last call, so they depend on shared state guarded by one
 * mutex, while the other getters keep none.
 */
#include <mutex>

#include <QByteArray>
#include <QFile>
#include <QList>

#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace {

QByteArray readProc(const char* path) {
    QFile file(QString::fromLatin1(path));
    // /proc files report size 0: read until the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value after "key:" on its own line, trimmed.
QByteArray field(const QByteArray& text, const QByteArray& key) {
    // The first matching line wins, so cpuinfo's repeated "model name" entries give the first
    // processor's; no match gives an empty array.
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

struct MachineSample {
    quint64 total = 0;
    quint64 idle = 0;
};

std::mutex g_mutex;
// Each usage getter has its own baseline, so calling one does not shorten the interval the other
// measures.
MachineSample g_lastForTotal;
MachineSample g_lastForSelf;
quint64 g_lastSelfTicks = 0;

bool sampleMachine(MachineSample* sample) {
    return kivo_proc::machineTicks(readProc("/proc/stat"), &sample->total, &sample->idle);
}

}  // namespace

namespace kivo_proc {

QString cpuModel(const QByteArray& cpuinfo) {
    return QString::fromUtf8(field(cpuinfo, "model name"));
}

bool memoryKb(const QByteArray& meminfo, qint64* total, qint64* available) {
    // A missing key yields an empty number, whose conversion fails and leaves its flag false.
    bool totalOk = false;
    bool availableOk = false;
    // "MemTotal:  16315612 kB"
    *total = field(meminfo, "MemTotal").split(' ').value(0).toLongLong(&totalOk);
    *available = field(meminfo, "MemAvailable").split(' ').value(0).toLongLong(&availableOk);
    return totalOk && availableOk;
}

bool machineTicks(const QByteArray& stat, quint64* total, quint64* idle) {
    for (const QByteArray& line : stat.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // The exact match skips per-core lines such as "cpu0"; five parts are the label and the
        // counters up to idle.
        if (parts.value(0) != "cpu" || parts.size() < 5)
            continue;
        // For example, "cpu 100 0 50 800 50 0 0 0 20 0" gives a total of 1000 and 850 idle; the 20
        // guest ticks are not added again.
        quint64 sum = 0;
        for (int i = 1; i < parts.size(); ++i) {
            bool ok = false;
            const quint64 value = parts.at(i).toULongLong(&ok);
            if (!ok)
                return false;
            // guest and guest_nice (fields 9 and 10) are inside user and nice already.
            if (i <= 8)
                sum += value;
        }
        *total = sum;
        *idle = parts.at(4).toULongLong() + parts.value(5).toULongLong();
        return true;
    }
    return false;
}

bool processTicks(const QByteArray& stat, quint64* ticks) {
    // The last parenthesis ends the name even when the name itself contains one.
    const int nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return false;
    // After the name: state (field 3), ... utime is field 14, stime 15.
    const QList<QByteArray> parts = stat.mid(nameEnd + 1).simplified().split(' ');
    // Field n sits at index n - 3 here, so fields 14 and 15 are parts 11 and 12 and need 13 parts.
    if (parts.size() < 13)
        return false;
    bool utimeOk = false;
    bool stimeOk = false;
    const quint64 utime = parts.at(11).toULongLong(&utimeOk);
    const quint64 stime = parts.at(12).toULongLong(&stimeOk);
    if (!utimeOk || !stimeOk)
        return false;
    *ticks = utime + stime;
    return true;
}

}  // namespace kivo_proc

QString KivoMacUtils::getCpuInfo() {
    return kivo_proc::cpuModel(readProc("/proc/cpuinfo"));
}

int KivoMacUtils::getMemoryMBSize() {
    qint64 total = 0;
    qint64 available = 0;
    if (!kivo_proc::memoryKb(readProc("/proc/meminfo"), &total, &available))
        return 0;
    return static_cast<int>(total / 1024);
}

int KivoMacUtils::getUsedMemoryMBSize() {
    qint64 total = 0;
    qint64 available = 0;
    if (!kivo_proc::memoryKb(readProc("/proc/meminfo"), &total, &available))
        return 0;
    return static_cast<int>(qMax<qint64>(total - available, 0) / 1024);
}

double KivoMacUtils::getCpuSelfUsage() {
    MachineSample machine;
    quint64 self = 0;
    if (!sampleMachine(&machine) || !kivo_proc::processTicks(readProc("/proc/self/stat"), &self))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Both differences must be taken before the baselines are overwritten; 50 own ticks out of
    // 1000 elapsed give 5.0.
    const quint64 elapsed = machine.total - g_lastForSelf.total;
    const quint64 used = self - g_lastSelfTicks;
    g_lastForSelf = machine;
    g_lastSelfTicks = self;
    return elapsed == 0 ? 0 : 100.0 * static_cast<double>(used) / static_cast<double>(elapsed);
}

double KivoMacUtils::getCpuTotalUsage() {
    MachineSample machine;
    if (!sampleMachine(&machine))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    const quint64 elapsed = machine.total - g_lastForTotal.total;
    const quint64 idle = machine.idle - g_lastForTotal.idle;
    g_lastForTotal = machine;
    if (elapsed == 0)
        return 0;
    // The cap on idle keeps the result from falling below 0; 900 idle of 1000 elapsed gives 0.1.
    return 1.0 - static_cast<double>(qMin(idle, elapsed)) / static_cast<double>(elapsed);
}
