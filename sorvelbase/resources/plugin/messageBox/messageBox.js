// The docked message list. It floats over the room, where the top line of
// a scrolled list would show as a cut sliver: only whole lines show.
(function () {
    'use strict';
    var container = document.getElementById('messages');
    var list = window.HallaMessageList.attach(container);

    function showWholeLines() {
        var top = container.getBoundingClientRect().top + container.clientTop;
        var bottom = top + container.clientHeight;
        Array.prototype.forEach.call(container.children, function (row) {
            var box = row.getBoundingClientRect();
            // Within half a pixel: a line's edge may fall between pixels.
            row.classList.toggle('cut', box.top < top - 0.5 || box.bottom > bottom + 0.5);
        });
    }

    list.changed = showWholeLines;
    container.addEventListener('scroll', showWholeLines);
    window.addEventListener('resize', showWholeLines);
    if (document.fonts) {
        document.fonts.ready.then(showWholeLines);
    }
})();
