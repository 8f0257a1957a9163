"""The host's controls of a local room, call by call as the client sends
them: removing a member, ending the room, the lock and co-hosts, and the
attends they refuse.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import unittest

from local_rooms_test import OTHER, STUDENT, TEACHER, ControlChannel, RoomsFixture

ROOM = "700"


class ControlsFixture(RoomsFixture):
    def setUp(self):
        super().setUp()
        self.schedule_room(ROOM, 1)
        with self.schedule.lock:
            self.schedule.rooms[ROOM]["status"] = 1
        for uid in (TEACHER, STUDENT, OTHER):
            self.login(ROOM, uid, 2)

    def members(self):
        return {member["uid"]: member for member in self.rooms()[ROOM]["members"]}

    def attend_code(self, uid):
        # As the wire carries it, a refusal or a room.
        entry = self.service._next_reply("/room/v2/login", [
            ["room_id", ROOM], ["uid", uid], ["nick_name", "user%d" % uid], ["role", 2]])
        return self.service._reply_object(entry)["ret"]["code"]

    def seqs(self):
        return dict(self.rooms()[ROOM]["seqs"])


class KickOutTest(ControlsFixture):
    def test_the_host_removes_a_member_who_is_put_out_and_told_why(self):
        before = self.seqs()
        reply = self.call("/room/v2/kickout", ROOM, TEACHER, target_uid=STUDENT)
        self.assertEqual(reply, {"code": 0})
        self.assertNotIn(STUDENT, self.members())
        self.assertGreater(self.seqs()["attendee_list_seq"], before["attendee_list_seq"])
        kicks = [notice for notice in self.notices() if notice["cmd"] == "kick"]
        self.assertEqual(len(kicks), 1)
        self.assertEqual((kicks[0]["room_id"], kicks[0]["user_id"]), (ROOM, str(STUDENT)))
        self.assertEqual(json.loads(kicks[0]["message"]),
                         {"type": 10022, "from_uid": TEACHER, "from_name": "user%d" % TEACHER})
        # Removed for good: a new attend is refused, the others still enter.
        self.assertEqual(self.attend_code(STUDENT), 105)
        self.assertEqual(self.attend_code(OTHER), 0)

    def test_a_removal_that_is_not_the_hosts_to_make_changes_nothing(self):
        cases = [  # asker, target, code
            (STUDENT, OTHER, 2), (TEACHER, TEACHER, 2), (TEACHER, 9999, 10005)]
        for asker, target, code in cases:
            with self.subTest(asker=asker, target=target):
                reply = self.call("/room/v2/kickout", ROOM, asker, target_uid=target)
                self.assertEqual(reply["code"], code)
        self.assertEqual(set(self.members()), {TEACHER, STUDENT, OTHER})
        self.assertEqual([n for n in self.notices() if n["cmd"] == "kick"], [])

    def test_a_co_host_removes_through_the_large_class_call_too(self):
        self.call("/room/set_assistant", ROOM, TEACHER, type=0, assistant_id=str(OTHER))
        reply = self.call("/large_room/kickout", ROOM, OTHER, target_uid=STUDENT)
        self.assertEqual(reply, {"code": 0})
        self.assertNotIn(STUDENT, self.members())


class EndTest(ControlsFixture):
    def test_the_host_ends_the_room_for_everyone_and_the_class_leaves_the_list(self):
        reply = self.call("/room/v2/end", ROOM, TEACHER)
        self.assertEqual(reply, {"code": 0})
        self.assertEqual(self.members(), {})
        ends = [n for n in self.notices() if n["cmd"] == "set_extra_info"]
        self.assertEqual(len(ends), 1)
        value = json.loads(ends[0]["value"])
        self.assertEqual((ends[0]["key"], value["cmd"]), ("room_broadcast", 5004))
        self.assertEqual(value["data"], {"reason": 1, "operator_uid": TEACHER,
                                         "operator_name": "user%d" % TEACHER})
        self.assertGreater(value["timestamp"], 0)
        with self.schedule.lock:
            self.assertEqual(self.schedule.rooms[ROOM]["status"], 4)
        for uid in (STUDENT, TEACHER, 4004):
            with self.subTest(uid=uid):
                self.assertEqual(self.attend_code(uid), 20002)

    def test_a_list_asked_on_hearing_the_end_no_longer_holds_the_class(self):
        listed_when_told = []
        flush = self.service._notices.flush

        def told():
            # What a member that hears the end and asks for its list is sent.
            answer = json.loads(self.schedule._query({
                "uid": TEACHER, "begin_timestamp": 0, "end_timestamp": 2 ** 62, "status": 3,
                "page": 1, "count": 20})["body"])
            listed_when_told.append([room["room_id"] for room in answer["data"]["room_list"]])
            flush()

        self.service._notices.flush = told
        self.assertEqual(self.call("/room/v2/end", ROOM, TEACHER), {"code": 0})
        self.assertEqual(listed_when_told, [[]])

    def test_only_the_host_ends_the_room(self):
        for asker in (STUDENT, 9999):
            with self.subTest(asker=asker):
                self.assertEqual(self.call("/room/v2/end", ROOM, asker)["code"], 2)
        self.assertEqual(len(self.members()), 3)
        with self.schedule.lock:
            self.assertEqual(self.schedule.rooms[ROOM]["status"], 1)
        self.assertEqual(self.attend_code(4004), 0)


class CancelTest(ControlsFixture):
    """The class's cancel at the scheduling service, while its room holds
    members and while it holds none."""

    def scheduling(self, handler, **body):
        return json.loads(handler(dict(body, uid=TEACHER))["body"])

    def statuses(self):
        # As "/room/get" tells it, and the list of classes under way.
        got = self.scheduling(self.schedule._get, room_id=ROOM)["data"]["status"]
        listed = self.scheduling(self.schedule._query, begin_timestamp=0, end_timestamp=0,
                                 status=2, page=1, count=20)["data"]["room_list"]
        return got, [room["status"] for room in listed]

    def test_a_class_is_under_way_while_its_room_has_members(self):
        self.assertEqual(self.statuses(), (2, [2]))
        for uid in (TEACHER, STUDENT):
            self.call("/room/v2/quit", ROOM, uid)
        self.assertEqual(self.statuses(), (2, [2]))
        self.call("/room/v2/quit", ROOM, OTHER)
        self.assertEqual(self.statuses(), (1, []))

    def test_a_cancel_ends_the_room_for_its_members_as_the_hosts_end_does(self):
        with self.schedule.lock:
            self.schedule.rooms[ROOM]["host"]["name"] = "Ms Lee"
        # The teacher cancels from the class list, out of the room.
        self.call("/room/v2/quit", ROOM, TEACHER)
        reply = self.scheduling(self.schedule._cancel, room_id=ROOM)
        self.assertEqual(reply["ret"]["code"], 0)
        self.assertEqual(self.members(), {})
        ends = [n for n in self.notices() if n["cmd"] == "set_extra_info"]
        self.assertEqual(len(ends), 1)
        value = json.loads(ends[0]["value"])
        self.assertEqual((ends[0]["room_id"], ends[0]["key"], value["cmd"]),
                         (ROOM, "room_broadcast", 5004))
        self.assertEqual(value["data"], {"reason": 1, "operator_uid": TEACHER,
                                         "operator_name": "Ms Lee"})
        # Gone from the scheduling service: nobody attends it again, nor
        # cancels it twice.
        for uid in (STUDENT, TEACHER):
            with self.subTest(uid=uid):
                self.assertEqual(self.attend_code(uid), 20001)
        self.assertEqual(self.scheduling(self.schedule._cancel, room_id=ROOM)["ret"]["code"],
                         1004)

    def test_only_the_classs_owner_cancels_it(self):
        for uid in (STUDENT, OTHER):
            with self.subTest(uid=uid):
                reply = json.loads(self.schedule._cancel({"room_id": ROOM, "uid": uid})["body"])
                self.assertEqual((reply["ret"]["code"], reply["ret"]["message"]),
                                 (1004, "not the owner of the class"))
        self.assertEqual(self.statuses(), (2, [2]))
        self.assertEqual([n for n in self.notices() if n["cmd"] == "set_extra_info"], [])
        self.assertEqual(self.scheduling(self.schedule._cancel, room_id=ROOM)["ret"]["code"], 0)

    def test_the_cancel_of_a_class_nobody_attended_tells_nobody(self):
        self.schedule_room("701", 1)
        reply = self.scheduling(self.schedule._cancel, room_id="701")
        self.assertEqual(reply["ret"]["code"], 0)
        self.assertEqual([n for n in self.notices() if n["cmd"] == "set_extra_info"], [])
        self.assertEqual(len(self.members()), 3)


class LockTest(ControlsFixture):
    def lock(self, locked):
        self.call("/meeting_room/set_room_info", ROOM, TEACHER, type=4,
                  locked=2 if locked else 1)

    def test_a_locked_room_keeps_newcomers_out_until_it_is_unlocked(self):
        self.lock(True)
        self.assertEqual(self.attend_code(4004), 20011)
        # Whoever is in the room, and its host, attend again.
        self.assertEqual(self.attend_code(STUDENT), 0)
        self.call("/room/v2/quit", ROOM, TEACHER)
        self.assertEqual(self.attend_code(TEACHER), 0)
        self.lock(False)
        self.assertEqual(self.attend_code(4004), 0)

    def test_a_locked_room_takes_back_a_member_it_dropped_but_not_one_who_quit(self):
        self.lock(True)
        # The student goes silent (a stalled client) and is dropped; the
        # other quits of its own will.
        self.now += 20
        for uid in (TEACHER, OTHER):
            self.call("/meeting_room/heartbeat", ROOM, uid)
        self.assertEqual([pair[1] for pair in self.service.drop_silent_members()], [STUDENT])
        self.call("/room/v2/quit", ROOM, OTHER)
        self.assertEqual(self.attend_code(OTHER), 20011)
        self.assertEqual(self.attend_code(STUDENT), 0)
        # Back in, then gone of its own will: a newcomer like any other.
        self.call("/room/v2/quit", ROOM, STUDENT)
        self.assertEqual(self.attend_code(STUDENT), 20011)


    def test_the_attend_offers_the_lock_unless_told_the_rooms_have_none(self):
        control = ControlChannel()
        self.service.register_commands(control)
        for command, offered in ((None, True), (False, False), (True, True)):
            with self.subTest(command=command):
                if command is not None:
                    self.assertTrue(control._dispatch(json.dumps(
                        {"cmd": "lock_offered", "value": command}))["ok"])
                configs = self.login(ROOM, OTHER, 2)["data"]["configs"]
                self.assertIs(configs.get("allow_lock_room"), offered)
        self.assertFalse(control._dispatch(
            json.dumps({"cmd": "lock_offered", "value": 0}))["ok"])


class CoHostTest(ControlsFixture):
    def test_the_host_makes_a_member_co_host_and_takes_it_back(self):
        for kind, role in ((0, 4), (1, 2)):
            with self.subTest(kind=kind):
                before = self.seqs()["gb_personal_state_seq"]
                reply = self.call("/room/set_assistant", ROOM, TEACHER, type=kind,
                                  assistant_id=str(STUDENT), assistant_nickname="s")
                self.assertEqual(reply, {"code": 0})
                self.assertEqual(self.members()[STUDENT]["role"], role)
                self.assertGreater(self.seqs()["gb_personal_state_seq"], before)
                listed = self.data("/meeting_room/get_attendee_list", ROOM, STUDENT)
                self.assertEqual([m["role"] for m in listed["attendee_list"]
                                  if m["uid"] == STUDENT], [role])

    def test_a_role_change_the_host_may_not_make_changes_nothing(self):
        cases = [  # asker, target, type, code
            (STUDENT, OTHER, 0, 2), (TEACHER, TEACHER, 0, 2), (TEACHER, OTHER, 7, 2),
            (TEACHER, 9999, 0, 10005)]
        for asker, target, kind, code in cases:
            with self.subTest(asker=asker, target=target, kind=kind):
                reply = self.call("/room/set_assistant", ROOM, asker, type=kind,
                                  assistant_id=str(target))
                self.assertEqual(reply["code"], code)
        self.assertEqual({uid: m["role"] for uid, m in self.members().items()},
                         {TEACHER: 1, STUDENT: 2, OTHER: 2})


class RoomWideSwitchTest(ControlsFixture):
    def setUp(self):
        super().setUp()
        # Everyone's microphone and camera on, as their clients open them.
        for uid in (TEACHER, STUDENT, OTHER):
            self.call("/meeting_room/set_user_info", ROOM, uid, mic=2, camera=2)

    def switches(self, key):
        return {uid: member[key] for uid, member in self.members().items()}

    def told(self):
        # The room-status commands (the members' own changes are told apart).
        return [told for told in (json.loads(n["text"]) for n in self.notices()
                                  if n["cmd"] == "custom_command") if told["cmd"] != 2002]

    def test_the_attend_offers_the_host_muting_everyone(self):
        configs = self.login(ROOM, OTHER, 2)["data"]["configs"]
        self.assertIs(configs.get("allow_control_all_mic"), True)

    def test_muting_all_spares_the_host_and_unmuting_all_opens_every_one(self):
        self.call("/meeting_room/set_user_info", ROOM, TEACHER, mic=1)
        cases = [  # mic sent, members' microphones after
            (1, {TEACHER: 1, STUDENT: 1, OTHER: 1}), (2, {TEACHER: 2, STUDENT: 2, OTHER: 2}),
            (1, {TEACHER: 2, STUDENT: 1, OTHER: 1})]
        for mic, after in cases:
            with self.subTest(mic=mic, after=after):
                before = self.seqs()
                self.service._notices.sent.clear()
                reply = self.call("/meeting_room/set_room_info", ROOM, TEACHER, type=5, mic=mic,
                                  allow_turn_on_mic=2)
                self.assertEqual(reply, {"code": 0})
                self.assertEqual(self.switches("mic"), after)
                self.assertGreater(self.seqs()["gb_personal_state_seq"],
                                   before["gb_personal_state_seq"])
                [told] = self.told()
                self.assertEqual(told["cmd"], 2001)
                self.assertEqual({key: told["data"][key] for key in
                                  ("type", "mic", "allow_turn_on_mic", "operator_uid")},
                                 {"type": 5, "mic": mic, "allow_turn_on_mic": 2,
                                  "operator_uid": TEACHER})
                # What a member pulls, or a later member enters with, agrees.
                listed = self.data("/meeting_room/get_attendee_list", ROOM, STUDENT)
                self.assertEqual({m["uid"]: m["mic"] for m in listed["attendee_list"]}, after)
                self.assertEqual(self.data("/meeting_room/get_room_info", ROOM, STUDENT)["mic"],
                                 mic)
        self.assertEqual(self.login(ROOM, 4004, 2)["data"]["room"]["mic"], 1)

    def test_turning_off_all_cameras_spares_the_host(self):
        reply = self.call("/edu_1v1_room/set_room_info", ROOM, TEACHER, type=4, camera=1,
                          allow_turn_on_camera=1)
        self.assertEqual(reply, {"code": 0})
        self.assertEqual(self.switches("camera"), {TEACHER: 2, STUDENT: 1, OTHER: 1})
        self.assertEqual(self.switches("mic"), {TEACHER: 2, STUDENT: 2, OTHER: 2})

    def test_a_room_wide_switch_is_the_hosts_or_a_co_hosts_to_make(self):
        cases = [  # room-status type, fields
            (5, {"mic": 1, "allow_turn_on_mic": 1}), (4, {"camera": 1}),
            (2, {"allow_turn_on_mic": 1}), (1, {"allow_turn_on_camera": 1})]
        for kind, fields in cases:
            for asker in (STUDENT, 9999):
                with self.subTest(kind=kind, asker=asker):
                    reply = self.call("/meeting_room/set_room_info", ROOM, asker, type=kind,
                                      **fields)
                    self.assertEqual(reply["code"], 2)
        self.assertEqual(self.switches("mic"), {TEACHER: 2, STUDENT: 2, OTHER: 2})
        self.assertEqual(self.switches("camera"), {TEACHER: 2, STUDENT: 2, OTHER: 2})
        self.assertEqual(self.told(), [])
        room = self.data("/meeting_room/get_room_info", ROOM, STUDENT)
        self.assertEqual((room["mic"], room["allow_turn_on_mic"], room["allow_turn_on_camera"]),
                         (2, 2, 2))
        # A co-host may.
        self.call("/room/set_assistant", ROOM, TEACHER, type=0, assistant_id=str(OTHER))
        self.call("/meeting_room/set_room_info", ROOM, OTHER, type=5, mic=1, allow_turn_on_mic=2)
        self.assertEqual(self.switches("mic"), {TEACHER: 1, STUDENT: 1, OTHER: 2})


class RecordingTest(ControlsFixture):
    def recording(self):
        return self.rooms()[ROOM]["recording"]

    def test_the_host_starts_and_stops_the_servers_recording_of_its_streams(self):
        reply = self.call("/record/start", ROOM, TEACHER, streams="main-1,record-1")
        self.assertEqual(reply, {"code": 0})
        self.assertEqual(self.recording(), {"uid": TEACHER, "streams": ["main-1", "record-1"]})
        self.assertEqual(self.call("/record/stop", ROOM, TEACHER, streams="main-1"), {"code": 0})
        self.assertIsNone(self.recording())

    def test_a_recording_that_is_not_the_hosts_to_start_or_stop_is_refused(self):
        cases = [  # path, asker, streams, code
            ("/record/start", STUDENT, "main-2", 2), ("/record/start", TEACHER, "", 4),
            ("/record/start", 9999, "main-9", 2)]
        for path, asker, streams, code in cases:
            with self.subTest(path=path, asker=asker):
                self.assertEqual(self.call(path, ROOM, asker, streams=streams)["code"], code)
        self.assertIsNone(self.recording())
        self.call("/record/start", ROOM, TEACHER, streams="main-1")
        self.assertEqual(self.call("/record/stop", ROOM, STUDENT)["code"], 2)
        self.assertIsNotNone(self.recording())

    def test_only_a_large_class_records_on_the_server(self):
        self.schedule_room("501", 5)
        cases = [("501", 2), (ROOM, None)]
        for room_id, mode in cases:
            with self.subTest(room_id=room_id):
                configs = self.login(room_id, STUDENT, 2)["data"]["configs"]
                self.assertEqual(configs.get("record_mode"), mode)


if __name__ == "__main__":
    unittest.main()
