// The docked message list. It floats over the room, where the top line of
// a scrolled list would show as a cut sliver: only whole lines show; and
// where the host says a tile's badge or button or a shared page lies under
// it ("/SetClearAreas"), no line shows over that. Like every notice over
// the room, a line fades once it has shown a while, the sender's own as
// any other, so that nothing stays over what lies under the list; the
// whole chat is read in the pop-up. The earlier lines of the history a
// member reads on entering were sent before they came: listed, they never
// show here as if just arrived.
(function () {
    'use strict';
    var container = document.getElementById('messages');
    var list = window.HallaMessageList.attach(container);
    // Nobody scrolls this list, so a line gone past its top never shows
    // again; what it keeps leaves room for withdrawals below. A long class
    // would otherwise hold every line it ever had in the page.
    list.kept = 50;
    // Every press goes through the list to what lies under it: a line's
    // translation is asked for in the pop-up.
    list.buttons = false;
    var fill = list.fill;
    list.fill = function (row, message) {
        fill.call(list, row, message);
        if (message.earlier === true) {
            row.hallaFading = true;
            row.hallaFaded = true;
            row.classList.add('earlier');
        }
    };
    // How long a line shows once the list shows it.
    var shownMs = 15000;
    var clearAreas = [];

    // A line's time runs from when the list first shows it: lines that came
    // while it was folded away or gave way to the pop-up show on its return.
    function startFading() {
        if (document.visibilityState !== 'visible') {
            return;
        }
        Array.prototype.forEach.call(container.children, function (row) {
            if (row.hallaFading) {
                return;
            }
            row.hallaFading = true;
            setTimeout(function () {
                row.hallaFaded = true;
                row.classList.add('faded');
            }, shownMs);
        });
    }

    function meetsClearArea(box) {
        return clearAreas.some(function (area) {
            return box.left < area.x + area.w && area.x < box.right &&
                box.top < area.y + area.h && area.y < box.bottom;
        });
    }

    function showWholeLines() {
        var top = container.getBoundingClientRect().top + container.clientTop;
        var bottom = top + container.clientHeight;
        Array.prototype.forEach.call(container.children, function (row) {
            var box = row.getBoundingClientRect();
            // Within half a pixel: a line's edge may fall between pixels.
            row.classList.toggle('cut', box.top < top - 0.5 || box.bottom > bottom + 0.5);
            row.classList.toggle('over_clear_area', meetsClearArea(box));
            // A line filled anew (a translation) stays as faded as it was.
            row.classList.toggle('faded', !!row.hallaFaded);
        });
    }

    list.changed = function () {
        showWholeLines();
        startFading();
    };
    document.addEventListener('visibilitychange', startFading);
    window.hallaPage.on('/SetClearAreas', function (value) {
        clearAreas = Array.isArray(value) ? value.filter(function (area) {
            return area && typeof area === 'object' && [area.x, area.y, area.w, area.h].every(
                function (n) { return typeof n === 'number' && isFinite(n); });
        }) : [];
        showWholeLines();
    });
    container.addEventListener('scroll', showWholeLines);
    window.addEventListener('resize', showWholeLines);
    if (document.fonts) {
        document.fonts.ready.then(showWholeLines);
    }
})();
