"""The teacher's cloud disk in the soak, worked through the pointer and the
keys: a file uploaded and deleted, or moved into a folder; a new folder
named in place, renamed (also to an empty name, to a name with 「/」 and to
a name that is taken, each refused) and deleted; the list sorted by each
column both ways; the deck saved as a copy into a folder of the machine,
byte for byte. After each, the window lists what the services hold.

The window's places are the client's "disk_places" line, its menu's
entries "menu_items" (disk_places_steps.h).
"""
import json
import os
import re

from soak_actions import (DECK_NAME, FIRST_OPENING, MEDIA_NAME, ActionFailed, click, step,
                          where)

FOLDER_TYPE = 0x10000000
RENAME_KEY = "file_rename"
REMOVE_KEY = "file_remove"
SAVE_AS_KEY = "file_save_as"
MOVE_KEY = "file_move_to"
SORTED_COLUMNS = ("name", "size", "time")
WAYS = {False: "up", True: "down"}
# The file name field of the file dialog.
NAME_FIELD = "fileNameEdit"


def read_json(client, command):
    rest = step(client, command, r"^%s " % command).split(" ", 1)[1]
    return None if rest == "none" else json.loads(rest)


def room_text(key):
    """The in-room text of a key, in the language the clients show."""
    import soak_paths
    path = os.path.join(soak_paths.ROOT, "sorvelbase", "src", "common", "wordings",
                        "wordings.tsv")
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == key:
                return fields[2]
    raise RuntimeError("no in-room text of %s" % key)


def centre(rect):
    return str(rect[0] + rect[2] // 2), str(rect[1] + rect[3] // 2)


def click_at(walk, rect, button="1"):
    walk.xdotool(["mousemove", "--sync"] + list(centre(rect)) + ["click", button])


def places(walk):
    return read_json(walk.host, "disk_places")


def open_disk(walk):
    """The share tool, then its cloud-disk item, unless the window shows."""
    host = walk.host
    if places(walk) is not None:
        return places(walk)
    click(walk, host, "room_share")
    walk.wait(lambda: None if not step(host, "where room_share__coursewares_disk",
                                       r"^where room_share__coursewares_disk ").endswith(" none")
              else "the share tool's menu offers no cloud disk")
    click(walk, host, "room_share__coursewares_disk", activate=False)
    walk.wait(lambda: None if places(walk) else "the cloud disk's window does not show")
    shown = places(walk)
    walk.xdotool(["windowactivate", "--sync", shown["window"]])
    return shown


def row_of(shown, name):
    return next((row for row in shown["rows"] if row[0] == name), None)


def disk_files(walk):
    """The teacher's disk's top level, for the services: name -> entry."""
    files = {}
    for disk in walk.services.disks():
        if str(disk["uid"]) != walk.host.uid:
            continue
        for entry in disk["files"]:
            if not entry.get("parent"):
                files[entry["file_name"]] = entry
    return files


def listed_complaint(shown, held, present=(), absent=()):
    """Why the window's rows and the services' files are not what the walk
    did, or None: each name of `present` listed once and held, each of
    `absent` neither. `shown`: the rows' titles; `held`: the services' names."""
    for name in present:
        if name not in held:
            return "the services hold no %s" % name
        if shown.count(name) != 1:
            return "the cloud disk lists %s %d times" % (name, shown.count(name))
    for name in absent:
        if name in held or name in shown:
            return "the cloud disk lists %s %d times, the services %s" % (
                name, shown.count(name), "hold it" if name in held else "do not")
    return None


def wait_listed(walk, present=(), absent=()):
    walk.wait(lambda: listed_complaint([row[0] for row in places(walk)["rows"]],
                                       set(disk_files(walk)), present, absent))


def menu_entry(walk, name, key):
    """The row's menu, through a right click on it, and its entry of `key`."""
    shown = places(walk)
    row = row_of(shown, name)
    if row is None:
        raise ActionFailed("the cloud disk lists no %s" % name)
    click_at(walk, row[1:], "3")
    walk.wait(lambda: None if read_json(walk.host, "menu_items")
              else "a right click on %s opens no menu" % name)
    wanted = room_text(key)
    entry = next((item for item in read_json(walk.host, "menu_items") if item[0] == wanted),
                 None)
    if entry is None:
        raise ActionFailed("the menu of %s offers no %s" % (name, wanted))
    click_at(walk, entry[1:])


def edit_name(walk, text):
    """Into the name being edited in place: all of it replaced, then Return."""
    walk.wait(lambda: None if places(walk)["editor"] else "no name is edited in place")
    walk.xdotool(["key", "ctrl+a", "BackSpace"])
    if text:
        walk.xdotool(["type", "--delay", "30", "--", text])
    walk.xdotool(["key", "Return"])
    walk.wait(lambda: "the name stays in its editor" if places(walk)["editor"] else None)


def folders(walk):
    return getattr(walk, "disk_folders", [])


def new_folder(walk, rng):
    shown = open_disk(walk)
    if "new_dir" not in shown["buttons"]:
        raise ActionFailed("the cloud disk offers no new folder")
    name = "folder-%d" % walk.step_number
    click_at(walk, shown["buttons"]["new_dir"])
    edit_name(walk, name)
    walk.disk_folders = folders(walk) + [name]
    wait_listed(walk, present=[name])
    if disk_files(walk)[name].get("file_type") != FOLDER_TYPE:
        raise ActionFailed("the services hold %s, not as a folder" % name)
    return "host makes the folder %s on its cloud disk" % name


def rename_folder(walk, rng):
    open_disk(walk)
    name = rng.choice(folders(walk))
    refused = []
    # An empty name, one with a character the disk refuses, one taken.
    # The media file is on every disk from the start; the deck only once shared.
    taken = next((other for other in folders(walk) if other != name), MEDIA_NAME)
    for bad in ("", "a/b", taken):
        menu_entry(walk, name, RENAME_KEY)
        edit_name(walk, bad)
        wait_listed(walk, present=[name] + ([bad] if bad == taken else []),
                    absent=[bad] if bad and bad != taken else [])
        refused.append(bad)
    renamed = "%s-r%d" % (name, walk.step_number)
    menu_entry(walk, name, RENAME_KEY)
    edit_name(walk, renamed)
    walk.disk_folders = [renamed if other == name else other for other in folders(walk)]
    wait_listed(walk, present=[renamed], absent=[name])
    return "host renames %s to %s%s" % (name, renamed, " (refused first: %r)" % refused
                                         if refused else "")


def delete_folder(walk, rng):
    open_disk(walk)
    name = rng.choice(folders(walk))
    menu_entry(walk, name, REMOVE_KEY)
    step(walk.host, "confirm", r"^confirmed$")
    walk.disk_folders = [other for other in folders(walk) if other != name]
    wait_listed(walk, absent=[name])
    return "host deletes the folder %s" % name


def upload(walk, name):
    """A PDF of that name uploaded by the upload button, its item for
    ordinary files and the file dialog given its path."""
    import soak_files
    shown = places(walk)
    path = soak_files.write_deck(os.path.join(walk.folder, name), 2)
    click_at(walk, shown["buttons"]["upload"])
    ordinary = room_text("file_upload_common_files")

    def item():
        return next((entry for entry in read_json(walk.host, "menu_items") or []
                     if entry[0] == ordinary), None)
    if not dialog_shown(walk):
        walk.wait(lambda: None if item() or dialog_shown(walk)
                  else "the upload button offers no %s" % ordinary)
        if not dialog_shown(walk):
            click_at(walk, item()[1:])
    walk.wait(lambda: None if dialog_shown(walk) else "the upload opens no file dialog")
    type_into_file_dialog(walk, path)
    wait_listed(walk, present=[name])


def type_into_file_dialog(walk, path):
    """The path typed into the file dialog's name field, then Return, once
    the dialog holds the keys. A dialog shown is not yet one the window
    manager gave the focus: keys before that reach the window it blocks,
    which drops them, or a dialog not active, whose list keeps a folder
    chosen from part of the path, and Return opens that folder."""
    field = where(walk.host, NAME_FIELD)
    window = field[4]
    walk.xdotool(["windowactivate", "--sync", window])
    walk.wait(lambda: None if walk.focused_window() == int(window)
              else "the file dialog does not take the keys")
    walk.xdotool(["key", "ctrl+a", "BackSpace"])
    walk.xdotool(["type", "--delay", "10", "--", path])
    walk.xdotool(["key", "Return"])


def upload_and_delete_file(walk, rng):
    open_disk(walk)
    name = "notes-%d.pdf" % walk.step_number
    upload(walk, name)
    menu_entry(walk, name, REMOVE_KEY)
    step(walk.host, "confirm", r"^confirmed$")
    wait_listed(walk, absent=[name])
    return "host uploads %s through its cloud disk and deletes it" % name


def move_into_folder(walk, rng):
    """A file uploaded, then moved by its menu's 移动到 into a folder of the
    walk's: the services hold it there, the top level lists it no more."""
    open_disk(walk)
    folder = rng.choice(folders(walk))
    name = "moved-%d.pdf" % walk.step_number
    upload(walk, name)
    folder_id = disk_files(walk)[folder]["file_id"]
    menu_entry(walk, name, MOVE_KEY)
    walk.wait(lambda: None if read_json(walk.host, "move_places")
              else "移动到 opens no folder choice")
    target = next((row for row in read_json(walk.host, "move_places")["rows"]
                   if row[0] == folder), None)
    if target is None:
        raise ActionFailed("the folder choice offers no %s" % folder)
    click_at(walk, target[1:])
    click_at(walk, read_json(walk.host, "move_places")["confirm"])
    wait_listed(walk, absent=[name])

    def moved():
        for disk in walk.services.disks():
            for entry in disk["files"] if str(disk["uid"]) == walk.host.uid else []:
                if entry["file_name"] == name and entry.get("parent") == folder_id:
                    return None
        return "the services hold no %s in %s" % (name, folder)
    walk.wait(moved)
    return "host uploads %s and moves it into %s" % (name, folder)


def natural_name(name):
    """A name as the disk orders it: case aside, a run of digits by its
    number ("folder-7" before "folder-12")."""
    return tuple(int(part) if part.isdigit() else part
                 for part in re.split(r"(\d+)", name.casefold()))


def sort_key(column, row, held):
    entry = held.get(row, {})
    folder_first = 0 if entry.get("file_type") == FOLDER_TYPE else 1
    value = {"name": natural_name(row), "size": int(entry.get("file_size") or 0),
             "time": int(entry.get("create_timestamp") or 0)}[column]
    return folder_first, value


def sort_complaint(rows, held, column, descending):
    """Why the rows are not sorted by the column, folders first, or None."""
    folders_first = sorted(rows, key=lambda row: sort_key(column, row, held)[0])
    if rows != folders_first:
        return "sorted by %s, the folders are not first: %s" % (column, rows)
    for kind in (0, 1):
        part = [row for row in rows if sort_key(column, row, held)[0] == kind]
        values = [sort_key(column, row, held)[1] for row in part]
        if values != sorted(values, reverse=descending):
            return "sorted by %s %s, the rows read %s" % (
                column, "down" if descending else "up", part)
    return None


def click_sort_complaint(before, after, held, column, label):
    """Why the list `after` a click on the header section `label` is not
    sorted by `column` the way the click asks, or None: a click on a new
    section sorts up, one on the sorted section turns its order; a click the
    list never took (a panel lying over the header) is no sort. `before`,
    `after`: the window's places."""
    if label in after.get("covered", []):
        return "the %s header lies under another panel" % label
    descending = before.get("sorted_by") == label and before["sorted"][1] == 0
    shown_down = after["sorted"][1] == 1
    if after.get("sorted_by") != label or shown_down != descending:
        return "a click on the %s header leaves the arrow on %s %s, not %s" % (
            label, after.get("sorted_by"), WAYS[shown_down], WAYS[descending])
    return sort_complaint([row[0] for row in after["rows"]], held, column, descending)


def sort_by_each_column(walk, rng):
    shown = open_disk(walk)
    for column, section in zip(SORTED_COLUMNS, shown["header"]):
        for _ in range(2):
            before = places(walk)
            click_at(walk, section[1:])
            walk.wait(lambda c=column, b=before, label=section[0]: click_sort_complaint(
                b, places(walk), disk_files(walk), c, label))
    return "host sorts its cloud disk by each column, both ways"


def save_as_into_folder(walk, rng):
    """另存为 on the deck, the folder dialog given a folder of the machine: the
    copy there is the deck, byte for byte."""
    open_disk(walk)
    folder = os.path.join(walk.folder, "saved-%d" % walk.step_number)
    os.makedirs(folder)
    menu_entry(walk, DECK_NAME, SAVE_AS_KEY)
    walk.wait(lambda: None if dialog_shown(walk) else "另存为 opens no folder dialog")
    type_into_file_dialog(walk, folder)
    copy = os.path.join(folder, DECK_NAME)
    with open(walk.deck, "rb") as f:
        deck = f.read()

    def saved():
        if not os.path.exists(copy):
            return "no copy of %s in %s" % (DECK_NAME, folder)
        with open(copy, "rb") as f:
            data = f.read()
        return None if data == deck else "the copy holds %d bytes, the deck %d" % (
            len(data), len(deck))
    walk.wait(saved)
    return "host saves %s into %s" % (DECK_NAME, folder)


def dialog_shown(walk):
    return "QFileDialog " in step(walk.host, "windows", r"^windows ")


def closing_the_disk(action):
    """The action, then the cloud disk's window closed by its own button."""
    def closed(walk, rng):
        said = action(walk, rng)
        walk.close_cloud_disk(walk.host)
        walk.wait(lambda: "the cloud disk's window stays open" if places(walk) else None)
        return said
    return closed


def on_disk(walk):
    return walk.has_desktop_tool() and walk.host_in_room() and walk.model.share is None


ACTIONS = {
    "new_folder": (closing_the_disk(new_folder), 2, on_disk),
    "upload_and_delete_file": (closing_the_disk(upload_and_delete_file), 1, on_disk),
    "move_into_folder": (closing_the_disk(move_into_folder), 1,
                         lambda w: on_disk(w) and bool(folders(w))),
    "rename_folder": (closing_the_disk(rename_folder), 1,
                      lambda w: on_disk(w) and bool(folders(w))),
    "delete_folder": (closing_the_disk(delete_folder), 1,
                      lambda w: on_disk(w) and bool(folders(w))),
    "sort_by_each_column": (closing_the_disk(sort_by_each_column), 1,
                            on_disk),
    "save_as_into_folder": (closing_the_disk(save_as_into_folder), 1,
                            lambda w: on_disk(w) and w.deck_uploaded),
}

# The window's first listing misses the document library's cache.
EXPECTED_ERRORS = {name: FIRST_OPENING for name in ACTIONS}
