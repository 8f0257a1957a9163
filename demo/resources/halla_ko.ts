<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>halla</name>
    <message>
        <source>class_list</source>
        <translation>수업 목록</translation>
    </message>
    <message>
        <source>client_already_running</source>
        <translation>클라이언트가 이미 실행 중입니다.</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>create_room</source>
        <translation>선생님으로 수업 만들기</translation>
    </message>
    <message>
        <source>custom_ui_hide_bottom_bar</source>
        <translation>하단 도구 모음 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_camera</source>
        <translation>카메라 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_chat_area_p</source>
        <translation>채팅창 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_member</source>
        <translation>멤버 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_mic</source>
        <translation>마이크 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_more</source>
        <translation>더보기 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_record_p</source>
        <translation>녹화 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_share</source>
        <translation>공유 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_speaker_p</source>
        <translation>스피커 버튼 숨기기</translation>
    </message>
    <message>
        <source>custom_ui_hide_top_bar_p</source>
        <translation>상단 도구 모음 숨기기</translation>
    </message>
    <message>
        <source>live_schedule</source>
        <translation>대규모 수업 예약</translation>
    </message>
    <message>
        <source>login_failed</source>
        <translation>로그인하지 못했습니다</translation>
    </message>
    <message>
        <source>login_input_nickname</source>
        <translation>이름을 입력하세요</translation>
    </message>
    <message>
        <source>login_class_type_large</source>
        <translation>대규모 수업</translation>
    </message>
    <message>
        <source>login_class_type_small</source>
        <translation>소규모 수업</translation>
    </message>
    <message>
        <source>login_link_env_domestic</source>
        <translation>국내 환경</translation>
    </message>
    <message>
        <source>login_link_env_overseas</source>
        <translation>해외 환경</translation>
    </message>
    <message>
        <source>login_link_env_tips</source>
        <translation>국내와 해외는 연결되지 않습니다. 선생님과 학생은 같은 환경을 사용하세요.</translation>
    </message>
    <message>
        <source>login_role_assistant</source>
        <translation>조교</translation>
    </message>
    <message>
        <source>login_role_student</source>
        <translation>학생</translation>
    </message>
    <message>
        <source>login_role_teacher</source>
        <translation>선생님</translation>
    </message>
    <message>
        <source>quick_join</source>
        <translation>수업 참여</translation>
    </message>
    <message>
        <source>quick_join_class_is_large</source>
        <translation>대규모 수업입니다. 대규모 수업을 선택해 참여하세요</translation>
    </message>
    <message>
        <source>quick_join_class_is_small</source>
        <translation>소규모 수업입니다. 소규모 수업을 선택해 참여하세요</translation>
    </message>
    <message>
        <source>quick_join_failed_id_nickname_empty</source>
        <translation>수업 ID와 이름을 입력하세요</translation>
    </message>
    <message>
        <source>quick_join_id_at_most_digits_p</source>
        <translation>수업 ID는 최대 %1자리입니다</translation>
    </message>
    <message>
        <source>quick_join_id_digits_only</source>
        <translation>수업 ID에는 숫자만 입력할 수 있습니다</translation>
    </message>
    <message>
        <source>quick_join_input_id</source>
        <translation>수업 ID를 입력하세요</translation>
    </message>
    <message>
        <source>quick_join_role_not_taken</source>
        <translation>이 수업에는 조교가 없습니다. 다른 역할을 선택하세요</translation>
    </message>
    <message>
        <source>quick_join_room</source>
        <translation>바로 수업 참여</translation>
    </message>
    <message>
        <source>room_delete_failed</source>
        <translation>수업을 삭제하지 못했습니다</translation>
    </message>
    <message>
        <source>room_delete_members_inside</source>
        <translation>수업에 아직 참여자가 있습니다. 삭제하면 모든 참여자의 수업이 종료됩니다. 삭제할까요?</translation>
    </message>
    <message>
        <source>room_ended</source>
        <translation>수업이 종료되었습니다</translation>
    </message>
    <message>
        <source>room_id</source>
        <translation>수업 ID:</translation>
    </message>
    <message>
        <source>room_join</source>
        <translation>참여</translation>
    </message>
    <message>
        <source>room_join_failed</source>
        <translation>수업에 참여하지 못했습니다</translation>
    </message>
    <message>
        <source>room_join_network_failed</source>
        <translation>네트워크에 연결할 수 없습니다. 잠시 후 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>room_join_teacher_taken</source>
        <translation>이 수업에는 이미 선생님이 있습니다. 다른 역할을 선택하세요</translation>
    </message>
    <message>
        <source>room_join_locked</source>
        <translation>수업이 잠겨 있어 참여할 수 없습니다</translation>
    </message>
    <message>
        <source>room_list_failed</source>
        <translation>수업 목록을 가져오지 못했습니다</translation>
    </message>
    <message>
        <source>room_kickout</source>
        <translation>교실에서 내보내졌습니다</translation>
    </message>
    <message>
        <source>room_schedule</source>
        <translation>수업 예약</translation>
    </message>
    <message>
        <source>room_schedule_default_title_placeholder_p</source>
        <translation>%1 님의 수업</translation>
    </message>
    <message>
        <source>room_schedule_empty</source>
        <translation>예정된 수업이 없습니다</translation>
    </message>
    <message>
        <source>room_schedule_failed</source>
        <translation>수업을 만들지 못했습니다</translation>
    </message>
    <message>
        <source>room_schedule_room_succeeded</source>
        <translation>수업을 예약했습니다</translation>
    </message>
    <message>
        <source>schedule_large_classdefault_title_placeholder_p</source>
        <translation>%1 님의 대규모 수업</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>setting_custom_ui</source>
        <translation>화면 사용자 지정</translation>
    </message>
    <message>
        <source>setting_feedback</source>
        <translation>피드백</translation>
    </message>
    <message>
        <source>setting_general</source>
        <translation>일반 설정</translation>
    </message>
    <message>
        <source>setting_logout</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>setting_room</source>
        <translation>수업 설정</translation>
    </message>
    <message>
        <source>setting_room_camera_off_when_joining</source>
        <translation>참여할 때 카메라 끄기</translation>
    </message>
    <message>
        <source>setting_room_mic_off_when_joining</source>
        <translation>참여할 때 마이크 음소거</translation>
    </message>
    <message>
        <source>setting_room_preview_mirror</source>
        <translation>미리 보기 영상 좌우 반전</translation>
    </message>
    <message>
        <source>setting_room_video_fit</source>
        <translation>영상 화면 채우기</translation>
    </message>
    <message>
        <source>setting_upload_log</source>
        <translation>로그 업로드</translation>
    </message>
    <message>
        <source>setting_upload_log_failed_p</source>
        <translation>로그를 업로드하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>setting_upload_log_succeeded</source>
        <translation>로그를 업로드했습니다</translation>
    </message>
    <message>
        <source>setting_upload_log_too_often</source>
        <translation>로그 업로드 요청이 너무 많습니다. 잠시 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>setting_version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>setting_version_number_p</source>
        <translation>버전: %1</translation>
    </message>
</context>
</TS>
