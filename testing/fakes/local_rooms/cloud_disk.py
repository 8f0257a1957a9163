"""The room service's cloud disk ("/cloud_disk/..."): one disk per user and
area ("zoom_type"), made on the user's first call, holding what `seed`
gives for a new disk (the top level is the folder "", an entry without a
"parent" lies there). A made entry carries its "update_timestamp", and a
folder's moves on whenever an entry is made, renamed, moved or deleted in
it, as the service keeps a folder's last change. Listings come in
pages of the asked size; folders can be created, renamed, moved and deleted;
an uploaded document's entry is bound into its folder, converted; every
other call of the family answers code 0. A name is refused as the service
refuses it: empty or with a character no file system takes (code 4), or
taken by another entry of the same folder (60022). Thread-safe."""
import itertools
import threading

FOLDER_TYPE = 0x10000000
CONVERTED = 16
NO_SUCH_FILE = 2030008
BAD_PARAMETER = 4
NAME_TAKEN = 60022
REFUSED_CHARACTERS = set('\\/:*?"<>|')
DEFAULT_PAGE_SIZE = 20


def _as_list(value):
    if isinstance(value, (list, tuple)):
        return [str(item) for item in value]
    if value in (None, ""):
        return []
    return [part for part in str(value).split(",") if part]


def _as_int(value, default=0):
    try:
        return int(value)
    except (TypeError, ValueError):
        return default


class CloudDisks:
    def __init__(self, seed=None, now_ms=None):
        """`seed()` returns the entries of a new disk's top level (dicts of a
        listing without "parent"); `now_ms()` the creation time of folders."""
        self.lock = threading.Lock()
        self._seed = seed or (lambda: [])
        self._now_ms = now_ms or (lambda: 0)
        self._disks = {}  # (uid, zoom_type) -> {file_id: entry with "parent"}
        self._ids = itertools.count(1)
        self.calls = {"list_folder": self._list_folder, "create_folder": self._create_folder,
                      "rename": self._rename, "move": self._move, "delete": self._delete,
                      "bind_file": self._bind_file}

    def reply(self, name, body):
        """The reply of a cloud-disk call; None for one it keeps no state for."""
        call = self.calls.get(name)
        if call is None:
            return None
        with self.lock:
            return call(self._disk(body), body)

    def snapshot(self):
        """Every disk made so far: [{"uid", "zoom_type", "files": entries with
        "parent"}], for a test to see what the calls changed."""
        with self.lock:
            return [{"uid": uid, "zoom_type": zoom_type,
                     "files": [dict(entry) for entry in disk.values()]}
                    for (uid, zoom_type), disk in self._disks.items()]

    def _disk(self, body):
        key = (str(body.get("uid", "")), _as_int(body.get("zoom_type"), 1))
        disk = self._disks.get(key)
        if disk is None:
            disk = {}
            for entry in self._seed():
                disk[entry["file_id"]] = dict({"parent": ""}, **entry)
            self._disks[key] = disk
        return disk

    @staticmethod
    def _name_refusal(disk, parent, name, own_id=None):
        """The reply refusing `name` for an entry of folder `parent`; None
        when the name may be used."""
        if not name.strip() or any(ch in REFUSED_CHARACTERS or ord(ch) < 32 for ch in name):
            return {"code": BAD_PARAMETER, "message": "file name not allowed"}
        for file_id, entry in disk.items():
            if file_id != own_id and entry["parent"] == parent and entry["file_name"] == name:
                return {"code": NAME_TAKEN, "message": "file or folder name already exist"}
        return None

    def _touch(self, disk, *folders):
        """Moves the last change of each folder named (the top level has no
        entry) on to now."""
        for folder in folders:
            if folder in disk:
                disk[folder]["update_timestamp"] = self._now_ms()

    @staticmethod
    def _public(entry):
        return {key: value for key, value in entry.items() if key != "parent"}

    def _list_folder(self, disk, body):
        folder = str(body.get("file_id") or "")
        if folder and folder not in disk:
            return {"code": NO_SUCH_FILE, "message": "no such folder"}
        size = max(1, _as_int(body.get("page_size"), DEFAULT_PAGE_SIZE))
        page = max(0, _as_int(body.get("page")))
        entries = [self._public(entry) for entry in disk.values() if entry["parent"] == folder]
        shown = entries[page * size:(page + 1) * size]
        return {"code": 0, "data": {"list": shown, "has_more": (page + 1) * size < len(entries)}}

    def _create_folder(self, disk, body):
        parent = str(body.get("parent_file_id") or "")
        name = str(body.get("file_name") or "")
        if parent and parent not in disk:
            return {"code": NO_SUCH_FILE, "message": "no such folder"}
        refusal = self._name_refusal(disk, parent, name)
        if refusal is not None:
            return refusal
        file_id = "folder-%d" % next(self._ids)
        now = self._now_ms()
        disk[file_id] = {"file_id": file_id, "file_name": name, "file_type": FOLDER_TYPE,
                         "status": CONVERTED, "file_size": 0,
                         "create_timestamp": now, "update_timestamp": now, "parent": parent}
        self._touch(disk, parent)
        return {"code": 0, "data": self._public(disk[file_id])}

    def _bind_file(self, disk, body):
        parent = str(body.get("parent_file_id") or "")
        name = str(body.get("file_name") or "")
        if parent and parent not in disk:
            return {"code": NO_SUCH_FILE, "message": "no such folder"}
        refusal = self._name_refusal(disk, parent, name)
        if refusal is not None:
            return refusal
        file_id = "file-%d" % next(self._ids)
        now = self._now_ms()
        disk[file_id] = {"file_id": file_id, "file_name": name,
                         "file_type": _as_int(body.get("file_type")), "status": CONVERTED,
                         "file_size": _as_int(body.get("file_size")),
                         "create_timestamp": now, "update_timestamp": now,
                         "kivodocs_file_id": str(body.get("kivodocs_file_id") or ""),
                         "is_ppt_animation": bool(body.get("is_ppt_animation")),
                         "parent": parent}
        self._touch(disk, parent)
        return {"code": 0, "data": dict(self._public(disk[file_id]), parent_file_id=parent)}

    def _rename(self, disk, body):
        file_id = str(body.get("file_id") or "")
        entry = disk.get(file_id)
        if entry is None:
            return {"code": NO_SUCH_FILE, "message": "no such file"}
        name = str(body.get("file_name") or "")
        refusal = self._name_refusal(disk, entry["parent"], name, file_id)
        if refusal is not None:
            return refusal
        entry["file_name"] = name
        self._touch(disk, file_id, entry["parent"])
        # The renamed entry comes back, as the service answers it.
        return {"code": 0, "data": dict(self._public(entry), parent_file_id=entry["parent"])}

    def _move(self, disk, body):
        target = str(body.get("target_file_id") or "")
        ids = _as_list(body.get("file_ids"))
        if (target and target not in disk) or any(file_id not in disk for file_id in ids):
            return {"code": NO_SUCH_FILE, "message": "no such file"}
        self._touch(disk, target, *(disk[file_id]["parent"] for file_id in ids))
        for file_id in ids:
            disk[file_id]["parent"] = target
        return {"code": 0}

    def _delete(self, disk, body):
        doomed = set(file_id for file_id in _as_list(body.get("file_ids")) if file_id in disk)
        self._touch(disk, *(disk[file_id]["parent"] for file_id in doomed))
        # A folder takes what it holds with it.
        grown = True
        while grown:
            inside = {key for key, entry in disk.items() if entry["parent"] in doomed}
            grown = not inside <= doomed
            doomed |= inside
        for file_id in doomed:
            del disk[file_id]
        return {"code": 0}
