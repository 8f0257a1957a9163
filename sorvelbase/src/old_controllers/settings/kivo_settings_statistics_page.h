// The "statistics" page: the machine's CPU model and memory size, the CPU
// and memory use of this program and of the whole machine (figures and
// small bars), and the per-stream table. It computes nothing: the
// controller hands it the figures and the table model (the settings
// model's) and refreshes both every few seconds while the user is in a room.
// Main thread only; every slot needs setupUi to have run.
#pragma once

#include "old_controllers/settings/kivo_settings_page.h"

class QAbstractTableModel;
class QLabel;
class QProgressBar;
class QTableView;

class KivoSettingsStatisticsPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsStatisticsPage(QWidget* parent);
    ~KivoSettingsStatisticsPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // The four usage figures, in the order updateDeviceDynamicInfo takes them.
    enum Figure { kProcessCpu, kMachineCpu, kProcessMemory, kMachineMemory, kFigureCount };

    QTableView* streamTable() const { return m_streamTable; }
    QLabel* cpuModelLabel() const { return m_cpuModel; }
    QLabel* memorySizeLabel() const { return m_memorySize; }
    QLabel* figureName(Figure figure) const { return m_usage[figure].name; }
    QLabel* figureValue(Figure figure) const { return m_usage[figure].value; }
    QProgressBar* figureBar(Figure figure) const { return m_usage[figure].bar; }

  public slots:
    // Read once, by setupUi, for the two labels of this program's figures.
    void setAppName(const QString& name);
    void updateDeviceInfo(QString cpuModel, int memoryMB);
    // Percentages for the CPU; megabytes for memory, shown as shares of the
    // size given to updateDeviceInfo (0 before it). A bar keeps its value
    // for a figure outside 0 to 100; the text shows it anyway.
    void updateDeviceDynamicInfo(double processCpu,
                                 double machineCpu,
                                 int processMemoryMB,
                                 int usedMemoryMB);
    // Stream info models get their column widths.
    void attachTableModel(QAbstractTableModel* model);

  private:
    struct Usage {
        QLabel* name = nullptr;
        QLabel* value = nullptr;
        QProgressBar* bar = nullptr;
    };
    QWidget* usageCell(QWidget* parent, Usage& usage, const QString& name);
    void showCpuModel();
    void showMemorySize();
    static void showShare(Usage& usage, double percent);

    QString m_appName;
    QLabel* m_cpuLabel = nullptr;
    QLabel* m_cpuModel = nullptr;
    QLabel* m_memoryLabel = nullptr;
    QLabel* m_memorySize = nullptr;
    Usage m_usage[kFigureCount];
    QTableView* m_streamTable = nullptr;
};
