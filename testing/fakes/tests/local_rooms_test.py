"""The local room service's rooms, call by call as the client sends them
(decrypted bodies as pairs), without the network: roles, room types, class
status, numbers the heartbeats tell, quits, the stage and what the rooms tell
through the relay.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from fakelib.control import ControlChannel  # noqa: E402
import local_services  # noqa: E402
import schedule_fake  # noqa: E402

TEACHER = 1001
STUDENT = 2002
OTHER = 3003
# Never logged in: not in any room.
OUTSIDER = 4004


class RoomsFixture(unittest.TestCase):
    def setUp(self):
        self.schedule = schedule_fake.ScheduleFake(None)
        self.now = 1000.0
        self.service = local_services.LocalRoomService(
            local_services.DEFAULT_KEY, local_services.DEFAULT_IV, None, self.schedule,
            clock=lambda: self.now)

    def tearDown(self):
        for http in (self.service.http, self.schedule.token_http, self.schedule.schedule_http):
            http.server.server_close()

    def schedule_room(self, room_id, room_type, host=TEACHER):
        self.schedule.schedule(room_id, {"room_type": room_type, "subject": "class",
                                         "host": {"uid": host}, "max_attendee_count": 500}, host)

    def command(self, command):
        """A control command to the scheduling service, as a test sends it."""
        control = ControlChannel()
        self.schedule.register(control)
        return control._dispatch(json.dumps(command))

    def call(self, path, room_id, asker, **members):
        # The call's own members first, then the common ones, as the client
        # sends them.
        pairs = [[key, value] for key, value in members.items()]
        pairs += [["uid", asker], ["room_id", room_id], ["meeting_id", room_id]]
        return self.service._next_reply(path, pairs)

    def login(self, room_id, uid, role, name=None):
        reply = self.service._next_reply("/room/v2/login", [
            ["room_id", room_id], ["uid", uid], ["nick_name", name or "user%d" % uid],
            ["role", role], ["app_id", 1000001]])
        return reply.get("json", reply)

    def data(self, path, room_id, asker, **members):
        reply = self.call(path, room_id, asker, **members)
        self.assertEqual(reply.get("code", 0), 0, reply)
        return reply.get("data")

    def large_class_record(self, room_id, uid):
        # The caller's own, asked as the members' library asks for it.
        [record] = self.data("/large_room/get_user_info", room_id, uid,
                             target_uids=[uid])["attendee_list"]
        return record

    def rooms(self):
        with self.service._rooms.lock:
            return {room["room_id"]: room for room in self.service._rooms.snapshot()}

    def notices(self):
        return list(self.service._notices.sent)


class LoginTest(RoomsFixture):
    def test_the_scheduler_is_the_teacher_and_others_get_the_role_they_ask_for(self):
        self.schedule_room("500", 5)
        cases = [  # uid, asked role, role given
            (TEACHER, 2, 1), (STUDENT, 2, 2), (OTHER, 4, 4), (4004, None, 2),
            (6006, 0, 2), (7007, True, 2)]
        for uid, asked, given in cases:
            with self.subTest(uid=uid):
                login = self.login("500", uid, asked)
                self.assertEqual(login["data"]["user"]["role"], given)
                self.assertEqual(self.large_class_record("500", uid)["role"], given)

    def test_a_class_has_one_teacher(self):
        # Its scheduler, in or out; without one, the first teacher in.
        self.schedule_room("500", 5)
        self.assertEqual(self.command({"cmd": "add", "room_id": "730012345", "room_type": 1}),
                         {"ok": True})
        cases = [  # room ID, uid, asked role, answer code, role given
            ("500", 5005, 1, 2, None), ("500", TEACHER, 1, 0, 1), ("500", 5005, 1, 2, None),
            ("500", 5005, 2, 0, 2), ("730012345", STUDENT, 1, 0, 1),
            ("730012345", OTHER, 1, 2, None), ("730012345", STUDENT, 1, 0, 1)]
        for room_id, uid, asked, code, given in cases:
            with self.subTest(room_id=room_id, uid=uid, asked=asked):
                login = self.login(room_id, uid, asked)
                self.assertEqual(login.get("ret", login).get("code"), code, login)
                members = {m["uid"]: m for m in self.rooms()[room_id]["members"]}
                self.assertEqual(members[uid]["role"] if uid in members else None, given)
        # Once the first teacher has gone, another may take the class.
        self.call("/room/v2/quit", "730012345", STUDENT)
        self.assertEqual(self.login("730012345", OTHER, 1)["data"]["user"]["role"], 1)

    def test_a_room_has_its_scheduled_type_and_a_class_never_scheduled_is_refused(self):
        self.schedule_room("300", 3)
        self.schedule_room("301", 0)
        for command in ({"cmd": "add", "room_id": "730012345", "room_type": 5},
                        {"cmd": "add", "room_id": "730054321"}):
            self.assertEqual(self.command(command), {"ok": True})
        cases = [  # room ID, type, subject
            ("300", 3, "class"), ("301", 1, "class"), ("300", 3, "class"),
            ("730012345", 5, "730012345"), ("730054321", 1, "730054321")]
        for room_id, room_type, subject in cases:
            with self.subTest(room_id=room_id):
                login = self.login(room_id, STUDENT, 2)
                room = login["data"]["room"]
                self.assertEqual((room["room_id"], room["room_type"], room["subject"]),
                                 (room_id, room_type, subject))
                self.assertGreater(login["ret"]["timestamp"], 0)
        # As the services answer a class that does not exist: no room is made.
        self.schedule._cancel({"room_id": "301", "uid": TEACHER})
        for room_id in ("301", "123456", "12345678901234567890", "abc", ""):
            with self.subTest(room_id=room_id):
                self.assertEqual(self.login(room_id, STUDENT, 2),
                                 {"code": 20001, "message": "conference not exist"})
        self.assertFalse(self.command({"cmd": "add", "room_id": "abc"})["ok"])
        self.assertEqual(set(self.rooms()), {"300", "301", "730012345", "730054321"})

    def test_the_attend_sets_share_limits_above_zero_so_a_member_may_share(self):
        self.schedule_room("300", 3)
        configs = self.login("300", TEACHER, 1)["data"]["configs"]
        for key in ("max_whiteboard_count", "max_file_share_count", "max_media_share_count"):
            with self.subTest(key=key):
                self.assertIsInstance(configs.get(key), int)
                self.assertGreater(configs[key], 0)

    def test_the_attend_carries_the_scheduled_start_and_no_start_where_none_was_scheduled(self):
        cases = [  # room ID, scheduled begin (ms; None: added with none), start time told
            ("310", 1767225600000, 1767225600000), ("311", 0, None), ("312", "1767225600000", None),
            ("123457", None, None)]
        for room_id, begin, told in cases:
            with self.subTest(room_id=room_id):
                if begin is None:
                    self.command({"cmd": "add", "room_id": room_id})
                else:
                    self.schedule_room(room_id, 1)
                    with self.schedule.lock:
                        self.schedule.rooms[room_id]["begin_timestamp"] = begin
                room = self.login(room_id, STUDENT, 2)["data"]["room"]
                self.assertEqual(room.get("start_time"), told)

    def test_the_attend_names_the_scheduled_host_before_and_after_they_come_in(self):
        cases = [  # room ID, scheduled host name, told before the host is in
            ("320", "Teacher Lin", "Teacher Lin"), ("321", "", None), ("322", 7, None)]
        for room_id, host_name, told in cases:
            with self.subTest(room_id=room_id):
                self.schedule.schedule(room_id, {"room_type": 5, "subject": "class",
                                                 "host": {"uid": TEACHER, "name": host_name}},
                                       TEACHER)
                room = self.login(room_id, STUDENT, 2)["data"]["room"]
                self.assertEqual(room.get("host_name"), told)
                # The host's own name once they are in.
                self.login(room_id, TEACHER, 1, name="Lin in class")
                room = self.login(room_id, STUDENT + 1, 2)["data"]["room"]
                self.assertEqual(room.get("host_name"), "Lin in class")

    def test_the_attend_carries_the_classs_on_stage_limit(self):
        self.schedule_room("301", 5)
        self.assertEqual(self.login("301", TEACHER, 1)["data"]["room"]["max_onstage_count"], 2)
        for room_id, scheduled, limit in (("302", 4, 4), ("303", 0, 2), ("304", "4", 2)):
            with self.subTest(scheduled=scheduled):
                self.schedule_room(room_id, 5)
                with self.schedule.lock:
                    self.schedule.rooms[room_id]["settings"] = {"max_onstage_count": scheduled}
                reply = self.login(room_id, TEACHER, 1)
                self.assertEqual(reply["data"]["room"]["max_onstage_count"], limit)

    def test_the_large_class_teachers_own_record_has_name_role_stage_and_no_wait(self):
        self.schedule_room("500", 5)
        self.login("500", TEACHER, 1, name="Ann")
        self.login("500", STUDENT, 2, name="Bob")
        teacher = self.large_class_record("500", TEACHER)
        self.assertEqual((teacher["uid"], teacher["nick_name"], teacher["role"]),
                         (TEACHER, "Ann", 1))
        self.assertEqual((teacher["wait"], teacher["onstage_state"]), (1, 2))
        student = self.large_class_record("500", STUDENT)
        self.assertEqual((student["role"], student["onstage_state"]), (2, 1))
        self.assertEqual(self.rooms()["500"]["on_stage"], [TEACHER])

    def test_only_a_one_to_one_class_enters_members_with_camera_and_microphone_on(self):
        for room_id, room_type, switch in (("100", 1, 1), ("300", 3, 2), ("500", 5, 1)):
            with self.subTest(room_type=room_type):
                self.schedule_room(room_id, room_type)
                user = self.login(room_id, STUDENT, 2)["data"]["user"]
                self.assertEqual((user["camera"], user["mic"]), (switch, switch))


class LargeClassTest(RoomsFixture):
    def setUp(self):
        super().setUp()
        self.schedule_room("500", 5)
        self.login("500", TEACHER, 1, name="Ann")

    def test_the_class_begins_for_every_member_when_the_teacher_sets_its_status(self):
        before = self.data("/large_room/get_room_info", "500", TEACHER)["room"]
        self.assertEqual((before["status"], before["seq"]), (1, 0))
        self.data("/large_room/set_room_info", "500", TEACHER, type=11, status=2)
        [notice] = self.notices()
        self.assertEqual((notice["cmd"], notice["room_id"], notice["key"]),
                         ("set_extra_info", "500", "room_broadcast"))
        value = local_services.json.loads(notice["value"])
        self.assertEqual(value["cmd"], 5001)
        self.assertGreater(value["timestamp"], 0)
        self.assertEqual({key: value["data"][key] for key in
                          ("seq", "type", "status", "operator_uid", "operator_name")},
                         {"seq": 1, "type": 11, "status": 2, "operator_uid": TEACHER,
                          "operator_name": "Ann"})
        self.assertGreater(value["data"]["status_ch_time"], 0)
        after = self.data("/large_room/get_room_info", "500", TEACHER)["room"]
        self.assertEqual((after["status"], after["seq"]), (2, 1))
        self.assertEqual(self.data("/large_room/heartbeat", "500", TEACHER)["room_state_seq"], 1)
        # A student who joins later enters a class under way.
        self.assertEqual(self.login("500", STUDENT, 2)["data"]["room"]["status"], 2)

    def test_a_change_without_room_fields_moves_nothing_and_tells_nobody(self):
        self.data("/large_room/set_room_info", "500", TEACHER, type=11)
        self.assertEqual(self.notices(), [])
        self.assertEqual(self.data("/large_room/heartbeat", "500", TEACHER)["room_state_seq"], 0)

    def test_an_accepted_stage_invitation_puts_the_invitee_on_stage(self):
        self.login("500", STUDENT, 2, name="Bob")
        self.data("/large_room/invite_onstage", "500", TEACHER, target_uid=STUDENT)
        [invite] = self.notices()
        self.assertEqual((invite["cmd"], invite["to"]), ("custom_command", [str(STUDENT)]))
        text = local_services.json.loads(invite["text"])
        self.assertEqual((text["cmd"], text["data"]["uid"], text["data"]["nick_name"]),
                         (12003, TEACHER, "Ann"))
        personal = self.data("/large_room/heartbeat", "500", STUDENT)["gb_personal_state_seq"]
        # The answer names the inviter before the common "uid" of the invitee.
        self.data("/large_room/response_onstage_invite", "500", STUDENT, response=2,
                  uid=TEACHER)
        self.assertEqual(self.rooms()["500"]["on_stage"], [TEACHER, STUDENT])
        self.assertEqual(self.data("/large_room/heartbeat", "500", STUDENT)
                         ["gb_personal_state_seq"], personal + 1)
        self.data("/large_room/ask_leave_stage", "500", TEACHER, target_uid=STUDENT)
        self.assertEqual(self.rooms()["500"]["on_stage"], [TEACHER])

    def test_a_refused_invitation_is_told_to_the_inviter_alone(self):
        self.login("500", STUDENT, 2, name="Bob")
        self.data("/large_room/response_onstage_invite", "500", STUDENT, response=1,
                  uid=TEACHER)
        [refusal] = self.notices()
        text = local_services.json.loads(refusal["text"])
        self.assertEqual((refusal["to"], text["cmd"], text["data"]),
                         ([str(TEACHER)], 12004, {"operator_uid": STUDENT,
                                                  "operator_name": "Bob"}))
        self.assertEqual(self.rooms()["500"]["on_stage"], [TEACHER])

    def test_user_info_answers_the_asked_members_as_an_attendee_list_with_their_number(self):
        self.login("500", STUDENT, 2, name="Bob")
        self.data("/large_room/set_user_info", "500", STUDENT, camera=2)
        cases = [  # members asked, IDs answered
            ({"target_uids": [STUDENT, TEACHER]}, [STUDENT, TEACHER]),
            ({"target_uids": [str(STUDENT), 9999, STUDENT]}, [STUDENT]),
            ({"target_uids": []}, []),
            ({}, [TEACHER])]
        for asked, uids in cases:
            with self.subTest(asked=asked):
                data = self.data("/large_room/get_user_info", "500", TEACHER, **asked)
                self.assertEqual([one["uid"] for one in data["attendee_list"]], uids)
                self.assertEqual(data["gb_personal_state_seq"],
                                 self.rooms()["500"]["seqs"]["gb_personal_state_seq"])
        [student] = self.data("/large_room/get_user_info", "500", TEACHER,
                              target_uids=[STUDENT])["attendee_list"]
        self.assertEqual((student["nick_name"], student["role"], student["camera"]),
                         ("Bob", 2, 2))

    def test_the_online_list_pages_through_the_members(self):
        for uid in (STUDENT, OTHER):
            self.login("500", uid, 2)
        cases = [(1, 1, [STUDENT]), (0, 2, [TEACHER, STUDENT]), (2, 300, [OTHER]),
                 (3, 1, []), (0, 0, [TEACHER, STUDENT, OTHER]), (-1, 1, [TEACHER])]
        for start, size, uids in cases:
            with self.subTest(start=start, size=size):
                page = self.data("/large_room/get_online_list", "500", TEACHER,
                                 page_start=start, page_size=size)
                self.assertEqual(page["online_num"], 3)
                self.assertEqual([user["uid"] for user in page["online_list"]], uids)


class MembersTest(RoomsFixture):
    FAMILIES = [("/meeting_room/", 1), ("/edu_1v1_room/", 3), ("/large_room/", 5)]

    def test_joins_switches_and_quits_move_the_numbers_the_heartbeat_tells(self):
        for family, room_type in self.FAMILIES:
            with self.subTest(family=family):
                room_id = str(room_type) * 3
                self.schedule_room(room_id, room_type)
                self.login(room_id, TEACHER, 1)
                beat = self.data(family + "heartbeat", room_id, TEACHER)
                self.login(room_id, STUDENT, 2)
                joined = self.data(family + "heartbeat", room_id, TEACHER)
                self.assertEqual(joined["attendee_list_seq"], beat["attendee_list_seq"] + 1)
                # The camera turned the other way from how it entered.
                camera = 1 if room_type == 3 else 2
                self.data(family + "set_user_info", room_id, STUDENT, camera=camera, mic=7)
                switched = self.data(family + "heartbeat", room_id, TEACHER)
                self.assertEqual(switched["gb_personal_state_seq"],
                                 joined["gb_personal_state_seq"] + 1)
                listed = self.data(family + "get_attendee_list", room_id, TEACHER)
                student = [m for m in listed["attendee_list"] if m["uid"] == STUDENT][0]
                self.assertEqual((student["camera"], student["mic"]), (camera, 1 + (room_type == 3)))
                self.assertEqual(self.service._next_reply(
                    "/room/v2/quit", [["room_id", room_id], ["uid", TEACHER]]), {"code": 0})
                left = self.data(family + "get_attendee_list", room_id, STUDENT)
                self.assertEqual([m["uid"] for m in left["attendee_list"]], [STUDENT])
                self.assertEqual(left["attendee_list_seq"], switched["attendee_list_seq"] + 1)

    def test_a_member_whose_heartbeats_stop_is_dropped_after_four_periods_as_by_a_quit(self):
        self.assertEqual(local_services.state.SILENCE_LIMIT_S, 12)
        for family, room_type in self.FAMILIES + [("/live_room/", 2)]:
            with self.subTest(family=family):
                room_id = str(room_type) * 4
                self.schedule_room(room_id, room_type)
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, 2)
                self.login(room_id, OTHER, 2)
                start = self.now
                beat = "key_role_heartbeat" if room_type == 2 else "heartbeat"
                seq = self.rooms()[room_id]["seqs"]["attendee_list_seq"]
                # The teacher beats each period, the student beats once a
                # period after its login and stops, the other never beats.
                dropped = lambda: [pair for pair in self.service.drop_silent_members()
                                   if pair[0] == room_id]
                for beat_time in (3, 6, 9, 12):
                    self.now = start + beat_time
                    self.data(family + beat, room_id, TEACHER)
                    if beat_time == 3:
                        self.data(family + beat, room_id, STUDENT)
                    self.assertEqual(dropped(), [])
                self.now = start + 12.5
                self.assertEqual(dropped(), [(room_id, OTHER)])
                self.now = start + 15
                self.assertEqual(dropped(), [])
                self.now = start + 15.5
                self.assertEqual(dropped(), [(room_id, STUDENT)])
                after = self.rooms()[room_id]
                self.assertEqual([m["uid"] for m in after["members"]], [TEACHER])
                self.assertEqual(after["seqs"]["attendee_list_seq"], seq + 2)
                if room_type != 2:
                    self.assertEqual(self.data(family + beat, room_id, TEACHER)["interval"], 3)
                # A member heard of again after its drop is not brought back.
                self.data(family + beat, room_id, STUDENT)
                self.assertEqual(len(self.rooms()[room_id]["members"]), 1)

    def test_a_stall_of_the_services_own_is_nobodys_silence(self):
        # The sweeps run once a second (self.now moved as the clock does);
        # the service stops for `stall` seconds after the members' last
        # beats, then its sweeps run on.
        room_id = "7171"
        self.schedule_room(room_id, 1)
        for stall in (10, 26, 35):
            with self.subTest(stall=stall):
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, 2)
                swept = lambda: [pair for pair in self.service.sweep() if pair[0] == room_id]
                self.assertEqual(swept(), [])
                self.now += 1
                self.assertEqual(swept(), [])
                self.now += stall
                self.assertEqual(swept(), [])
                # Once it runs again, the silence counts: the teacher beats,
                # the student has gone quiet for good.
                for _ in range(10):
                    self.now += 1
                    self.data("/meeting_room/heartbeat", room_id, TEACHER)
                    self.assertEqual(swept(), [], self.now)
                self.now += 1
                self.data("/meeting_room/heartbeat", room_id, TEACHER)
                self.assertEqual(swept(), [(room_id, STUDENT)])
                self.assertEqual([m["uid"] for m in self.rooms()[room_id]["members"]], [TEACHER])
                self.service._next_reply("/room/v2/quit", [["room_id", room_id], ["uid", TEACHER]])
        # A late sweep on a loaded machine (within two periods) is no stall.
        self.login(room_id, STUDENT, 2)
        for _ in range(6):
            self.now += 2
            self.service.sweep()
        self.now += 0.5
        self.assertEqual(self.service.sweep(), [(room_id, STUDENT)])

    def user_status_told(self):
        """The members' changes told at once: (form, data) each, oldest first."""
        told = []
        for notice in self.notices():
            if notice["cmd"] == "custom_command":
                command = json.loads(notice["text"])
            elif notice["cmd"] == "set_extra_info" and notice["key"] == "room_broadcast":
                command = json.loads(notice["value"])
            else:
                continue
            if command["cmd"] in (2002, 5002):
                told.append((command["cmd"], command["data"]))
        return told

    def test_each_change_of_a_members_record_is_told_at_once_with_its_number(self):
        cases = [  # room type, path, asker, fields, status type, uid changed
            (1, "/meeting_room/set_user_info", TEACHER, {"target_uid": STUDENT, "mic": 2}, 3,
             STUDENT),
            (3, "/edu_1v1_room/set_user_info", STUDENT, {"camera": 1}, 2, STUDENT),
            (1, "/meeting_room/set_user_info", TEACHER, {"target_uid": STUDENT, "wait": 2}, 4,
             STUDENT),
            (1, "/meeting_room/set_user_info", STUDENT, {"camera": 2, "mic": 2}, -1, STUDENT),
            (1, "/meeting_room/set_user_info", TEACHER,
             {"target_uid": STUDENT, "can_share": 1, "can_draw": 1}, 5, STUDENT),
            (5, "/large_room/set_user_info", TEACHER, {"target_uid": STUDENT, "can_draw": 2}, 6,
             STUDENT),
            (5, "/large_room/disable_chat", TEACHER, {"target_uid": STUDENT}, 9, STUDENT),
            (1, "/room/set_assistant", TEACHER, {"type": 0, "assistant_id": str(STUDENT)}, 1,
             STUDENT),
            (5, "/large_room/response_onstage_invite", STUDENT, {"response": 2}, 7, STUDENT),
            (5, "/large_room/ask_leave_stage", TEACHER, {"target_uid": TEACHER}, 7, TEACHER),
        ]
        for number, (room_type, path, asker, fields, kind, uid) in enumerate(cases):
            with self.subTest(path=path, fields=fields):
                room_id = str(700 + number)
                self.schedule_room(room_id, room_type)
                self.login(room_id, TEACHER, 1, name="Ann")
                self.login(room_id, STUDENT, 2, name="Bob")
                before = len(self.user_status_told())
                self.data(path, room_id, asker, **fields)
                told = self.user_status_told()[before:]
                seq = self.rooms()[room_id]["seqs"]["gb_personal_state_seq"]
                record = [m for m in self.rooms()[room_id]["members"] if m["uid"] == uid][0]
                operator = {TEACHER: "Ann", STUDENT: "Bob"}[asker]
                self.assertEqual(told, [(5002 if room_type == 5 else 2002,
                                         {"gb_personal_state_seq": seq, "type": kind,
                                          "users": [record], "operator_uid": asker,
                                          "operator_name": operator})])
                # The same again changes nothing: nothing is told, no number moves.
                if path.endswith("set_user_info"):
                    self.data(path, room_id, asker, **fields)
                    self.assertEqual(len(self.user_status_told()), before + 1)
                    self.assertEqual(
                        self.rooms()[room_id]["seqs"]["gb_personal_state_seq"], seq)

    def test_a_live_rooms_member_changes_are_told_by_its_own_calls(self):
        self.schedule_room("800", 2)
        self.login("800", TEACHER, 1)
        self.data("/live_room/set_user_info", "800", TEACHER, camera=2)
        self.assertEqual(self.user_status_told(), [])

    def test_a_quit_of_someone_not_in_the_room_moves_nothing(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1)
        before = self.data("/meeting_room/heartbeat", "100", TEACHER)
        self.service._next_reply("/room/v2/quit", [["room_id", "100"], ["uid", OTHER]])
        self.service._next_reply("/room/v2/quit", [["room_id", "999"], ["uid", TEACHER]])
        self.assertEqual(self.data("/meeting_room/heartbeat", "100", TEACHER), before)

    def test_a_slow_quit_is_carried_out_after_an_attend_that_came_in_behind_it(self):
        control = ControlChannel()
        self.service.register_commands(control)
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1)
        self.login("100", STUDENT, 2)
        control._dispatch(json.dumps({"cmd": "slow_quits", "ms": 300}))
        quit = threading.Thread(target=self.service._next_reply, args=(
            "/room/v2/quit", [["room_id", "100"], ["uid", STUDENT]]))
        quit.start()
        self.login("100", STUDENT, 2)
        self.assertIn(STUDENT, [m["uid"] for m in self.rooms()["100"]["members"]])
        quit.join()
        self.assertEqual([m["uid"] for m in self.rooms()["100"]["members"]], [TEACHER])
        self.assertEqual(control._dispatch(json.dumps({"cmd": "quits"})),
                         {"quits": [{"room_id": "100", "uid": STUDENT}], "ok": True})
        for bad in (-1, "5", True):
            with self.subTest(ms=bad):
                self.assertFalse(control._dispatch(
                    json.dumps({"cmd": "slow_quits", "ms": bad}))["ok"])

    def test_the_time_request_answers_the_services_clock(self):
        before = local_services.state.now_ms()
        reply = self.service._next_reply("/misc/get_timestamp", [["uid", TEACHER]])
        self.assertLessEqual(before, reply["data"]["timestamp"])
        self.assertLessEqual(reply["data"]["timestamp"], local_services.state.now_ms())

    def test_an_attendee_becomes_an_assistant_host_and_back_and_nobody_else_does(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1)
        self.login("100", STUDENT, 2)

        def role_of(uid):
            listed = self.data("/meeting_room/get_attendee_list", "100", TEACHER)
            return [m["role"] for m in listed["attendee_list"] if m["uid"] == uid][0]

        before = self.data("/meeting_room/heartbeat", "100", TEACHER)
        self.data("/room/set_assistant", "100", TEACHER, assistant_id=str(STUDENT), type=0)
        self.assertEqual(role_of(STUDENT), 4)
        self.assertEqual(self.data("/meeting_room/heartbeat", "100", TEACHER)
                         ["gb_personal_state_seq"], before["gb_personal_state_seq"] + 1)
        for refused in ({"assistant_id": str(TEACHER), "type": 0},
                        {"assistant_id": str(OTHER), "type": 0}):
            with self.subTest(**refused):
                self.assertNotEqual(
                    self.call("/room/set_assistant", "100", TEACHER, **refused).get("code"), 0)
        self.data("/room/set_assistant", "100", TEACHER, assistant_id=str(STUDENT), type=1)
        self.assertEqual((role_of(STUDENT), role_of(TEACHER)), (2, 1))

    def test_a_meeting_rooms_status_change_is_sent_to_every_member(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1, name="Ann")
        self.data("/meeting_room/set_room_info", "100", TEACHER, type=3, allow_chat=1)
        [notice] = self.notices()
        text = local_services.json.loads(notice["text"])
        self.assertEqual((notice["cmd"], notice["to"], text["cmd"]),
                         ("custom_command", [], 2001))
        self.assertEqual({key: text["data"][key] for key in ("seq", "type", "allow_chat")},
                         {"seq": 1, "type": 3, "allow_chat": 1})
        self.assertEqual(self.data("/meeting_room/get_room_info", "100", TEACHER)["allow_chat"],
                         1)


class RightsTest(RoomsFixture):
    def test_a_large_class_student_enters_without_share_and_draw_rights(self):
        cases = [  # room type, role asked, can_share and can_draw at entry
            (5, 2, 1), (5, 4, 2), (1, 2, 2), (3, 2, 2)]
        for number, (room_type, role, rights) in enumerate(cases):
            with self.subTest(room_type=room_type, role=role):
                room_id = str(900 + number)
                self.schedule_room(room_id, room_type)
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, role)
                members = {m["uid"]: m for m in self.rooms()[room_id]["members"]}
                self.assertEqual((members[STUDENT]["can_share"], members[STUDENT]["can_draw"]),
                                 (rights, rights))
                self.assertEqual((members[TEACHER]["can_share"], members[TEACHER]["can_draw"]),
                                 (2, 2))

    def test_rights_are_granted_by_a_manager_and_never_taken_by_a_student(self):
        cases = [  # room type, asker, fields, code, student's (can_share, can_draw) after
            (5, STUDENT, {"can_draw": 2}, 2, (1, 1)),
            (5, STUDENT, {"can_share": 2, "can_draw": 2}, 2, (1, 1)),
            (5, STUDENT, {"target_uid": OTHER, "can_draw": 2}, 2, (1, 1)),
            (1, STUDENT, {"target_uid": OTHER, "can_draw": 1}, 2, (2, 2)),
            (5, TEACHER, {"target_uid": STUDENT, "can_draw": 2}, 0, (1, 2)),
            (5, OTHER, {"target_uid": STUDENT, "can_share": 2}, 0, (2, 1)),
            (5, STUDENT, {"camera": 2}, 0, (1, 1)),
        ]
        for number, (room_type, asker, fields, code, after) in enumerate(cases):
            with self.subTest(room_type=room_type, asker=asker, fields=fields):
                room_id = str(920 + number)
                family = "large_room" if room_type == 5 else "meeting_room"
                self.schedule_room(room_id, room_type)
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, 2)
                self.login(room_id, OTHER, 4)
                reply = self.call("/%s/set_user_info" % family, room_id, asker, **fields)
                self.assertEqual(reply.get("code", 0), code, reply)
                members = {m["uid"]: m for m in self.rooms()[room_id]["members"]}
                self.assertEqual((members[STUDENT]["can_share"], members[STUDENT]["can_draw"]),
                                 after)
                self.assertEqual((members[OTHER]["can_share"], members[OTHER]["can_draw"]),
                                 (2, 2))

    def test_a_share_is_closed_for_the_room_by_its_creator_or_a_manager_only(self):
        cases = [  # creator, closer, code
            (TEACHER, STUDENT, 2), (OTHER, STUDENT, 2), (STUDENT, STUDENT, 0),
            (STUDENT, TEACHER, 0), (TEACHER, OTHER, 0), (TEACHER, OUTSIDER, 10005)]
        for number, (creator, closer, code) in enumerate(cases):
            with self.subTest(creator=creator, closer=closer):
                room_id = str(940 + number)
                self.schedule_room(room_id, 1)
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, 2)
                self.login(room_id, OTHER, 4)
                made = self.data("/meeting_room/create_share", room_id, creator,
                                 title="Board", type=1)["id"]
                before = len(self.notices())
                reply = self.call("/meeting_room/close_share", room_id, closer, ids=[made])
                self.assertEqual(reply.get("code", 0), code, reply)
                left = [share["id"] for share in self.rooms()[room_id]["shares"]]
                self.assertEqual(left, [] if code == 0 else [made])
                if code:
                    self.assertEqual(len(self.notices()), before)


class SharesTest(RoomsFixture):
    def told(self):
        """What the rooms sent, as (number, data): broadcasts and commands."""
        out = []
        for notice in self.notices():
            text = notice.get("value") if notice["cmd"] == "set_extra_info" else notice["text"]
            message = local_services.json.loads(text)
            out.append((message["cmd"], message["data"]))
        return out

    def test_a_share_is_listed_made_current_and_puts_the_room_in_share_mode(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1, name="Ann")
        made = self.data("/meeting_room/create_share", "100", TEACHER, title="Board", type=1,
                         meta_data="{}", video_play_state=1)
        [(mode_number, mode), (list_number, listed)] = self.told()
        self.assertEqual((mode_number, mode["room_mode"], mode["type"]), (2001, 2, 10))
        self.assertEqual(list_number, 3001)
        self.assertEqual({key: listed[key] for key in ("seq", "delta", "reason", "operator_uid")},
                         {"seq": 1, "delta": 1, "reason": 1, "operator_uid": TEACHER})
        [record] = listed["change_list"]
        self.assertEqual((record["id"], record["type"], record["creator_id"],
                          record["creator_name"], record["video_play_state"]),
                         (made["id"], 1, TEACHER, "Ann", 1))
        self.assertEqual(listed["cur_share"], {"seq": 1, "id": made["id"]})
        self.assertEqual(self.data("/meeting_room/get_share_list", "100", STUDENT),
                         {"seq": 1, "share_list": [record]})
        self.assertEqual(self.data("/meeting_room/get_current_share", "100", STUDENT),
                         {"seq": 1, "id": made["id"]})
        beat = self.data("/meeting_room/heartbeat", "100", STUDENT)
        self.assertEqual((beat["share_list_seq"], beat["room_cur_share_seq"]), (1, 1))
        self.assertEqual(self.data("/meeting_room/get_room_info", "100", TEACHER)["room_mode"], 2)

    def test_states_switches_and_closes_are_told_and_closing_the_current_one_ends_share_mode(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1)
        first = self.data("/meeting_room/create_share", "100", TEACHER, title="a", type=2)["id"]
        second = self.data("/meeting_room/create_share", "100", TEACHER, title="b", type=3)["id"]
        self.service._notices.sent.clear()
        self.data("/meeting_room/set_share_state", "100", TEACHER, id=first, sheet_index=3,
                  video_play_state=0)
        self.assertEqual(self.told(), [(3003, {"id": first, "sheet_index": 3, "seq": 3})])
        self.service._notices.sent.clear()
        # Unknown shares: refused, nothing told.
        for path, members in (("switch_share", {"id": "zz"}), ("set_share_state", {"id": "zz"})):
            with self.subTest(path=path):
                self.assertNotEqual(self.call("/meeting_room/" + path, "100", TEACHER,
                                              **members).get("code", 0), 0)
        self.assertEqual(self.told(), [])
        self.data("/meeting_room/switch_share", "100", TEACHER, id=first)
        [(number, switched)] = self.told()
        self.assertEqual((number, switched["id"], switched["seq"]), (3002, first, 3))
        self.service._notices.sent.clear()
        # Closing a share that is not current keeps the mode.
        self.data("/meeting_room/close_share", "100", TEACHER, ids=[second])
        [(number, closed)] = self.told()
        self.assertEqual((number, closed["delta"], closed["reason"], closed["change_list"]),
                         (3001, -1, 2, [{"id": second}]))
        self.assertNotIn("cur_share", closed)
        self.service._notices.sent.clear()
        self.data("/meeting_room/close_share", "100", TEACHER, ids=[first, "zz"])
        [(mode_number, mode), (number, closed)] = self.told()
        self.assertEqual((mode_number, mode["room_mode"]), (2001, 1))
        self.assertEqual(closed["cur_share"], {"seq": 4, "id": ""})
        self.assertEqual(self.data("/meeting_room/get_share_list", "100", TEACHER)["share_list"],
                         [])

    def test_a_lost_list_broadcast_still_moves_the_numbers_the_heartbeat_tells(self):
        self.schedule_room("100", 1)
        self.login("100", TEACHER, 1)
        made = self.data("/meeting_room/create_share", "100", TEACHER, title="a", type=4)["id"]
        self.service._notices.sent.clear()
        command = ControlChannel()
        self.service.register_commands(command)
        self.assertEqual(command._dispatch(json.dumps(
            {"cmd": "lose_broadcasts", "number": 3001})), {"ok": True})
        self.data("/meeting_room/close_share", "100", TEACHER, ids=[made])
        [(mode_number, mode)] = self.told()
        self.assertEqual((mode_number, mode["room_mode"]), (2001, 1))
        beat = self.data("/meeting_room/heartbeat", "100", TEACHER)
        self.assertEqual((beat["share_list_seq"], beat["room_cur_share_seq"]), (2, 2))
        # One only: the next change is told again.
        self.data("/meeting_room/create_share", "100", TEACHER, title="b", type=4)
        self.assertEqual([number for number, _ in self.told()], [2001, 2001, 3001])


    def test_a_new_session_of_a_member_ends_the_shares_of_its_old_one(self):
        cases = [  # room, how the member comes back, its attend type, its shares closed
            ("100", "started again while still held", 1, True),
            ("101", "started again after it was dropped", 1, True),
            ("102", "attending again from the same session", 2, False),
        ]
        for room_id, how, attend_type, closed in cases:
            with self.subTest(how=how):
                self.schedule_room(room_id, 1)
                self.login(room_id, TEACHER, 1)
                self.login(room_id, STUDENT, 2, name="Bob")
                board = self.data("/meeting_room/create_share", room_id, TEACHER, title="b",
                                  type=1)["id"]
                deck = self.data("/meeting_room/create_share", room_id, STUDENT, title="d",
                                 type=2)["id"]
                screen = self.data("/meeting_room/create_share", room_id, STUDENT, title="s",
                                   type=4)["id"]
                if how.endswith("dropped"):
                    self.now += 60
                    self.data("/meeting_room/heartbeat", room_id, TEACHER)
                    self.service.sweep()
                    self.assertNotIn(STUDENT,
                                     [m["uid"] for m in self.rooms()[room_id]["members"]])
                self.service._notices.sent.clear()
                self.service._next_reply("/room/v2/login", [
                    ["room_id", room_id], ["uid", STUDENT], ["nick_name", "Bob"], ["role", 2],
                    ["app_id", 1000001], ["attend_type", attend_type]])
                room = self.rooms()[room_id]
                self.assertEqual([share["id"] for share in room["shares"]],
                                 [board, deck] if closed else [board, deck, screen])
                self.assertEqual(room["current_share"], "" if closed else screen)
                lists = [data for number, data in self.told() if number == 3001]
                self.assertEqual([(data["change_list"], data["delta"], data["operator_uid"],
                                   data.get("cur_share", {}).get("id")) for data in lists],
                                 [([{"id": screen}], -1, STUDENT, "")] if closed else [])


class NoticesTest(unittest.TestCase):
    class Relay:
        """Runs commands at once, as the relay's loop would; refuses rooms
        named "refused"."""

        def __init__(self):
            self.commands = []

        def call(self, function):
            return function()

        def cmd_set_extra_info(self, command):
            if command["room_id"] == "refused":
                raise RuntimeError("refused")
            self.commands.append(("extra_info", command["room_id"], command["key"]))

        def cmd_custom_command(self, command):
            self.commands.append(("custom_command", command["room_id"], tuple(command["to"])))

    def test_what_a_call_queued_goes_out_in_order_on_flush_past_a_refusal(self):
        relay = self.Relay()
        notices = local_services.Notices(relay)
        notices.broadcast("500", 5001, {"seq": 1})
        notices.extra_info("refused", "room_broadcast", {})
        notices.command(100, 12003, {}, to=[TEACHER])
        self.assertEqual(relay.commands, [])
        notices.flush()
        self.assertEqual(relay.commands, [("extra_info", "500", "room_broadcast"),
                                          ("custom_command", "100", (str(TEACHER),))])
        self.assertEqual(len(notices.sent), 3)
        notices.flush()
        self.assertEqual(len(relay.commands), 2)


class LiveRoomTest(RoomsFixture):
    def test_key_roles_and_the_live_state(self):
        self.schedule_room("200", 2)
        for uid, role in ((TEACHER, 1), (STUDENT, 2), (OTHER, 8), (4004, 32)):
            self.login("200", uid, role)
        roles = self.data("/live_room/get_key_role_list", "200", TEACHER)
        self.assertEqual([user["uid"] for user in roles["key_role_list"]], [TEACHER, OTHER, 4004])
        beat = self.data("live_room/key_role_heartbeat", "200", TEACHER)
        self.assertEqual((beat["key_role_list_seq"], beat["online_count"]), (roles["seq"], 4))
        self.data("/live_room/set_user_info", "200", TEACHER, target_uid=OTHER, camera=2)
        guest = self.data("/live_room/get_user_info", "200", TEACHER, target_uid=OTHER)
        self.assertEqual((guest["uid"], guest["camera"], guest["enable_share"]), (OTHER, 2, 2))
        for call, live_state in (("start_live", 1), ("pause_live", 2), ("resume_live", 1)):
            self.data("/live_room/" + call, "200", TEACHER)
            value = local_services.json.loads(self.notices()[-1]["value"])
            self.assertEqual(value["live_state"], live_state)
            self.assertEqual(self.data("/live_room/get_room_info", "200", TEACHER)["live_state"],
                             live_state)
        self.assertEqual(self.notices()[-1]["key"], "liveroomcontrol_live_state")


class ChatLineTest(RoomsFixture):
    def test_a_line_gets_an_id_and_goes_to_the_others_as_its_sender_wrote_it(self):
        self.schedule_room("300", 1)
        self.login("300", TEACHER, 1, name="Ann")
        self.login("300", STUDENT, 2)
        replies = [self.call("/im/send_message", "300", TEACHER, message_content="it's \"hi\"",
                             message_category=1, message_type=1) for _ in range(2)]
        ids = [reply["data"]["message_id"] for reply in replies]
        self.assertEqual([reply["code"] for reply in replies], [0, 0])
        self.assertEqual(len(set(ids)), 2)
        sent = [notice for notice in self.notices() if notice["cmd"] == "barrage"]
        self.assertEqual(len(sent), 2)
        self.assertEqual((sent[0]["room_id"], sent[0]["from_user_id"], sent[0]["from_user_name"]),
                         ("300", str(TEACHER), "Ann"))
        line = local_services.json.loads(sent[0]["text"])
        self.assertEqual(line, {"message_category": 1, "message_type": 1, "uid": TEACHER,
                                "message_id": ids[0], "nick_name": "Ann",
                                "message_content": "it's \"hi\""})

    def test_a_member_not_in_the_room_sends_nothing(self):
        self.schedule_room("300", 1)
        self.login("300", TEACHER, 1)
        for room_id, uid in (("300", OTHER), ("301", TEACHER)):
            reply = self.call("/im/send_message", room_id, uid, message_content="x")
            self.assertEqual(reply["code"], local_services.NOT_IN_ROOM)
        self.assertFalse([notice for notice in self.notices() if notice["cmd"] == "barrage"])


if __name__ == "__main__":
    unittest.main()
