"""Where the soak finds what it runs."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Debian's own: it has python3-protobuf and python3-cryptography.
PYTHON = "/usr/bin/python3"
LOCAL_SERVICES = os.path.join(ROOT, "testing", "fakes", "local_services.py")
