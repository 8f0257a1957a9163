"""The rooms of the local room service (local_services.py): their state
(state.py), what the room service tells members through the media relay
(notices.py) and the calls of each room family (what they share in
family.py): meeting room and one-to-one class (meeting.py), large class
(large.py) and live room (live.py).
"""
