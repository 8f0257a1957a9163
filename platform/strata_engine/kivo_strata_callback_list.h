/*
 * Every callback kind of the engine, for code that treats all kinds alike
 * (the engine's own registration and delivery, the test header's fire
 * functions). Each entry names the kind as in kivo_register_<kind>_callback,
 * the engine thread that delivers it (kEvents "strata_cb", kVideo
 * "strata_video", kAudio "strata_audio") and the callback's parameters
 * without the trailing user context, first typed, then as names.
 * X(kind, lane, (typed parameters), (names)); X0(kind, lane) for kinds with
 * the user context alone.
 */
#ifndef KIVO_STRATA_CALLBACK_LIST_H
#define KIVO_STRATA_CALLBACK_LIST_H

#include "kivo_strata_engine.h"

/* Nothing separates the entries, so X and X0 must bring their own semicolon or comma. The inner
   parentheses make each parameter list one macro argument despite its commas; both lists need the
   same order, as in (const char* room_id, int count) and (room_id, count). X0 is separate because
   with no parameters there is no comma before the user context. The lane is a bare name, so it
   must mean something where the list is expanded, unless the macro ignores it. Each line but the
   last ends in a backslash; a // comment inside would swallow all entries after it. */
#define KIVO_STRATA_CALLBACK_KINDS(X, X0) \
    X(debug_error, kEvents, (int error_code, const char* func_name, const char* info), (error_code, func_name, info)) \
    X(engine_state_update, kEvents, (kivo_engine_state state), (state)) \
    X(upload_log_result, kEvents, (int seq, int error_code), (seq, error_code)) \
    X(room_stream_update, kEvents, (const char* room_id, kivo_update_type update_type, const kivo_stream* stream_list, unsigned int stream_count, const char* extended_data), (room_id, update_type, stream_list, stream_count, extended_data)) \
    X(room_stream_extra_info_update, kEvents, (const char* room_id, const kivo_stream* stream_list, unsigned int stream_count), (room_id, stream_list, stream_count)) \
    X(room_state_update, kEvents, (const char* room_id, kivo_room_state state, int error_code, const char* extended_data), (room_id, state, error_code, extended_data)) \
    X(room_user_update, kEvents, (const char* room_id, kivo_update_type update_type, const kivo_user* user_list, unsigned int user_count), (room_id, update_type, user_list, user_count)) \
    X(room_online_user_count_update, kEvents, (const char* room_id, int count), (room_id, count)) \
    X(room_extra_info_update, kEvents, (const char* room_id, const kivo_room_extra_info* room_extra_info_list, unsigned int room_extra_info_count), (room_id, room_extra_info_list, room_extra_info_count)) \
    X(room_set_room_extra_info_result, kEvents, (int error_code, const char* room_id, const char* key, int seq), (error_code, room_id, key, seq)) \
    X(publisher_state_update, kEvents, (const char* stream_id, kivo_publisher_state state, int error_code, const char* extended_data), (stream_id, state, error_code, extended_data)) \
    X(publisher_quality_update, kEvents, (const char* stream_id, kivo_publish_stream_quality quality), (stream_id, quality)) \
    X0(publisher_captured_audio_first_frame, kEvents) \
    X(publisher_captured_video_first_frame, kEvents, (kivo_publish_channel channel), (channel)) \
    X(publisher_render_video_first_frame, kEvents, (kivo_publish_channel channel), (channel)) \
    X(publisher_video_size_changed, kEvents, (int width, int height, kivo_publish_channel channel), (width, height, channel)) \
    X(publisher_update_cdn_url_result, kEvents, (const char* stream_id, int error_code, int seq), (stream_id, error_code, seq)) \
    X(publisher_relay_cdn_state_update, kEvents, (const char* stream_id, const kivo_stream_relay_cdn_info* info_list, unsigned int info_count), (stream_id, info_list, info_count)) \
    X(publisher_update_stream_extra_info_result, kEvents, (int error_code, int seq), (error_code, seq)) \
    X(publisher_take_snapshot_result, kEvents, (int error_code, kivo_publish_channel channel, void* image), (error_code, channel, image)) \
    X(player_state_update, kEvents, (const char* stream_id, kivo_player_state state, int error_code, const char* extended_data), (stream_id, state, error_code, extended_data)) \
    X(player_quality_update, kEvents, (const char* stream_id, kivo_play_stream_quality quality), (stream_id, quality)) \
    X(player_media_event, kEvents, (const char* stream_id, kivo_player_media_event media_event), (stream_id, media_event)) \
    X(player_recv_audio_first_frame, kEvents, (const char* stream_id), (stream_id)) \
    X(player_recv_video_first_frame, kEvents, (const char* stream_id), (stream_id)) \
    X(player_render_video_first_frame, kEvents, (const char* stream_id), (stream_id)) \
    X(player_video_size_changed, kEvents, (const char* stream_id, int width, int height), (stream_id, width, height)) \
    X(player_recv_sei, kEvents, (const char* stream_id, const unsigned char* data, unsigned int data_length), (stream_id, data, data_length)) \
    X(player_take_snapshot_result, kEvents, (int error_code, const char* stream_id, void* image), (error_code, stream_id, image)) \
    X(audio_route_change, kEvents, (kivo_audio_route route), (route)) \
    X(audio_device_state_changed, kEvents, (kivo_update_type update_type, kivo_audio_device_type device_type, kivo_device_info device_info), (update_type, device_type, device_info)) \
    X(audio_device_volume_changed, kEvents, (kivo_audio_device_type device_type, const char* device_id, int volume), (device_type, device_id, volume)) \
    X(video_device_state_changed, kEvents, (kivo_update_type update_type, kivo_device_info device_info), (update_type, device_info)) \
    X(device_error, kEvents, (int error_code, const char* device_name), (error_code, device_name)) \
    X(remote_camera_state_update, kEvents, (const char* stream_id, kivo_remote_device_state state), (stream_id, state)) \
    X(remote_mic_state_update, kEvents, (const char* stream_id, kivo_remote_device_state state), (stream_id, state)) \
    X(captured_sound_level_update, kEvents, (const kivo_sound_level_info* sound_level_info), (sound_level_info)) \
    X(remote_sound_level_update, kEvents, (const kivo_sound_level_info* sound_level_info_list, unsigned int info_count), (sound_level_info_list, info_count)) \
    X(captured_audio_spectrum_update, kEvents, (const kivo_audio_spectrum_info* audio_spectrum_info), (audio_spectrum_info)) \
    X(remote_audio_spectrum_update, kEvents, (const kivo_audio_spectrum_info* audio_spectrum_info_list, unsigned int info_count), (audio_spectrum_info_list, info_count)) \
    X(im_send_broadcast_message_result, kEvents, (const char* room_id, unsigned long long message_id, int error_code, int seq), (room_id, message_id, error_code, seq)) \
    X(im_recv_broadcast_message, kEvents, (const char* room_id, const kivo_broadcast_message_info* message_info_list, unsigned int message_count), (room_id, message_info_list, message_count)) \
    X(im_send_barrage_message_result, kEvents, (const char* room_id, const char* message_id, int error_code, int seq), (room_id, message_id, error_code, seq)) \
    X(im_recv_barrage_message, kEvents, (const char* room_id, const kivo_barrage_message_info* message_info_list, unsigned int message_count), (room_id, message_info_list, message_count)) \
    X(im_send_custom_command_result, kEvents, (const char* room_id, int error_code, int seq), (room_id, error_code, seq)) \
    X(im_recv_custom_command, kEvents, (const char* room_id, kivo_user from_user, const char* command), (room_id, from_user, command)) \
    X(mixer_start_result, kEvents, (int error_code, int seq, const char* extended_data), (error_code, seq, extended_data)) \
    X(auto_mixer_start_result, kEvents, (int error_code, int seq, const char* extended_data), (error_code, seq, extended_data)) \
    X(mixer_stop_result, kEvents, (int error_code, int seq), (error_code, seq)) \
    X(auto_mixer_stop_result, kEvents, (int error_code, int seq), (error_code, seq)) \
    X(mixer_sound_level_update, kEvents, (const kivo_mixer_sound_level_info* sound_levels, unsigned int info_count), (sound_levels, info_count)) \
    X(auto_mixer_sound_level_update, kEvents, (const kivo_sound_level_info* sound_levels, unsigned int info_count), (sound_levels, info_count)) \
    X(mixer_relay_cdn_state_update, kEvents, (const char* task_id, const kivo_stream_relay_cdn_info* info_list, unsigned int info_count), (task_id, info_list, info_count)) \
    X(media_player_state_update, kEvents, (kivo_media_player_state state, int error_code, int index), (state, error_code, index)) \
    X(media_player_network_event, kEvents, (kivo_media_player_network_event event, int index), (event, index)) \
    X(media_player_playing_progress, kEvents, (unsigned long long millisecond, int index), (millisecond, index)) \
    X(media_player_recv_sei, kEvents, (const unsigned char* data, unsigned int data_length, int index), (data, data_length, index)) \
    X(media_player_seek_to, kEvents, (int seq, int error_code, int index), (seq, error_code, index)) \
    X(media_player_load_resource, kEvents, (int error_code, int index), (error_code, index)) \
    X(media_player_audio_frame, kAudio, (const unsigned char* data, unsigned int data_length, kivo_audio_frame_param param, int index), (data, data_length, param, index)) \
    X(media_player_video_frame, kVideo, (const unsigned char** data, unsigned int* data_length, kivo_video_frame_param param, int index), (data, data_length, param, index)) \
    X(media_player_take_snapshot_result, kEvents, (int error_code, void* image, int index), (error_code, image, index)) \
    X(audio_effect_play_state_update, kEvents, (unsigned int audio_effect_id, kivo_audio_effect_play_state state, int error_code, int index), (audio_effect_id, state, error_code, index)) \
    X(audio_effect_player_load_resource, kEvents, (int seq, int error_code, int index), (seq, error_code, index)) \
    X(audio_effect_player_seek_to, kEvents, (int seq, int error_code, int index), (seq, error_code, index)) \
    X(custom_video_render_captured_frame_data, kVideo, (unsigned char** data, unsigned int* data_length, kivo_video_frame_param param, kivo_video_flip_mode flip_mode, kivo_publish_channel channel), (data, data_length, param, flip_mode, channel)) \
    X(custom_video_render_remote_frame_data, kVideo, (unsigned char** data, unsigned int* data_length, kivo_video_frame_param param, const char* stream_id), (data, data_length, param, stream_id)) \
    X(custom_video_render_captured_frame_encoded_data, kVideo, (const unsigned char* data, unsigned int data_length, kivo_video_encoded_frame_param param, unsigned long long reference_time_millisecond, kivo_publish_channel channel), (data, data_length, param, reference_time_millisecond, channel)) \
    X(custom_video_render_remote_frame_encoded_data, kVideo, (const unsigned char* data, unsigned int data_length, kivo_video_encoded_frame_param param, unsigned long long reference_time_millisecond, const char* stream_id), (data, data_length, param, reference_time_millisecond, stream_id)) \
    X(custom_video_process_captured_unprocessed_raw_data, kVideo, (const unsigned char** data, unsigned int* data_length, kivo_video_frame_param param, unsigned long long reference_time_millisecond, kivo_publish_channel channel), (data, data_length, param, reference_time_millisecond, channel)) \
    X(custom_video_process_captured_unprocessed_cvpixelbuffer, kVideo, (void* buffer, unsigned long long reference_time_millisecond, kivo_publish_channel channel), (buffer, reference_time_millisecond, channel)) \
    X(custom_video_capture_start, kEvents, (kivo_publish_channel channel), (channel)) \
    X(custom_video_capture_stop, kEvents, (kivo_publish_channel channel), (channel)) \
    X(custom_video_capture_encoded_data_traffic_control, kEvents, (kivo_traffic_control_info traffic_control_info, kivo_publish_channel channel), (traffic_control_info, channel)) \
    X(copy_audio_mixing_data, kAudio, (kivo_audio_mixing_data* data), (data)) \
    X(captured_audio_data, kAudio, (const unsigned char* data, unsigned int data_length, kivo_audio_frame_param param), (data, data_length, param)) \
    X(playback_audio_data, kAudio, (const unsigned char* data, unsigned int data_length, kivo_audio_frame_param param), (data, data_length, param)) \
    X(mixed_audio_data, kAudio, (const unsigned char* data, unsigned int data_length, kivo_audio_frame_param param), (data, data_length, param)) \
    X(player_audio_data, kAudio, (const unsigned char* data, unsigned int data_length, kivo_audio_frame_param param, const char* stream_id), (data, data_length, param, stream_id)) \
    X(captured_data_record_state_update, kEvents, (kivo_data_record_state state, int error_code, kivo_data_record_config config, kivo_publish_channel channel), (state, error_code, config, channel)) \
    X(captured_data_record_progress_update, kEvents, (kivo_data_record_progress progress, kivo_data_record_config config, kivo_publish_channel channel), (progress, config, channel)) \
    X(process_captured_audio_data, kAudio, (unsigned char* data, unsigned int data_length, kivo_audio_frame_param* param), (data, data_length, param)) \
    X(process_remote_audio_data, kAudio, (unsigned char* data, unsigned int data_length, kivo_audio_frame_param* param, const char* stream_id), (data, data_length, param, stream_id)) \
    X(performance_status_update, kEvents, (kivo_performance_status status), (status)) \
    X(network_mode_changed, kEvents, (kivo_network_mode mode), (mode)) \
    X(test_network_connectivity, kEvents, (int seq, int error_code, kivo_test_network_connectivity_result result), (seq, error_code, result)) \
    X(network_speed_test_quality_update, kEvents, (kivo_network_speed_test_quality quality, kivo_network_speed_test_type type), (quality, type)) \
    X(network_speed_test_error, kEvents, (int error_code, kivo_network_speed_test_type type), (error_code, type)) \
    X(network_probe_result, kEvents, (int seq, int error_code, kivo_network_probe_result result), (seq, error_code, result)) \
    X(api_called_result, kEvents, (int error_code, const char* func_name, const char* info), (error_code, func_name, info)) \
    X0(engine_uninit, kEvents)

#endif /* KIVO_STRATA_CALLBACK_LIST_H */
