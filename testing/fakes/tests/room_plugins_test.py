"""A large class's teaching tools, call by call as the client sends them
(the pages' operations under the family's plug-in prefix): what the room
keeps, what a later member reads and what every member is told.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import json
import unittest

from local_rooms_test import OTHER, STUDENT, TEACHER, RoomsFixture

ROOM = "900"
PLUGIN = "/large_room/plugin/"


class PluginsFixture(RoomsFixture):
    def setUp(self):
        super().setUp()
        self.schedule_room(ROOM, 5)
        for uid in (TEACHER, STUDENT):
            self.login(ROOM, uid, 2)

    def page(self, asker, operation, **data):
        # As a page names it: "<tool>_<operation>".
        return self.call(PLUGIN + operation, ROOM, asker, **data)

    def opened(self, asker=STUDENT):
        return self.data(PLUGIN + "get_opened_plugins", ROOM, asker)["plugins"]

    def told(self):
        """The pass-through commands sent, as (sub_cmd, trans_data with its ext
        read), each to every member."""
        told = []
        for notice in self.notices():
            if notice["cmd"] != "custom_command":
                continue
            text = json.loads(notice["text"])
            self.assertEqual((text["cmd"], notice["to"]), (10000, []))
            trans = dict(text["data"]["trans_data"])
            if "ext" in trans:
                trans["ext"] = json.loads(trans["ext"])
            told.append((text["data"]["sub_cmd"], trans))
        return told


class TimerTest(PluginsFixture):
    def test_the_teachers_timer_opens_runs_and_closes_for_every_member(self):
        opened = self.page(TEACHER, "timer_open")
        plugin_id = opened["data"]["plugin_id"]
        self.assertGreater(plugin_id, 0)
        # Opening again keeps the one timer.
        self.assertEqual(self.page(TEACHER, "timer_open")["data"]["plugin_id"], plugin_id)
        page = {"type": 1, "plugin_type": 1,
                "pc": {"url": "/timer/timer.html", "x": -1, "y": -1, "width": 268, "height": 207}}
        self.assertEqual(self.told(), [
            (5001, {"operator_uid": TEACHER, "plugin_id": plugin_id, "ext": page})])

        self.assertEqual(self.page(TEACHER, "timer_start", duration=90), {"code": 0})
        running = self.page(STUDENT, "timer_state")["data"]
        self.assertEqual((running["state"], running["duration"]), ("running", 90))
        self.assertGreater(running["start_time"], 0)
        self.assertEqual(self.told()[-1], (5002, {"operator_uid": TEACHER, "plugin_id": plugin_id,
                                                  "ext": {"type": 2, "param": running}}))

        # A member who comes later finds it open, in the running state.
        self.login(ROOM, OTHER, 2)
        [entry] = self.opened(OTHER)
        self.assertEqual(entry["plugin_id"], plugin_id)
        self.assertEqual(json.loads(entry["ext"]), page)
        self.assertEqual(self.page(OTHER, "timer_state")["data"], running)

        self.assertEqual(self.page(TEACHER, "timer_stop"), {"code": 0})
        self.assertEqual(self.page(OTHER, "timer_state")["data"], {"state": "stopped"})
        self.assertEqual(self.page(TEACHER, "timer_close"), {"code": 0})
        self.assertEqual(self.told()[-1], (5000, {"operator_uid": TEACHER, "plugins": [plugin_id]}))
        self.assertEqual(self.opened(), [])
        # A new one is another plug-in, starting stopped.
        self.assertNotEqual(self.page(TEACHER, "timer_open")["data"]["plugin_id"], plugin_id)
        self.assertEqual(self.page(STUDENT, "timer_state")["data"], {"state": "stopped"})

    def test_a_start_opens_the_timer_it_runs(self):
        self.assertEqual(self.page(TEACHER, "timer_start", duration=5999), {"code": 0})
        self.assertEqual([sub for sub, _ in self.told()], [5001, 5002])
        self.assertEqual(len(self.opened()), 1)

    def test_what_is_not_the_askers_to_do_or_not_a_tool_call_changes_nothing(self):
        self.login(ROOM, OTHER, 4)  # a co-host runs tools too
        self.assertEqual(self.page(OTHER, "timer_open")["data"]["plugin_id"], 1)
        before = self.told()
        cases = [  # asker, operation, data, code
            (STUDENT, "timer_open", {}, 2), (STUDENT, "timer_start", {"duration": 60}, 2),
            (STUDENT, "timer_close", {}, 2), (TEACHER, "timer_start", {"duration": 0}, 4),
            (TEACHER, "timer_start", {"duration": 6000}, 4),
            (TEACHER, "timer_start", {"duration": "60"}, 4),
            (TEACHER, "timer_start", {"duration": 1.5}, 4),
            (TEACHER, "timer_pause", {}, 404), (TEACHER, "dice_open", {}, 404),
            (TEACHER, "timer", {}, 404), (TEACHER, "timer_start_now", {}, 404),
            (TEACHER, "timer/start", {}, 404), (9999, "timer_state", {}, 10005)]
        for asker, operation, data, code in cases:
            with self.subTest(asker=asker, operation=operation, data=data):
                self.assertEqual(self.page(asker, operation, **data)["code"], code)
        self.assertEqual(self.told(), before)
        self.assertEqual(self.page(STUDENT, "timer_state")["data"], {"state": "stopped"})
        self.assertEqual(self.call(PLUGIN + "get_opened_plugins", "404", TEACHER)["code"], 10005)


class QuestionTest(PluginsFixture):
    def test_answers_are_counted_each_member_once_and_each_sees_its_own(self):
        self.login(ROOM, OTHER, 2)
        self.assertEqual(self.page(STUDENT, "clicker_answer", option=0)["code"], 4)
        self.assertEqual(self.page(TEACHER, "clicker_start", option_count=3), {"code": 0})
        plugin_id = self.opened()[0]["plugin_id"]
        self.assertEqual(self.page(STUDENT, "clicker_answer", option=2), {"code": 0})
        self.assertEqual(self.page(OTHER, "clicker_answer", option=2), {"code": 0})
        # A changed answer counts once, for the new option.
        self.assertEqual(self.page(STUDENT, "clicker_answer", option=0), {"code": 0})
        for option in (3, -1, True, "1"):
            with self.subTest(option=option):
                self.assertEqual(self.page(OTHER, "clicker_answer", option=option)["code"], 4)
        sub_cmd, trans = self.told()[-1]
        self.assertEqual((sub_cmd, trans["operator_uid"], trans["plugin_id"]),
                         (5002, STUDENT, plugin_id))
        self.assertEqual(trans["ext"]["param"]["counts"], [1, 0, 1])
        self.assertNotIn("my_option", trans["ext"]["param"])
        mine = {uid: self.page(uid, "clicker_state")["data"]["my_option"]
                for uid in (TEACHER, STUDENT, OTHER)}
        self.assertEqual(mine, {TEACHER: -1, STUDENT: 0, OTHER: 2})

        self.assertEqual(self.page(TEACHER, "clicker_stop"), {"code": 0})
        ended = self.page(OTHER, "clicker_state")["data"]
        self.assertEqual((ended["state"], ended["counts"]), ("ended", [1, 0, 1]))
        self.assertEqual(self.page(OTHER, "clicker_answer", option=1)["code"], 4)
        # Asking again starts from no answers.
        self.assertEqual(self.page(TEACHER, "clicker_start", option_count=2), {"code": 0})
        again = self.page(STUDENT, "clicker_state")["data"]
        self.assertEqual((again["counts"], again["my_option"]), ([0, 0], -1))
        for count in (1, 5, "3"):
            with self.subTest(count=count):
                self.assertEqual(self.page(TEACHER, "clicker_start", option_count=count)["code"], 4)


if __name__ == "__main__":
    unittest.main()
