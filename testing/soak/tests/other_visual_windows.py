"""Windows of a 24-bit visual other than the screen's default, as an
OpenGL-capable program makes them, each one colour that the X server itself
draws (its background): what the screen shows there is known without a
toolkit. Over libX11 through ctypes, since the Python the fakes run on has
no X binding."""
import ctypes
import ctypes.util

_CW_BACK_PIXEL = 1 << 1
_CW_BORDER_PIXEL = 1 << 3
_CW_OVERRIDE_REDIRECT = 1 << 9
_CW_COLORMAP = 1 << 13
_VISUAL_SCREEN_MASK = 1 << 1
_VISUAL_DEPTH_MASK = 1 << 2
_VISUAL_CLASS_MASK = 1 << 3
_TRUE_COLOR = 4
_INPUT_OUTPUT = 1


class _VisualInfo(ctypes.Structure):
    _fields_ = [("visual", ctypes.c_void_p), ("visualid", ctypes.c_ulong),
                ("screen", ctypes.c_int), ("depth", ctypes.c_int), ("c_class", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong), ("colormap_size", ctypes.c_int),
                ("bits_per_rgb", ctypes.c_int)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


def _library():
    name = ctypes.util.find_library("X11")
    if name is None:
        return None
    x = ctypes.CDLL(name)
    pointer, ulong = ctypes.c_void_p, ctypes.c_ulong
    x.XOpenDisplay.restype = pointer
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [pointer]
    x.XDefaultVisual.restype = pointer
    x.XDefaultVisual.argtypes = [pointer, ctypes.c_int]
    x.XVisualIDFromVisual.restype = ulong
    x.XVisualIDFromVisual.argtypes = [pointer]
    x.XGetVisualInfo.restype = ctypes.POINTER(_VisualInfo)
    x.XGetVisualInfo.argtypes = [pointer, ctypes.c_long, ctypes.POINTER(_VisualInfo),
                                 ctypes.POINTER(ctypes.c_int)]
    x.XFree.argtypes = [pointer]
    x.XRootWindow.restype = ulong
    x.XRootWindow.argtypes = [pointer, ctypes.c_int]
    x.XCreateColormap.restype = ulong
    x.XCreateColormap.argtypes = [pointer, ulong, pointer, ctypes.c_int]
    x.XCreateWindow.restype = ulong
    x.XCreateWindow.argtypes = [pointer, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint,
                                pointer, ulong, ctypes.POINTER(_WindowAttributes)]
    x.XMapRaised.argtypes = [pointer, ulong]
    x.XSync.argtypes = [pointer, ctypes.c_int]
    return x


class OtherVisualWindows:
    """Opens the display on entry and closes it (its windows go) on exit.
    usable() is False where libX11, the display or such a visual is missing."""

    def __init__(self, display):
        self._display_name = display
        self._x = _library()
        self._display = None
        self._visual = None
        self._colormap = 0

    def __enter__(self):
        if self._x is not None:
            self._display = self._x.XOpenDisplay(self._display_name.encode())
        if self._display:
            self._visual = self._other_visual()
        if self._visual:
            root = self._x.XRootWindow(self._display, 0)
            self._colormap = self._x.XCreateColormap(self._display, root, self._visual, 0)
        return self

    def __exit__(self, *_):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def usable(self):
        return bool(self._visual)

    def show(self, left, top, width, height, rgb):
        """Maps an override-redirect window (no frame, no placement) above
        the others and waits until the server has it."""
        attributes = _WindowAttributes(background_pixel=(rgb[0] << 16) | (rgb[1] << 8) | rgb[2],
                                       border_pixel=0, override_redirect=1,
                                       colormap=self._colormap)
        mask = _CW_BACK_PIXEL | _CW_BORDER_PIXEL | _CW_OVERRIDE_REDIRECT | _CW_COLORMAP
        window = self._x.XCreateWindow(self._display, self._x.XRootWindow(self._display, 0),
                                       left, top, width, height, 0, 24, _INPUT_OUTPUT,
                                       self._visual, mask, ctypes.byref(attributes))
        self._x.XMapRaised(self._display, window)
        self._x.XSync(self._display, 0)

    def _other_visual(self):
        default = self._x.XVisualIDFromVisual(self._x.XDefaultVisual(self._display, 0))
        wanted = _VisualInfo(screen=0, depth=24, c_class=_TRUE_COLOR)
        count = ctypes.c_int()
        found = self._x.XGetVisualInfo(
            self._display, _VISUAL_SCREEN_MASK | _VISUAL_DEPTH_MASK | _VISUAL_CLASS_MASK,
            ctypes.byref(wanted), ctypes.byref(count))
        if not found:
            return None
        try:
            return next((found[i].visual for i in range(count.value)
                         if found[i].visualid != default), None)
        finally:
            self._x.XFree(found)
