/* The feature-condition language: a condition such as
   "role:host and !is_sharing:true" evaluated against a record of fourteen
   texts describing the user and the room.

   kivo_edu_interpreter_eval keeps no state and may run on any thread, also
   several at once. The condition is NUL-terminated UTF-8; the answer is 1
   when it holds and 0 when it does not or is no valid condition (also for a
   byte outside the language, a blank after a field key's colon or nesting
   deeper than 10000). Fields are read up to their NUL and at most 127 bytes.
   A null condition or record answers 0. */
#ifndef KIVO_EDU_INTERPRETER_H
#define KIVO_EDU_INTERPRETER_H

#ifdef __cplusplus
extern "C" {
#endif

#define KIVO_EVAL_FIELD_SIZE 128

typedef struct eval_arguments {
    char role[KIVO_EVAL_FIELD_SIZE];
    char authorized[KIVO_EVAL_FIELD_SIZE];
    char auth_type[KIVO_EVAL_FIELD_SIZE];
    char follow_sharing[KIVO_EVAL_FIELD_SIZE];
    char is_sharing[KIVO_EVAL_FIELD_SIZE];
    char current_scene[KIVO_EVAL_FIELD_SIZE];
    char multi_screen_mode[KIVO_EVAL_FIELD_SIZE];
    char sharing_module_count[KIVO_EVAL_FIELD_SIZE];
    char join_status[KIVO_EVAL_FIELD_SIZE];
    char is_handup[KIVO_EVAL_FIELD_SIZE];
    char is_handup_lock[KIVO_EVAL_FIELD_SIZE];
    char live_state[KIVO_EVAL_FIELD_SIZE];
    char room_type[KIVO_EVAL_FIELD_SIZE];
    char is_enterprise[KIVO_EVAL_FIELD_SIZE];
} eval_arguments;

__attribute__((visibility("default"))) int kivo_edu_interpreter_eval(
    const char* condition,
    const eval_arguments* arguments);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_EDU_INTERPRETER_H */
