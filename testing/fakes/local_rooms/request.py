"""A room call's decrypted body: its members by name (a key sent twice reads
as its last value, where the client puts the common fields) and in arrival
order, for the calls whose own member shares a name with a common one."""


class Body(dict):
    def __init__(self, pairs=()):
        pairs = [pair for pair in pairs or [] if isinstance(pair, (list, tuple)) and len(pair) == 2]
        super().__init__(pairs)
        self.pairs = pairs


def first_value(pairs, key):
    for name, value in pairs:
        if name == key:
            return value
    return None
