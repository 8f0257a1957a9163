// The shipped translations, as the build compiles them into the resources:
// every text a screen of the demo shows, under its key, in the loaded
// simplified-Chinese file and in the English one. A text swapped with
// another, lost, or left as its key shows here.
#include <gtest/gtest.h>

#include <iterator>

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

#include "resources/demo_resources.h"
#include "support/qt_print.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace {

// A row ties one wording to its key and its expected texts. Two tests look the key up straight in
// a loaded translation file. The third lets KivoWordings::translate() fill the members through the
// application and then reads them. A new wording needs one row here, and all three tests take it
// up because they loop over the same table.
struct Text {
    // The address, not a copy: the table is built before any test runs, so the text has to be read
    // through the pointer after translate() has filled it. Taking a plain QString pointer works
    // only for a static member of KivoWordings.
    const QString* member;
    // Serves as the source text of the lookup, so it must match the entry in the translation files
    // letter for letter. It stays plain ASCII, as the tests also read it through QLatin1String.
    const char* key;
    // UTF-8 bytes, to be read with QString::fromUtf8; QLatin1String would turn each Chinese
    // character into several wrong ones.
    const char* chinese;
    // Compared exactly, trailing spaces included: "Camera off " ends in one, and trimming it here
    // would fail the row.
    const char* english;
};

// Every key the demo's windows read, with its texts.
const Text kScreenTexts[] = {
    {&KivoWordings::m_cancel, "cancel", "取消", "Cancel"},
    {&KivoWordings::m_class_list, "class_list", "课堂列表", "Class List"},
    {&KivoWordings::m_client_already_running, "client_already_running", "客户端已在运行。",
     "Kivo Halla is already running."},
    {&KivoWordings::m_confirm, "confirm", "确定", "OK"},
    {&KivoWordings::m_create_room, "create_room", "我是老师，创建课堂",
     "I'm the teacher. Start a class now."},
    {&KivoWordings::m_custom_ui_hide_bottom_bar, "custom_ui_hide_bottom_bar", "隐藏底部工具栏",
     "Hide bottom toolbar"},
    {&KivoWordings::m_custom_ui_hide_camera, "custom_ui_hide_camera", "隐藏摄像头按钮",
     "Hide camera button"},
    {&KivoWordings::m_custom_ui_hide_chat_area_p, "custom_ui_hide_chat_area_p", "隐藏聊天框",
     "Hide chat box"},
    {&KivoWordings::m_custom_ui_hide_member, "custom_ui_hide_member", "隐藏成员按钮",
     "Hide attendee button"},
    {&KivoWordings::m_custom_ui_hide_mic, "custom_ui_hide_mic", "隐藏麦克风按钮",
     "Hide microphone button"},
    {&KivoWordings::m_custom_ui_hide_more, "custom_ui_hide_more", "隐藏更多按钮",
     "Hide more button"},
    {&KivoWordings::m_custom_ui_hide_record_p, "custom_ui_hide_record_p", "隐藏录制按钮",
     "Hide record button"},
    {&KivoWordings::m_custom_ui_hide_share, "custom_ui_hide_share", "隐藏共享按钮",
     "Hide share button"},
    {&KivoWordings::m_custom_ui_hide_speaker_p, "custom_ui_hide_speaker_p", "隐藏扬声器按钮",
     "Hide speaker button"},
    {&KivoWordings::m_custom_ui_hide_top_bar_p, "custom_ui_hide_top_bar_p", "隐藏顶部工具栏",
     "Hide the top toolbar"},
    {&KivoWordings::m_live_schedule, "live_schedule", "安排大班课", "Schedule a Large Class"},
    {&KivoWordings::m_login_failed, "login_failed", "登录失败", "Failed to log in."},
    {&KivoWordings::m_login_input_nickname, "login_input_nickname", "请输入姓名",
     "Enter your name."},
    {&KivoWordings::m_login_class_type_large, "login_class_type_large", "大班课", "Large Class"},
    {&KivoWordings::m_login_class_type_small, "login_class_type_small", "小班课", "Small Class"},
    {&KivoWordings::m_login_link_env_domestic, "login_link_env_domestic", "国内环境", "Domestic"},
    {&KivoWordings::m_login_link_env_overseas, "login_link_env_overseas", "海外环境", "Overseas"},
    {&KivoWordings::m_login_link_env_tips, "login_link_env_tips", "国内和海外不互通，请确保老师和学生均连接相同环境", "Domestic and overseas do not connect: teacher and students use the same one."},
    {&KivoWordings::m_login_role_assistant, "login_role_assistant", "助教", "Assistant"},
    {&KivoWordings::m_login_role_student, "login_role_student", "学生", "Student"},
    {&KivoWordings::m_login_role_teacher, "login_role_teacher", "老师", "Teacher"},
    {&KivoWordings::m_quick_join, "quick_join", "加入课堂", "Quick Join"},
    {&KivoWordings::m_quick_join_class_is_large, "quick_join_class_is_large",
     "这是大班课，请选择“大班课”后加入", "This is a large class. Choose Large Class to join it."},
    {&KivoWordings::m_quick_join_class_is_small, "quick_join_class_is_small",
     "这是小班课，请选择“小班课”后加入", "This is a small class. Choose Small Class to join it."},
    {&KivoWordings::m_quick_join_failed_id_nickname_empty, "quick_join_failed_id_nickname_empty",
     "课堂ID/姓名不能为空", "The ID or your name cannot be empty."},
    {&KivoWordings::m_quick_join_input_id, "quick_join_input_id", "请输入课堂 ID", "Enter the ID."},
    {&KivoWordings::m_quick_join_role_not_taken, "quick_join_role_not_taken",
     "该课堂没有助教，请选择其他角色", "This class has no assistant. Choose another role."},
    {&KivoWordings::m_quick_join_room, "quick_join_room", "快速加入课堂", "Join a Class"},
    {&KivoWordings::m_room_delete_failed, "room_delete_failed", "删除会议失败",
     "Failed to delete the class."},
    {&KivoWordings::m_room_delete_members_inside, "room_delete_members_inside",
     "课堂中还有成员，删除后将为所有人结束课堂。确定删除吗？",
     "Members are still in this class. Deleting it ends the class for everyone. Delete it?"},
    {&KivoWordings::m_room_ended, "room_ended", "课程已结束", "The class has ended."},
    {&KivoWordings::m_room_id, "room_id", "课堂ID：", "ID:"},
    {&KivoWordings::m_room_join, "room_join", "加入", "Join"},
    {&KivoWordings::m_room_join_failed, "room_join_failed", "加入课堂失败", "Failed to join."},
    {&KivoWordings::m_room_join_locked, "room_join_locked", "课堂已锁定，无法加入",
     "The class is locked. You can't join it."},
    {&KivoWordings::m_room_join_network_failed, "room_join_network_failed",
     "无法连接网络，请稍后再试", "The network can't be reached. Please try again later."},
    {&KivoWordings::m_room_join_teacher_taken, "room_join_teacher_taken",
     "该课堂已有老师，请选择其他角色", "This class already has its teacher. Choose another role."},
    {&KivoWordings::m_room_kickout, "room_kickout", "你已被移出教室",
     "You've been removed from the class."},
    {&KivoWordings::m_room_list_failed, "room_list_failed", "获取课堂列表失败",
     "Failed to get the class list."},
    {&KivoWordings::m_room_schedule, "room_schedule", "安排课堂", "Schedule a Class"},
    {&KivoWordings::m_room_schedule_default_title_placeholder_p,
     "room_schedule_default_title_placeholder_p", "%1创建的课堂", "%1's Class"},
    {&KivoWordings::m_room_schedule_empty, "room_schedule_empty", "暂无课堂安排",
     "No arrangement."},
    {&KivoWordings::m_room_schedule_failed, "room_schedule_failed", "创建课堂失败",
     "Failed to schedule."},
    {&KivoWordings::m_room_schedule_room_succeeded, "room_schedule_room_succeeded", "安排课堂成功",
     "Scheduled successfully."},
    {&KivoWordings::m_schedule_large_classdefault_title_placeholder_p,
     "schedule_large_classdefault_title_placeholder_p", "%1创建的大班课", "%1's Large Class"},
    {&KivoWordings::m_setting, "setting", "设置", "Settings"},
    {&KivoWordings::m_setting_custom_ui, "setting_custom_ui", "自定义UI", "Custom UI"},
    {&KivoWordings::m_setting_feedback, "setting_feedback", "反馈", "Feedback"},
    {&KivoWordings::m_setting_general, "setting_general", "通用设置", "General Settings"},
    {&KivoWordings::m_setting_logout, "setting_logout", "退出登录", "Log Out"},
    {&KivoWordings::m_setting_room, "setting_room", "课堂设置", "Settings"},
    {&KivoWordings::m_setting_room_camera_off_when_joining, "setting_room_camera_off_when_joining",
     "加入时将摄像头关闭", "Camera off "},
    {&KivoWordings::m_setting_room_mic_off_when_joining, "setting_room_mic_off_when_joining",
     "加入时将麦克风静音", "Mic off "},
    {&KivoWordings::m_setting_room_preview_mirror, "setting_room_preview_mirror",
     "预览画面视频镜像", "Video Mirroring"},
    {&KivoWordings::m_setting_room_video_fit, "setting_room_video_fit", "视频填充", "Video Filled"},
    {&KivoWordings::m_setting_upload_log, "setting_upload_log", "上传日志", "Upload Log"},
    {&KivoWordings::m_setting_upload_log_failed_p, "setting_upload_log_failed_p", "上传日志失败:%1",
     "Failed to upload log:%1"},
    {&KivoWordings::m_setting_upload_log_succeeded, "setting_upload_log_succeeded", "上传日志成功",
     "Uploaded log successfully."},
    {&KivoWordings::m_setting_upload_log_too_often, "setting_upload_log_too_often",
     "上传日志请求过于频繁", "Upload log requests are too frequent"},
    {&KivoWordings::m_setting_version, "setting_version", "版本号", "Version"},
};

// Keeps no state between tests: each test makes and loads its own translators, and only the
// registered resources are shared.
class TranslationsTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite, because load() reads from a ":/" path, which
    // Qt resolves among the registered resources.
    static void SetUpTestSuite() { kivo_halla_demo::initDemoResources(); }
    // The language goes into the file name as it stands, so "zh_CN" gives
    // ":/resource/locale/class/halla_zh_CN.qm". The result is false when nothing could be loaded;
    // callers assert on it, since an empty translator would otherwise fail on every row.
    static bool load(QTranslator* translator, const char* language) {
        return translator->load(
            QStringLiteral(":/resource/locale/class/halla_%1.qm").arg(QLatin1String(language)));
    }
};

// Asks each translator directly, with neither installed in the application, so both languages can
// be checked side by side and no other translator can supply a text. If the entries for "confirm"
// and "room_join" were swapped, both rows would fail, which a check for mere presence would miss.
TEST_F(TranslationsTest, EveryScreenTextIsItsOwnInBothFiles) {
    QTranslator chinese;
    QTranslator english;
    ASSERT_TRUE(load(&chinese, "zh_CN"));
    ASSERT_TRUE(load(&english, "en"));
    for (const Text& text : kScreenTexts) {
        // The expectations don't stop the loop, so one run can report several bad rows; the trace
        // puts the key on each of them.
        SCOPED_TRACE(text.key);
        // "halla" is the context the entries are filed under. Under another context the same key
        // finds nothing and the result is empty.
        EXPECT_EQ(chinese.translate("halla", text.key), QString::fromUtf8(text.chinese));
        EXPECT_EQ(english.translate("halla", text.key), QString::fromUtf8(text.english));
    }
}

// The language chosen in the room's settings is any of five: each file
// has a text of its own for every key a window reads.
TEST_F(TranslationsTest, EveryScreenTextHasATextInEachLanguage) {
    // The list is written out by hand: a language added to the settings is checked only once its
    // code stands here too.
    for (const char* language : {"zh_CN", "zh_TW", "en", "ja", "ko"}) {
        QTranslator file;
        ASSERT_TRUE(load(&file, language)) << language;
        for (const Text& text : kScreenTexts) {
            const QString shown = file.translate("halla", text.key);
            // QTranslator gives back a null string for a key it doesn't hold, so a missing entry
            // shows as empty here, not as the key.
            EXPECT_FALSE(shown.isEmpty()) << language << " " << text.key;
            // Catches an entry whose text is just its key. The comparison minds case, so "Cancel"
            // passes for the key "cancel".
            EXPECT_NE(shown, QLatin1String(text.key)) << language;
        }
    }
}

// What the windows read: the members, filled from the installed file.
TEST_F(TranslationsTest, TheTableTakesTheLoadedTextOfEachKey) {
    QTranslator chinese;
    ASSERT_TRUE(load(&chinese, "zh_CN"));
    // The order matters: translate() must run while the translator is installed, as the members
    // take their texts then. Installing needs a living QCoreApplication.
    QCoreApplication::installTranslator(&chinese);
    KivoWordings::translate();
    // Removed before the members are read, so the checks below also show that they keep their
    // texts without the translator. The members stay Chinese for whatever runs later in this
    // process.
    QCoreApplication::removeTranslator(&chinese);
    // Collects addresses and not texts, since two wordings may rightly read the same, as "setting"
    // and "setting_room" both do in English.
    QSet<const QString*> members;
    for (const Text& text : kScreenTexts) {
        SCOPED_TRACE(text.key);
        EXPECT_EQ(*text.member, QString::fromUtf8(text.chinese));
        // Qt's application-wide lookup returns the source text when no translator has an entry, so
        // a member equal to its key means that its text was never found.
        EXPECT_NE(*text.member, QLatin1String(text.key));
        members.insert(text.member);
    }
    // A set drops duplicates: two rows pointing at the same member leave it one short of the
    // table. This catches a row copied without changing its member, but not a member that has no
    // row.
    EXPECT_EQ(members.size(), int(std::size(kScreenTexts))) << "one row per member";
}

}  // namespace
