"""The error lines the soak's actions expect, against lines the clients
wrote in soaks: each is let through by the actions that make it and by no
other.

run: /usr/bin/python3 -m unittest discover -s testing/soak/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import soak_actions  # noqa: E402
import soak_logs  # noqa: E402
import soak_stalls  # noqa: E402

HEAD = "[2026-12-31 15:49:22.950] "
LINES = {
    "no sharing module": HEAD + "[app] [error] [ERROR][CurrentSharingList][void KivoCurrentSharingModuleView::"
    "onListRefresh(KivoCurrentSharingModuleListModel*)] invalid sharing module, null",
    "store miss": HEAD + "[halladc] [error] [ReadData:127] [KivoDataBaseOperation::ReadData] error NotFound: ",
    "empty value": HEAD + "[halladc] [error] [ReadData:131] [KivoDataBaseOperation::ReadData] value is empty",
    "docs store miss": "[2026-12-31 15:49:24,303][error][ldc:17359][KEY_LOCAL][ReadData][127]:"
    "[KivoDataBaseOperation::ReadData] error NotFound: ",
    "no preference file": HEAD + "[halladc] [error] [Init:136] Init, preference file is NOT exists, path: /h",
    "no last user": HEAD + "[halladc] [error] [LoadLastUserDetail:320] LoadLastUserDetail, load failed",
    "no history": HEAD + "[halladc] [error] [operator():127] LoadConferenceHistory, failed to read",
    "preference refused": HEAD + "[connection] [error] [2026-12-31 15:49:23][12996776][error ][hc:17545]"
    "[HttpImpl:354]: [CKivoHttpCenter::RetryHttpRequest], handle: 0x7ff6200285e0, seq: 6, HTTP CLIENT "
    "ERROR: 0, status code: 400, has tried 5 times, url: https://127.0.0.1:41493/apppref_v2/9a2f/1/2/pref",
    "a heartbeat retried": HEAD + "[connection] [error] [2026-12-31 15:55:06][13339731][error ][hc:8024]"
    "[HttpImpl:354]: [CKivoHttpCenter::RetryHttpRequest], handle: 0x7f0f481fcdf0, seq: 185, HTTP CLIENT "
    "ERROR: 28, status code: 0, has tried 1 times, url: https://127.0.0.1:35011/meeting_room/heartbeat, ip: x",
    "a heartbeat's tries ran out": HEAD + "[halladc] [error] [ReadRoomReply:74] ZizizuvAzerHeartBeat, uSeq: 2731,"
    " net seq: 322, error: 1200028 or lost buffer",
    "a room reply unreadable": HEAD + "[halladc] [error] [ReadRoomReply:74] ZizizuvAzerHeartBeat, uSeq: 2731,"
    " net seq: 322, error: 1300404 or lost buffer",
    "left no room": HEAD + "[app] [error] [15:49:29][Halla][17492][sorvel::inroom::mgr::TRoomLayoutMgr::leave]"
    "[384]:room is nullptr",
    "first opening": "[2026-12-31 15:51:14,170][error][docs_mt:4690][KEY_QUERY][CacheExistRead][180]:"
    "GetHistoryRecord, failed to read, file_id： k-media, seq:3",
    "upload failed": HEAD + "[app] [error] [16:11:44][Halla][26675][sorvel::inroom::mgr::TCoursewareListUIMgrPrivate::"
    "onUploadRequest(QString, QString, bool)::<lambda][109]:[onUploadRequest] RSP, upload failed!",
    "refused after a drop": HEAD + "[halladc] [error] [ReadRoomReply:115] IM_get_history_message, uSeq: "
    "2526, net seq: 187, json ret code != 0,10005(not in the room), {\"ret\": {\"code\": 10005, "
    "\"message\": \"not in the room\"}}",
    "refused otherwise": HEAD + "[halladc] [error] [ReadRoomReply:115] IM_send_message, uSeq: 2526, "
    "net seq: 187, json ret code != 0,10002(no permission), {\"ret\": {\"code\": 10002}}",
    "a crash's line": HEAD + "[app] [critical] [16:11:44][Halla][1][main][1]:room is nullptr somewhere else",
}
EVERY_STEP = {"no sharing module", "store miss", "empty value", "docs store miss"}
STARTS = {"no preference file", "no last user", "no history"}


class ExpectedErrorsTest(unittest.TestCase):
    def passed(self, patterns):
        return {name for name, line in LINES.items()
                if not soak_logs.unexpected_errors([("f", line)], soak_actions.EVERY_STEP + patterns)}

    def test_each_action_lets_through_only_the_lines_it_makes(self):
        cases = [
            ("chat", (), set()),
            ("a client's start", soak_actions.STARTS, STARTS),
            ("leave_and_return", soak_actions.EXPECTED_ERRORS["leave_and_return"], {"left no room"}),
            ("kill_and_restart", soak_actions.EXPECTED_ERRORS["kill_and_restart"], STARTS),
            ("remove_student", soak_actions.EXPECTED_ERRORS["remove_student"],
             STARTS | {"left no room"}),
            ("stall_services", soak_actions.EXPECTED_ERRORS["stall_services"],
             {"a heartbeat retried", "preference refused", "a heartbeat's tries ran out"}),
            ("share_media", soak_actions.EXPECTED_ERRORS["share_media"], {"first opening"}),
            ("share_document", soak_actions.EXPECTED_ERRORS["share_document"],
             {"first opening"}),
            ("own_stall", soak_stalls.EXPECTED_ERRORS["own_stall"],
             {"a heartbeat retried", "preference refused", "a heartbeat's tries ran out",
              "refused after a drop"}),
            ("long_services_stall", soak_stalls.EXPECTED_ERRORS["long_services_stall"],
             {"a heartbeat retried", "preference refused", "a heartbeat's tries ran out",
              "refused after a drop"}),
        ]
        for name, patterns, made in cases:
            with self.subTest(name):
                self.assertEqual(self.passed(tuple(patterns)), EVERY_STEP | made)

    def test_every_line_is_an_error_line(self):
        for name, line in LINES.items():
            with self.subTest(name):
                self.assertTrue(soak_logs.is_error(line))


if __name__ == "__main__":
    unittest.main()
