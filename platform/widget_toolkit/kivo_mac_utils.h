// Native-window facts the in-room UI asks the toolkit for, as the desktop
// platform gives them: the window number of a widget's window, whether
// window thumbnails may be captured, and keeping a window out of screen
// captures. Main thread only.
#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

class QByteArray;
class QWidget;

class KivoMacUtils {
  public:
    // The native window number of `widget`'s window (its low 32 bits, as
    // the capture library takes them); 0 for null. Makes the native window
    // when it does not exist yet.
    static quint32 getNSWindowId(QWidget* widget);

    // Whether window thumbnails may be captured. `prompt` lets the system
    // ask the user where it has such a prompt; X11 has none and always
    // allows.
    static bool requestThumbnailPermission(bool prompt);
    // Tests: answer through `answer` in place of the platform; an empty
    // function ends that.
    static void setThumbnailPermissionOverride(std::function<bool(bool prompt)> answer);

    // Keeps `widget`'s window out of every screen capture until the widget
    // goes (its native window marked with the capture library; a new native
    // window is marked in its place). Clearing the capture's excluded
    // windows keeps the mark. Null is ignored; a second call adds nothing.
    static void setSharingTypeNone(QWidget* widget);

    // System figures from /proc (kivo_mac_utils_figures.cpp); thread-safe.
    // The CPU model ("model name" of /proc/cpuinfo), empty when unknown.
    static QString getCpuInfo();
    // Total and used (total less available) memory in MB; 0 when unknown.
    static int getMemoryMBSize();
    static int getUsedMemoryMBSize();
    // CPU time of this process as a percent of the whole machine's, and the
    // machine's busy share (0 to 1), both since the previous call of the
    // same function (the first call: since the process or the machine
    // started).
    static double getCpuSelfUsage();
    static double getCpuTotalUsage();
};

// The parsers behind those figures, over the files' texts.
namespace kivo_proc {
QString cpuModel(const QByteArray& cpuinfo);
// MemTotal and MemAvailable in kB; false when either is missing.
bool memoryKb(const QByteArray& meminfo, qint64* total, qint64* available);
// The "cpu" line of /proc/stat: all ticks and idle ticks (idle + iowait).
bool machineTicks(const QByteArray& stat, quint64* total, quint64* idle);
// utime + stime of a /proc/<pid>/stat line (the name may hold spaces and
// parentheses).
bool processTicks(const QByteArray& stat, quint64* ticks);
}  // namespace kivo_proc
