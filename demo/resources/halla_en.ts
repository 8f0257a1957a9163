<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>halla</name>
    <message>
        <source>class_list</source>
        <translation>Class List</translation>
    </message>
    <message>
        <source>client_already_running</source>
        <translation>Kivo Halla is already running.</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>create_room</source>
        <translation>I&apos;m the teacher. Start a class now.</translation>
    </message>
    <message>
        <source>custom_ui_hide_bottom_bar</source>
        <translation>Hide bottom toolbar</translation>
    </message>
    <message>
        <source>custom_ui_hide_camera</source>
        <translation>Hide camera button</translation>
    </message>
    <message>
        <source>custom_ui_hide_chat_area_p</source>
        <translation>Hide chat box</translation>
    </message>
    <message>
        <source>custom_ui_hide_member</source>
        <translation>Hide attendee button</translation>
    </message>
    <message>
        <source>custom_ui_hide_mic</source>
        <translation>Hide microphone button</translation>
    </message>
    <message>
        <source>custom_ui_hide_more</source>
        <translation>Hide more button</translation>
    </message>
    <message>
        <source>custom_ui_hide_record_p</source>
        <translation>Hide record button</translation>
    </message>
    <message>
        <source>custom_ui_hide_share</source>
        <translation>Hide share button</translation>
    </message>
    <message>
        <source>custom_ui_hide_speaker_p</source>
        <translation>Hide speaker button</translation>
    </message>
    <message>
        <source>custom_ui_hide_top_bar_p</source>
        <translation>Hide the top toolbar</translation>
    </message>
    <message>
        <source>live_schedule</source>
        <translation>Schedule a Large Class</translation>
    </message>
    <message>
        <source>login_failed</source>
        <translation>Failed to log in.</translation>
    </message>
    <message>
        <source>login_input_nickname</source>
        <translation>Enter your name.</translation>
    </message>
    <message>
        <source>login_class_type_large</source>
        <translation>Large Class</translation>
    </message>
    <message>
        <source>login_class_type_small</source>
        <translation>Small Class</translation>
    </message>
    <message>
        <source>login_link_env_domestic</source>
        <translation>Domestic</translation>
    </message>
    <message>
        <source>login_link_env_overseas</source>
        <translation>Overseas</translation>
    </message>
    <message>
        <source>login_link_env_tips</source>
        <translation>Domestic and overseas do not connect: teacher and students use the same one.</translation>
    </message>
    <message>
        <source>login_role_assistant</source>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>login_role_student</source>
        <translation>Student</translation>
    </message>
    <message>
        <source>login_role_teacher</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>quick_join</source>
        <translation>Quick Join</translation>
    </message>
    <message>
        <source>quick_join_class_is_large</source>
        <translation>This is a large class. Choose Large Class to join it.</translation>
    </message>
    <message>
        <source>quick_join_class_is_small</source>
        <translation>This is a small class. Choose Small Class to join it.</translation>
    </message>
    <message>
        <source>quick_join_failed_id_nickname_empty</source>
        <translation>The ID or your name cannot be empty.</translation>
    </message>
    <message>
        <source>quick_join_id_at_most_digits_p</source>
        <translation>A class ID has at most %1 digits</translation>
    </message>
    <message>
        <source>quick_join_id_digits_only</source>
        <translation>Only digits can be typed here</translation>
    </message>
    <message>
        <source>quick_join_input_id</source>
        <translation>Enter the ID.</translation>
    </message>
    <message>
        <source>quick_join_role_not_taken</source>
        <translation>This class has no assistant. Choose another role.</translation>
    </message>
    <message>
        <source>quick_join_room</source>
        <translation>Join a Class</translation>
    </message>
    <message>
        <source>room_delete_failed</source>
        <translation>Failed to delete the class.</translation>
    </message>
    <message>
        <source>room_delete_members_inside</source>
        <translation>Members are still in this class. Deleting it ends the class for everyone. Delete it?</translation>
    </message>
    <message>
        <source>room_ended</source>
        <translation>The class has ended.</translation>
    </message>
    <message>
        <source>room_id</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>room_join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>room_join_failed</source>
        <translation>Failed to join.</translation>
    </message>
    <message>
        <source>room_join_network_failed</source>
        <translation>The network can&apos;t be reached. Please try again later.</translation>
    </message>
    <message>
        <source>room_join_teacher_taken</source>
        <translation>This class already has its teacher. Choose another role.</translation>
    </message>
    <message>
        <source>room_join_locked</source>
        <translation>The class is locked. You can&apos;t join it.</translation>
    </message>
    <message>
        <source>room_kickout</source>
        <translation>You&apos;ve been removed from the class.</translation>
    </message>
    <message>
        <source>room_list_failed</source>
        <translation>Failed to get the class list.</translation>
    </message>
    <message>
        <source>room_schedule</source>
        <translation>Schedule a Class</translation>
    </message>
    <message>
        <source>room_schedule_default_title_placeholder_p</source>
        <translation>%1&apos;s Class</translation>
    </message>
    <message>
        <source>room_schedule_empty</source>
        <translation>No arrangement.</translation>
    </message>
    <message>
        <source>room_schedule_failed</source>
        <translation>Failed to schedule.</translation>
    </message>
    <message>
        <source>room_schedule_room_succeeded</source>
        <translation>Scheduled successfully.</translation>
    </message>
    <message>
        <source>schedule_large_classdefault_title_placeholder_p</source>
        <translation>%1&apos;s Large Class</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>setting_custom_ui</source>
        <translation>Custom UI</translation>
    </message>
    <message>
        <source>setting_feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>setting_general</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>setting_logout</source>
        <translation>Log Out</translation>
    </message>
    <message>
        <source>setting_room</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>setting_room_camera_off_when_joining</source>
        <translation>Camera off </translation>
    </message>
    <message>
        <source>setting_room_mic_off_when_joining</source>
        <translation>Mic off </translation>
    </message>
    <message>
        <source>setting_room_preview_mirror</source>
        <translation>Video Mirroring</translation>
    </message>
    <message>
        <source>setting_room_video_fit</source>
        <translation>Video Filled</translation>
    </message>
    <message>
        <source>setting_upload_log</source>
        <translation>Upload Log</translation>
    </message>
    <message>
        <source>setting_upload_log_failed_p</source>
        <translation>Failed to upload log:%1</translation>
    </message>
    <message>
        <source>setting_upload_log_succeeded</source>
        <translation>Uploaded log successfully.</translation>
    </message>
    <message>
        <source>setting_upload_log_too_often</source>
        <translation>Upload log requests are too frequent</translation>
    </message>
    <message>
        <source>setting_version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>setting_version_number_p</source>
        <translation>Version: %1</translation>
    </message>
</context>
</TS>
