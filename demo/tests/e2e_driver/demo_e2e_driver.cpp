// A scripted user of the demo client, for the end-to-end tests: the demo's
// own start-up (settings file, facade, libraries), then the steps a person
// would take, with what the host's in-room listener sees written to a
// result file, one line each, flushed at once:
//   user <uid>, room <id>, join <code>, member_join <uid>, member_leave <uid>,
//   leave <code>, paints <uid>, shot <file>, fail <why>
//
// usage: demo_e2e_driver host RESULT SHOTS
//          logs in, schedules a class and joins it from the list
//        demo_e2e_driver student RESULT SHOTS ROOM_ID NICKNAME
//          quick-joins ROOM_ID as a student
// Once a member joined, a window that paints that member's generated picture
// (the engine stand-in's pattern of the stream played for him) changing
// between two grabs gives "paints <uid>"; then, or when it never does within
// kPaintDeadlineMs, every visible window is saved under SHOTS as
// <role>_<objectName or index>.png. Ends when its input closes.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <functional>

#include "app/kivo_entry.h"
#include "fixtures/pattern_probe.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"

namespace {

constexpr int kProbeIntervalMs = 500;
// As long as the test waits for the picture (an end-to-end phase).
constexpr int kPaintDeadlineMs = 60000;

class ResultFile {
  public:
    explicit ResultFile(const QString& path) : m_file(path) {
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    void write(const QString& line) { m_file.write((line + "\n").toUtf8()); }

  private:
    QFile m_file;
};

class Listener : public kivo_halla::KivoInRoomServiceNotify {
  public:
    Listener(ResultFile* out, std::function<void(long long)> onMember)
        : m_out(out), m_onMember(onMember) {}
    void onInRoomEventNotify(kivo_halla::KivoRoomEvent, const KString&) override {}
    void onMemberJoinRoom(const KString&, long long userID) override {
        m_out->write(QStringLiteral("member_join %1").arg(userID));
        m_onMember(userID);
    }
    void onMemberLeaveRoom(const KString&, long long userID) override {
        m_out->write(QStringLiteral("member_leave %1").arg(userID));
    }
    void onJoinRoom(kivo_halla::KivoHallaError error) override {
        m_out->write(QStringLiteral("join %1").arg(error));
    }
    void onLeaveRoom(kivo_halla::KivoHallaError error) override {
        m_out->write(QStringLiteral("leave %1").arg(error));
    }

  private:
    ResultFile* m_out;
    std::function<void(long long)> m_onMember;
};

// One step at a time, each waiting for the windows it needs.
class HostScript {
  public:
    HostScript(KivoPreMeetingMgr* manager, ResultFile* out) : m_manager(manager), m_out(out) {}

    void tick() {
        const bool idle = m_manager->spinner() == nullptr || !m_manager->spinner()->isSpinning();
        KivoArrangeMeetingWidget* list = m_manager->meetingList();
        switch (m_step) {
            case 0:
                if (m_manager->loginDialog() && m_manager->loginDialog()->isVisible()) {
                    m_manager->loginDialog()->loginLink()->click();
                    ++m_step;
                }
                break;
            case 1:
                if (list && list->isVisible() && idle) {
                    m_out->write("user " + m_manager->userId());
                    list->findChild<QPushButton*>("arrangeMeetingBtn")->click();
                    ++m_step;
                }
                break;
            case 2:
                if (list && list->listWidget()->count() == 1 && idle) {
                    auto* row = qobject_cast<KivoMeetingListItem*>(
                        list->listWidget()->itemWidget(list->listWidget()->item(0)));
                    m_out->write("room " + row->detailInfo().meetingNumber);
                    row->findChild<QPushButton*>("SvMeetingListjoinBtn")->click();
                    ++m_step;
                }
                break;
            default:
                break;
        }
    }

  private:
    KivoPreMeetingMgr* m_manager;
    ResultFile* m_out;
    int m_step = 0;
};

void saveWindows(const QString& folder, const QString& role, ResultFile* out) {
    int index = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString name =
            window->objectName().isEmpty() ? QString::number(index) : window->objectName();
        const QString file = QStringLiteral("%1/%2_%3.png").arg(folder, role, name);
        if (window->grab().save(file))
            out->write("shot " + file);
        ++index;
    }
}

// Watches the visible windows for a member's moving picture.
class PaintProbe {
  public:
    PaintProbe(const QString& folder, const QString& role, ResultFile* out)
        : m_folder(folder), m_role(role), m_out(out) {}

    void start(long long userId) {
        if (m_userId != 0)
            return;
        m_userId = userId;
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(kProbeIntervalMs);
    }

  private:
    void tick() {
        const QString stream = pattern_probe::mainStreamOf(
            pattern_probe::calledStreams("kivo_strata_start_playing_stream"),
            QString::number(m_userId));
        bool painted = false;
        QHash<QWidget*, QImage> grabs;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || stream.isEmpty())
                continue;
            const QImage image = window->grab().toImage();
            grabs.insert(window, image);
            const QRect area = pattern_probe::patternArea(image, stream);
            painted =
                painted || pattern_probe::changedWithin(m_previous.value(window), image, area);
        }
        m_previous = grabs;
        if (painted)
            m_out->write(QStringLiteral("paints %1").arg(m_userId));
        if (painted || m_clock.elapsed() > kPaintDeadlineMs) {
            m_timer.stop();
            saveWindows(m_folder, m_role, m_out);
        }
    }

    QString m_folder;
    QString m_role;
    ResultFile* m_out;
    long long m_userId = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QHash<QWidget*, QImage> m_previous;
};

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool host = args.value(1) == "host";
    if ((!host && args.value(1) != "student") || args.size() < (host ? 4 : 6))
        return 2;
    ResultFile out(args.at(2));
    const QString shots = args.at(3);
    const QString role = args.at(1);

    // The start-up makes the application object, as in the program.
    KivoEntry entry;
    char* demoArgv[] = {argv[0], nullptr};
    if (kivoHallaDemoStart(1, demoArgv, &entry) != 0) {
        out.write("fail start");
        return 1;
    }
    KivoPreMeetingMgr* manager = entry.preMeetingMgr();
    PaintProbe probe(shots, role, &out);
    // The own user is a member too: only another one is watched for.
    const QString ownId = host ? QString() : KivoPreMeetingMgr::generateUserId(args.value(5));
    Listener listener(&out, [&](long long userId) {
        const QString own = host ? manager->userId() : ownId;
        if (QString::number(userId) != own)
            probe.start(userId);
    });
    kivo_halla::KivoHalla::instance()->inRoomService()->installNotify(&listener);

    HostScript script(manager, &out);
    QTimer steps;
    bool quickJoined = false;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (host) {
            script.tick();
        } else if (!quickJoined && manager->loginDialog() && manager->loginDialog()->isVisible()) {
            quickJoined = true;
            KivoLoginDialog::SvQuickJoinRoomInfo info;
            info.roomId = args.at(4);
            info.userName = args.at(5);
            info.role = 2;
            info.roomType = 1;
            out.write("user " + ownId);
            manager->joinMeetingQuickly(info);
        }
    });
    steps.start(100);

    // The test ends the run by closing the input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
            QApplication::quit();
    });
    const int result = kivo_halla::KivoHalla::instance()->exec();
    kivo_halla::KivoHalla::instance()->inRoomService()->removeNotify(&listener);
    kivoHallaDemoStop(&entry);
    return result;
}
