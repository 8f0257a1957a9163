# Sourced by scripts/test and scripts/stress: the ThreadSanitizer build of the
# Qt parts whose callbacks come from other threads (the gateway manager, the
# IM SDK transport, the local recording manager), its targets, the tests it
# runs and their options. Qt's libraries are not instrumented: the posted
# events Qt allocates and frees inside them are left out
# (ignore_noninstrumented_modules), and so are the argument copies of queued
# calls that Qt's templates make in our code (tsan-qt.supp); every other
# access our code makes on either thread is checked.
tsan_qt_dir=build-tsan-qt
tsan_qt_targets=(platform_gateway_manager_service_test platform_gateway_manager_keys_service_test
  platform_gateway_manager_init_service_test platform_v2tim_manager_test
  sorvelbase_tencent_chat_service_test sorvelbase_local_record_mgr_test)
tsan_qt_tests='^(GatewayManager|V2TIMManagerTest|TencentChatServiceTest|LocalRecordMgrTest)'
tsan_qt_options="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
tsan_qt_options+=":suppressions=$root/scripts/tsan-qt.supp"

tsan_qt_build() {  # jobs
  cmake -S "$root" -B "$root/$tsan_qt_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKIVO_SANITIZE=thread >/dev/null
  cmake --build "$root/$tsan_qt_dir" -j "$1" --target "${tsan_qt_targets[@]}"
}
