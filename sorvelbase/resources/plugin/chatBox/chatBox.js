// The chat in its own window: its title (the host's "/setTitle"), the
// lines, the input, the options menu (type 1105) and the close button
// (type 1102).
(function () {
    'use strict';
    var page = window.hallaPage;
    page.on('/setTitle', function (data, text) {
        document.getElementById('title').textContent = String(text);
        document.title = String(text);
    });
    window.HallaMessageList.attach(document.getElementById('messages'));
    window.HallaSendInput.attach(document.getElementById('input'), document.getElementById('send'));
    document.getElementById('menu').addEventListener('click', function () {
        page.send({ type: 1105 });
    });
    document.getElementById('close').addEventListener('click', function () {
        page.send({ type: 1102 });
    });
})();
