"""A local room's chat, call by call as the client sends them: the lines and
their history, the room's and a member's chat switched off and on, and the
lines refused while it is off.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import unittest

from fakelib.control import ControlChannel
from local_rooms_test import OTHER, STUDENT, TEACHER, RoomsFixture

ROOM = "800"


class ChatFixture(RoomsFixture):
    room_type = 1

    def setUp(self):
        super().setUp()
        self.schedule_room(ROOM, self.room_type)
        for uid in (TEACHER, STUDENT, OTHER):
            self.login(ROOM, uid, 2)

    def say(self, uid, text):
        return self.call("/im/send_message", ROOM, uid, message_category=1, message_type=1,
                         message_content=text)

    def chat_lines(self):
        return [json.loads(notice["text"])["message_content"] for notice in self.notices()
                if notice["cmd"] == "barrage"]

    def history(self, **page):
        return [(line["message_id"], line["message_content"])
                for line in self.data("/im/get_history_message", ROOM, OTHER,
                                      **page)["message_list"]]

    def room_status_told(self):
        return [json.loads(notice["text"])["data"] for notice in self.notices()
                if notice["cmd"] == "custom_command"]


class HistoryTest(ChatFixture):
    def test_a_later_member_reads_the_lines_sent_before_with_sender_and_time(self):
        ids = [self.say(uid, text)["data"]["message_id"]
               for uid, text in ((TEACHER, "one"), (STUDENT, "two"))]
        self.assertEqual(self.chat_lines(), ["one", "two"])
        [first, second] = self.data("/im/get_history_message", ROOM, OTHER, offset=0,
                                    count=50)["message_list"]
        self.assertEqual((first["message_id"], first["uid"], first["nick_name"], first["role"]),
                         (ids[0], TEACHER, "user%d" % TEACHER, 1))
        self.assertEqual((second["message_content"], second["role"]), ("two", 2))
        self.assertGreater(second["timestamp"], 0)

    def test_pages_end_at_the_offset_and_hold_the_newest_count_lines(self):
        ids = [self.say(TEACHER, "line%d" % n)["data"]["message_id"] for n in range(60)]
        cases = [  # page asked, lines expected
            ({"offset": 0, "count": 50}, ids[10:]),
            ({"offset": ids[10], "count": 50}, ids[:11]),
            ({"offset": ids[5], "count": 3}, ids[3:6]),
            ({"offset": 0, "count": 500}, ids[10:]),
            ({"offset": 0, "count": 0}, []),
            ({"offset": 0, "count": "x"}, ids[10:])]
        for page, expected in cases:
            with self.subTest(page=page):
                self.assertEqual([one for one, _ in self.history(**page)], expected)

    def test_a_line_without_category_or_type_is_plain_text(self):
        self.call("/im/send_message", ROOM, TEACHER, message_content="plain")
        [line] = self.data("/im/get_history_message", ROOM, OTHER, offset=0,
                           count=50)["message_list"]
        self.assertEqual((line["message_category"], line["message_type"]), (1, 1))

    def test_another_rooms_lines_stay_out_of_the_history(self):
        self.schedule_room("801", 1)
        self.login("801", TEACHER, 1)
        self.call("/im/send_message", "801", TEACHER, message_content="elsewhere")
        self.assertEqual(self.history(offset=0, count=50), [])


class SlowChatTest(ChatFixture):
    def test_a_slowed_call_is_carried_out_at_once_and_answered_late(self):
        control = ControlChannel()
        self.service.register_commands(control)
        control._dispatch(json.dumps({"cmd": "slow", "path": "/im/send_message",
                                      "delay_ms": 300}))
        reply = self.say(TEACHER, "late")
        self.assertEqual((reply["code"], reply["delay_ms"]), (0, 300))
        self.assertEqual(self.chat_lines(), ["late"])
        self.assertNotIn("delay_ms", self.call("/im/get_history_message", ROOM, OTHER))
        with self.assertRaises(ValueError):
            self.service._slow_down({"path": "/im/send_message", "delay_ms": -1})


class WithdrawTest(ChatFixture):
    def withdraw(self, asker, message_id, sender):
        return self.call("/room/v2/withdraw", ROOM, asker, target_uid=sender, msg_seq=message_id)

    def withdrawals_told(self):
        told = [json.loads(notice["value"]) for notice in self.notices()
                if notice["cmd"] == "set_extra_info" and notice["key"] == "room_broadcast"]
        return [one["data"] for one in told if one["cmd"] == 4001]

    def test_a_sender_withdraws_its_line_every_member_is_told_and_the_history_loses_it(self):
        kept = self.say(TEACHER, "kept")["data"]["message_id"]
        gone = self.say(STUDENT, "oops")["data"]["message_id"]
        # The IDs come as the client's unsigned numbers, or as decimal text.
        self.assertEqual(self.withdraw(STUDENT, str(gone), str(STUDENT)), {"code": 0})
        self.assertEqual(self.withdrawals_told(),
                         [{"message_id": gone, "uid": STUDENT, "operator_uid": STUDENT,
                           "operator_name": "user%d" % STUDENT}])
        self.assertEqual(self.history(offset=0, count=50), [(kept, "kept")])
        self.login(ROOM, 4004, 2)
        later = self.data("/im/get_history_message", ROOM, 4004, offset=0, count=50)
        self.assertEqual([line["message_id"] for line in later["message_list"]], [kept])
        # Gone is gone: a second withdrawal finds nothing.
        self.assertEqual(self.withdraw(STUDENT, gone, STUDENT)["code"], 4)

    def test_a_withdrawal_that_is_not_the_senders_keeps_the_line_and_tells_nobody(self):
        line = self.say(STUDENT, "mine")["data"]["message_id"]
        cases = [  # asker, line, its sender as asked, code
            (TEACHER, line, STUDENT, 2), (OTHER, line, STUDENT, 2), (STUDENT, line, OTHER, 4),
            (STUDENT, line + 1, STUDENT, 4), (STUDENT, 0, STUDENT, 4),
            (STUDENT, "x", STUDENT, 4), (9999, line, STUDENT, 10005)]
        for asker, message_id, sender, code in cases:
            with self.subTest(asker=asker, message_id=message_id, sender=sender):
                self.assertEqual(self.withdraw(asker, message_id, sender)["code"], code)
        self.assertEqual(self.withdrawals_told(), [])
        self.assertEqual(self.history(offset=0, count=50), [(line, "mine")])

    def test_a_large_class_withdrawal_is_told_as_the_same_broadcast(self):
        self.schedule_room("500", 5)
        self.login("500", TEACHER, 1)
        line = self.call("/im/send_message", "500", TEACHER, message_content="x")
        message_id = line["data"]["message_id"]
        self.assertEqual(self.call("/room/v2/withdraw", "500", TEACHER, target_uid=TEACHER,
                                   msg_seq=message_id), {"code": 0})
        self.assertEqual([one["message_id"] for one in self.withdrawals_told()], [message_id])


class TranslateTest(ChatFixture):
    def test_translation_is_refused_with_a_reason_and_no_room_offers_it(self):
        line = self.say(TEACHER, "hello")["data"]["message_id"]
        reply = self.call("/im/translate", ROOM, STUDENT, message_id=line,
                          message_content="hello", translate_param1=1, translate_param2=0)
        self.assertEqual(reply["code"], 2)
        self.assertTrue(reply["message"])
        self.assertNotIn("data", reply)
        self.assertFalse(self.login(ROOM, 4004, 2)["data"]["configs"]["translate_enabled"])


class RoomChatSwitchTest(ChatFixture):
    def test_the_host_turns_the_rooms_chat_off_every_member_is_told_and_lines_are_refused(self):
        self.assertEqual(self.call("/room/v2/disable_chat", ROOM, TEACHER), {"code": 0})
        [told] = self.room_status_told()
        self.assertEqual((told["type"], told["allow_chat"], told["operator_uid"]),
                         (3, 1, TEACHER))
        self.assertEqual(self.data("/meeting_room/get_room_info", ROOM, STUDENT)["allow_chat"], 1)
        self.assertEqual(self.say(STUDENT, "hello")["code"], 2)
        self.assertEqual(self.chat_lines(), [])
        # The host still speaks to the class.
        self.assertEqual(self.say(TEACHER, "quiet please")["code"], 0)

        self.assertEqual(self.call("/room/v2/enable_chat", ROOM, TEACHER), {"code": 0})
        self.assertEqual(self.room_status_told()[-1]["allow_chat"], 2)
        self.assertEqual(self.say(STUDENT, "hello")["code"], 0)
        self.assertEqual(self.chat_lines(), ["quiet please", "hello"])
        self.assertEqual([text for _, text in self.history(offset=0, count=50)],
                         ["quiet please", "hello"])

    def test_the_chat_boxs_switch_refuses_lines_as_the_room_status_says(self):
        # The chat box switches the room's chat as a change of its status.
        self.data("/meeting_room/set_room_info", ROOM, TEACHER, type=3, allow_chat=1)
        self.assertEqual(self.say(STUDENT, "hello")["code"], 2)
        self.data("/meeting_room/set_room_info", ROOM, TEACHER, type=3, allow_chat=2)
        self.assertEqual(self.say(STUDENT, "hello")["code"], 0)

    def test_a_switch_that_is_not_a_managers_changes_nothing(self):
        cases = [("/room/v2/disable_chat", STUDENT, 2), ("/room/v2/disable_chat", 9999, 10005),
                 ("/room/v2/enable_chat", OTHER, 2)]
        for path, asker, code in cases:
            with self.subTest(path=path, asker=asker):
                self.assertEqual(self.call(path, ROOM, asker)["code"], code)
        self.assertEqual(self.notices(), [])
        self.assertEqual(self.say(STUDENT, "hello")["code"], 0)

    def test_a_stranger_sends_nothing_and_reads_no_history(self):
        self.say(TEACHER, "secret")
        for path in ("/im/send_message", "/im/get_history_message"):
            with self.subTest(path=path):
                self.assertEqual(self.call(path, ROOM, 9999, message_content="x")["code"], 10005)
        self.assertEqual(self.chat_lines(), ["secret"])


class LargeClassMemberChatTest(ChatFixture):
    room_type = 5

    def members(self):
        return {member["uid"]: member for member in self.rooms()[ROOM]["members"]}

    def test_the_teacher_silences_one_student_whose_switch_every_member_pulls(self):
        before = self.rooms()[ROOM]["seqs"]["gb_personal_state_seq"]
        self.assertEqual(self.call("/large_room/disable_chat", ROOM, TEACHER, target_uid=STUDENT),
                         {"code": 0})
        self.assertGreater(self.rooms()[ROOM]["seqs"]["gb_personal_state_seq"], before)
        listed = {member["uid"]: member["allow_chat"] for member in
                  self.data("/large_room/get_attendee_list", ROOM, OTHER)["attendee_list"]}
        self.assertEqual((listed[STUDENT], listed[OTHER]), (1, 2))
        self.assertEqual(self.say(STUDENT, "hello")["code"], 2)
        self.assertEqual(self.say(OTHER, "hi")["code"], 0)

        self.call("/large_room/enable_chat", ROOM, TEACHER, target_uid=STUDENT)
        self.assertEqual(self.members()[STUDENT]["allow_chat"], 2)
        self.assertEqual(self.say(STUDENT, "hello")["code"], 0)
        self.assertEqual(self.chat_lines(), ["hi", "hello"])

    def test_a_silencing_that_is_not_the_teachers_to_make_changes_nothing(self):
        cases = [(STUDENT, OTHER, 2), (TEACHER, TEACHER, 2), (TEACHER, 9999, 10005)]
        for asker, target, code in cases:
            with self.subTest(asker=asker, target=target):
                reply = self.call("/large_room/disable_chat", ROOM, asker, target_uid=target)
                self.assertEqual(reply["code"], code)
        self.assertEqual({member["allow_chat"] for member in self.members().values()}, {2})

    def test_the_rooms_chat_switch_is_told_as_the_large_class_broadcast(self):
        self.call("/room/v2/disable_chat", ROOM, TEACHER)
        [told] = [json.loads(notice["value"]) for notice in self.notices()
                  if notice["cmd"] == "set_extra_info"]
        self.assertEqual((told["cmd"], told["data"]["type"], told["data"]["allow_chat"]),
                         (5001, 3, 1))


if __name__ == "__main__":
    unittest.main()
