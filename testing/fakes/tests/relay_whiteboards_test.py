"""The relay room's whiteboards without the network: IDs, audiences, kept
records and what bad input leaves untouched.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from fakelib.whiteboards import RoomWhiteboards, CODE_NO_SUCH_WHITEBOARD  # noqa: E402


def item(gid, points=([0.1, 0.2],), kind=1):
    return {"gid": gid, "type": kind, "points": [list(p) for p in points], "pos": [0, 0]}


class RoomWhiteboardsTest(unittest.TestCase):
    def setUp(self):
        self.room = RoomWhiteboards()

    def create(self, name="b"):
        answers = self.room.handle("wb_create", {"seq": 3, "whiteboard": {
            "name": name, "aspect_width": 16, "aspect_height": 9, "content": "{}"}})
        self.assertEqual([a for a, _ in answers], ["sender", "others"])
        self.assertEqual(answers[0][1]["code"], 0)
        return answers[0][1]["whiteboard"]["id"]

    def test_ids_are_room_unique_and_answers_go_to_their_audiences(self):
        first, second = self.create("one"), self.create("two")
        self.assertNotEqual(first, 0)
        self.assertNotEqual(first, second)
        scroll = self.room.handle("wb_scroll", {"seq": 4, "id": first, "h": 0.4, "v": 0.1,
                                                "step": 2})
        self.assertEqual(scroll[1], ("others", {"op": "wb_scrolled", "id": first, "h": 0.4,
                                                "v": 0.1, "step": 2}))
        self.assertEqual([a for a, _ in self.room.handle("wb_content", {"id": first,
                                                                        "content": "c"})],
                         ["sender", "all"])
        self.assertEqual([a for a, _ in self.room.handle("wb_h5", {"id": first, "h5_extra": ""})],
                         ["sender", "others"])
        destroyed = self.room.handle("wb_destroy", {"seq": 5, "id": first})
        self.assertEqual(destroyed[1], ("others", {"op": "wb_removed", "id": first}))
        self.assertEqual([b["name"] for b in self.room.snapshot()], ["two"])

    def test_unknown_whiteboards_answer_an_error_with_the_kept_values(self):
        for op in ("wb_destroy", "wb_scroll", "wb_content", "wb_h5"):
            (audience, answer), = self.room.handle(op, {"seq": 9, "id": 77})
            self.assertEqual((audience, answer["code"]), ("sender", CODE_NO_SUCH_WHITEBOARD))
        (_, scroll), = self.room.handle("wb_scroll", {"seq": 9, "id": 77, "h": 0.5})
        self.assertEqual((scroll["h"], scroll["v"], scroll["step"]), (0.0, 0.0, 0))
        self.assertEqual(self.room.handle("wb_item", {"id": 77, "item": item(1)}), [])

    def test_items_keep_their_last_record_and_bad_ones_are_dropped(self):
        board = self.create()
        self.room.handle("wb_item", {"id": board, "item": item(5)})
        self.room.handle("wb_item", {"id": board, "item": item(5, ([0.3, 0.3], [0.4, 0.4]))})
        for bad in (item(6, kind=64), item(0), item(7, points=()), item(8, ([0.1, "x"],)),
                    item(9, ([float("nan"), 0],)), "not an item"):
            self.assertEqual(self.room.handle("wb_item", {"id": board, "item": bad}), [], bad)
        kept = self.room.snapshot()[0]["items"]
        self.assertEqual([(i["gid"], len(i["points"])) for i in kept], [(5, 2)])
        self.assertIsNone(self.room.service("wb_zorder", {"id": board, "gid": 99, "zorder": 3}))
        self.assertIsNone(self.room.service("wb_laser", {"id": board, "item": item(10)}))
        self.assertEqual(self.room.service("wb_zorder", {"id": board, "gid": 5, "zorder": 3})["zorder"], 3)
        self.room.handle("wb_delete", {"id": board, "gids": [5, "x"]})
        self.assertEqual(self.room.snapshot()[0]["items"], [])

    def test_a_members_numbered_changes_count_once_each(self):
        self.assertEqual(RoomWhiteboards.change_number({"op": "wb_item", "n": 4}), 4)
        for unnumbered in ({"op": "wb_scroll", "n": 4}, {"op": "wb_item"},
                           {"op": "wb_delete", "n": True}, {"op": "wb_clear", "n": -1}):
            self.assertEqual(RoomWhiteboards.change_number(unnumbered), 0, unnumbered)
        self.assertEqual(self.room.taken("a"), 0)
        self.assertTrue(self.room.take("a", 1))
        self.assertTrue(self.room.take("a", 2))
        # Sent again on a new link after it had arrived on the broken one.
        self.assertFalse(self.room.take("a", 2))
        self.assertFalse(self.room.take("a", 1))
        self.assertTrue(self.room.take("b", 1))
        self.assertEqual((self.room.taken("a"), self.room.taken("b")), (2, 1))


if __name__ == "__main__":
    unittest.main()
