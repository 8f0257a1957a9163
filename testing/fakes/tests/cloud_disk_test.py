"""The local room service's cloud disks, call by call as the client sends
them (the call's own members, then the common ones), without the network:
one disk per user and area, pages, and the folder operations.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import local_services  # noqa: E402
from local_rooms import cloud_disk  # noqa: E402
import room_fake  # noqa: E402
import schedule_fake  # noqa: E402

# The room service's code for a file or folder it does not hold.
NO_SUCH_FILE = 2030008
HOST = 1001
STUDENT = 2002
PERSONAL = 1
ENTERPRISE = 2


def movie(index):
    return {"file_id": "m%d" % index, "file_name": "clip%d.mp4" % index, "file_type": 2048,
            "status": 16, "file_size": 100 + index, "kivodocs_file_id": "k-m%d" % index}


class CloudDiskTest(unittest.TestCase):
    def setUp(self):
        self.schedule = schedule_fake.ScheduleFake(None)
        self.service = local_services.LocalRoomService(
            local_services.DEFAULT_KEY, local_services.DEFAULT_IV, None, self.schedule,
            disk_seed=lambda: [movie(i) for i in range(3)])

    def tearDown(self):
        for http in (self.service.http, self.schedule.token_http, self.schedule.schedule_http):
            http.server.server_close()

    def call(self, name, uid, zoom_type=PERSONAL, **members):
        pairs = [[key, value] for key, value in members.items()]
        pairs += [["zoom_type", zoom_type], ["uid", uid], ["room_id", "7"]]
        return self.service._next_reply("/cloud_disk/" + name, pairs)

    def names(self, uid, folder="", zoom_type=PERSONAL):
        reply = self.call("list_folder", uid, zoom_type, file_id=folder, page=0, page_size=50)
        self.assertEqual(reply["code"], 0, reply)
        return sorted(entry["file_name"] for entry in reply["data"]["list"])

    def test_a_folder_comes_in_pages_of_the_asked_size(self):
        pages = [self.call("list_folder", HOST, file_id="", page=page, page_size=2)["data"]
                 for page in range(3)]
        self.assertEqual([len(page["list"]) for page in pages], [2, 1, 0])
        self.assertEqual([page["has_more"] for page in pages], [True, False, False])
        self.assertEqual(pages[0]["list"][0], movie(0), "a row as the seed gave it")
        whole = self.call("list_folder", HOST, file_id="", page=0, page_size=3)["data"]
        self.assertEqual((len(whole["list"]), whole["has_more"]), (3, False))

    def test_each_user_and_area_has_a_disk_of_its_own(self):
        renamed = self.call("rename", HOST, file_id="m0", file_name="mine.mp4")
        self.assertEqual((renamed["data"]["file_name"], renamed["data"]["kivodocs_file_id"]),
                         ("mine.mp4", "k-m0"), "the renamed entry comes back")
        self.call("delete", HOST, ENTERPRISE, file_ids=["m1"])
        self.assertEqual(self.names(HOST), ["clip1.mp4", "clip2.mp4", "mine.mp4"])
        self.assertEqual(self.names(HOST, zoom_type=ENTERPRISE), ["clip0.mp4", "clip2.mp4"])
        self.assertEqual(self.names(STUDENT), ["clip0.mp4", "clip1.mp4", "clip2.mp4"])

    def test_folders_are_made_filled_and_deleted_with_what_they_hold(self):
        made = self.call("create_folder", HOST, parent_file_id="", file_name="Docs")
        self.assertEqual(made["code"], 0)
        folder = made["data"]["file_id"]
        inner = self.call("create_folder", HOST, parent_file_id=folder, file_name="Inner")
        self.assertEqual(self.call("move", HOST, target_file_id=inner["data"]["file_id"],
                                   file_ids=["m0", "m1"])["code"], 0)
        self.assertEqual(self.names(HOST), ["Docs", "clip2.mp4"])
        self.assertEqual(self.names(HOST, inner["data"]["file_id"]), ["clip0.mp4", "clip1.mp4"])
        self.call("delete", HOST, file_ids=[folder])
        self.assertEqual(self.names(HOST), ["clip2.mp4"])
        self.assertEqual(self.call("list_folder", HOST, file_id=inner["data"]["file_id"])["code"],
                         NO_SUCH_FILE, "a deleted folder's folders went with it")

    def test_a_folders_last_change_moves_on_with_what_is_made_moved_or_deleted_in_it(self):
        clock = iter(range(1000, 100000, 1000))
        disks = cloud_disk.CloudDisks(lambda: [movie(0)], lambda: next(clock))

        def call(name, **body):
            return disks.reply(name, dict(body, uid=HOST, zoom_type=PERSONAL))

        def changed(folder):
            for entry in call("list_folder", file_id="", page=0, page_size=50)["data"]["list"]:
                if entry["file_id"] == folder:
                    return entry["update_timestamp"]
            return None

        made = call("create_folder", parent_file_id="", file_name="Unit 1")["data"]
        folder = made["file_id"]
        self.assertEqual(made["update_timestamp"], made["create_timestamp"])
        steps = [
            ("bound", lambda: call("bind_file", parent_file_id=folder, file_name="a.pdf",
                                   file_type=1, file_size=3)),
            ("moved in", lambda: call("move", target_file_id=folder, file_ids=["m0"])),
            ("deleted in", lambda: call("delete", file_ids=["m0"])),
            ("renamed", lambda: call("rename", file_id=folder, file_name="Unit 2")),
        ]
        for what, step in steps:
            before = changed(folder)
            self.assertEqual(step()["code"], 0, what)
            self.assertGreater(changed(folder), before, what)
        # Moving out of a folder changes it too.
        other = call("create_folder", parent_file_id="", file_name="Other")["data"]["file_id"]
        inner = call("create_folder", parent_file_id=folder, file_name="Inner")["data"]["file_id"]
        before = changed(folder)
        call("move", target_file_id=other, file_ids=[inner])
        self.assertGreater(changed(folder), before)
        self.assertEqual(made["create_timestamp"], 1000, "the creation time stays")

    def test_unknown_files_and_folders_are_refused(self):
        for name, members in (("list_folder", {"file_id": "nope"}),
                              ("create_folder", {"parent_file_id": "nope", "file_name": "A"}),
                              ("rename", {"file_id": "nope", "file_name": "A"}),
                              ("move", {"target_file_id": "nope", "file_ids": ["m0"]}),
                              ("move", {"target_file_id": "", "file_ids": ["nope"]})):
            self.assertEqual(self.call(name, HOST, **members)["code"], NO_SUCH_FILE,
                             (name, members))
        self.assertEqual(self.call("bind_file", HOST, parent_file_id="nope",
                                   file_name="a.pdf")["code"], NO_SUCH_FILE)
        self.assertEqual(self.names(HOST), ["clip0.mp4", "clip1.mp4", "clip2.mp4"])
        self.assertEqual(self.call("share_file", HOST).get("code", 0), 0, "other calls answer 0")

    def test_names_empty_refused_or_taken_in_their_folder_are_refused(self):
        folder = self.call("create_folder", HOST, parent_file_id="", file_name="Docs")["data"]
        cases = (("", 4), ("  ", 4), ("a/b.mp4", 4), ("a\\b", 4), ("a:b", 4), ("a\tb", 4),
                 ("clip1.mp4", 60022), ("Docs", 60022))
        for name, code in cases:
            for call, members in (("rename", {"file_id": "m0"}),
                                  ("create_folder", {"parent_file_id": ""}),
                                  ("bind_file", {"parent_file_id": ""})):
                reply = self.call(call, HOST, file_name=name, **members)
                self.assertEqual(reply["code"], code, (call, name))
        self.assertEqual(self.names(HOST), ["Docs", "clip0.mp4", "clip1.mp4", "clip2.mp4"])
        # The same name in another folder, or its own name again, is free.
        self.assertEqual(self.call("bind_file", HOST, parent_file_id=folder["file_id"],
                                   file_name="clip1.mp4")["code"], 0)
        self.assertEqual(self.call("rename", HOST, file_id="m0", file_name="clip0.mp4")["code"], 0)
        self.assertEqual(self.call("rename", HOST, file_id="m0", file_name="c.mp4")["code"], 0)
        self.assertEqual(self.names(HOST), ["Docs", "c.mp4", "clip1.mp4", "clip2.mp4"])

    def test_an_uploaded_document_is_bound_converted_into_its_folder(self):
        folder = self.call("create_folder", HOST, parent_file_id="", file_name="Docs")["data"]
        bound = self.call("bind_file", HOST, parent_file_id=folder["file_id"],
                          file_name="notes.pdf", kivodocs_file_id="k-notes", file_type=8,
                          file_size=321, is_ppt_animation=False)
        self.assertEqual(bound["code"], 0)
        self.assertEqual({key: bound["data"][key] for key in
                          ("parent_file_id", "file_name", "kivodocs_file_id", "status")},
                         {"parent_file_id": folder["file_id"], "file_name": "notes.pdf",
                          "kivodocs_file_id": "k-notes", "status": 16})
        self.assertEqual(self.names(HOST, folder["file_id"]), ["notes.pdf"])


class RoomFakeCloudDiskTest(unittest.TestCase):
    """The plain room fake keeps disks only once asked, and forgets them on
    reset; scripts still come first."""

    def setUp(self):
        self.fake = room_fake.RoomFake(local_services.DEFAULT_KEY, local_services.DEFAULT_IV,
                                       "127.0.0.1")

    def tearDown(self):
        self.fake.http.server.server_close()

    def call(self, name, **members):
        pairs = [[key, value] for key, value in members.items()] + [["uid", HOST]]
        return self.fake._next_reply("/cloud_disk/" + name, pairs)

    def test_disks_answer_between_scripts_and_the_default(self):
        self.assertEqual(self.call("list_folder", file_id=""), {})
        self.fake._start_cloud_disks({"seed": [movie(0)]})
        listed = self.call("list_folder", file_id="", zoom_type=PERSONAL)
        self.assertEqual(listed["data"]["list"], [movie(0)])
        self.call("rename", file_id="m0", file_name="a.mp4", zoom_type=PERSONAL)
        state = self.fake._cloud_disk_state()
        self.assertEqual([(d["zoom_type"], [f["file_name"] for f in d["files"]]) for d in state],
                         [(PERSONAL, ["a.mp4"])])
        self.fake._script({"path": "/cloud_disk/list_folder", "replies": [{"code": 7}]})
        self.assertEqual(self.call("list_folder", file_id="")["code"], 7)
        self.fake._reset()
        self.assertEqual(self.call("list_folder", file_id=""), {})
        self.assertEqual(self.fake._cloud_disk_state(), [])
        with self.assertRaises(ValueError):
            self.fake._start_cloud_disks({"seed": [{"file_name": "no id"}]})


if __name__ == "__main__":
    unittest.main()
