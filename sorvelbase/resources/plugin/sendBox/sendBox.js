// The docked send box: the input, the arrow that folds the message list
// (type 1104), the options menu (type 1105) and the new-message dot.
(function () {
    'use strict';
    var page = window.hallaPage;
    var arrow = document.getElementById('arrow');
    var flag = document.getElementById('new_flag');
    var isUp = false;

    function showArrow() {
        arrow.textContent = isUp ? '\u25B4' : '\u25BE';
    }

    window.HallaSendInput.attach(document.getElementById('input'), document.getElementById('send'));
    arrow.addEventListener('click', function () {
        page.send({ type: 1104, data: { is_up: !isUp } });
    });
    document.getElementById('menu').addEventListener('click', function () {
        page.send({ type: 1105 });
    });
    page.on('/SetSendIMArrow', function (value) {
        isUp = !!(value && value.is_up);
        showArrow();
    });
    page.on('/SetSendIMNewStauts', function (value) {
        flag.className = 'new_flag' + (value && value.is_show ? ' shown' : '');
    });
    showArrow();
})();
