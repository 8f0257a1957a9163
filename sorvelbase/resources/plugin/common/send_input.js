// The input box of a page: Return or the send button sends the text
// (type 1000) and empties the box at once, so that what is typed next
// starts a line of its own. A line the chat refuses comes back from the
// host ("/SendIMRefused", to be sent again or shortened): into an empty box
// once the keys have paused, one line at a time, oldest first, so that
// nothing typed since is joined to it. The host enables the box and sets
// its placeholder.
(function () {
    'use strict';
    var page = window.hallaPage;
    // How long the keys stay quiet before a refused line comes back.
    var quietMs = 800;

    window.HallaSendInput = {
        attach: function (input, button) {
            var refused = [];
            var lastKey = 0;
            var timer = null;

            function giveBack() {
                clearTimeout(timer);
                timer = null;
                // A box in use asks again once it is sent or cleared.
                if (refused.length === 0 || input.value.length > 0) {
                    return;
                }
                var wait = lastKey + quietMs - Date.now();
                if (wait > 0) {
                    timer = setTimeout(giveBack, wait);
                    return;
                }
                input.value = refused.shift();
            }

            function send() {
                if (input.disabled || input.value.length === 0) {
                    return;
                }
                var text = input.value;
                input.value = '';
                page.send({ type: 1000, data: text });
                giveBack();
            }
            input.addEventListener('keydown', function (event) {
                lastKey = Date.now();
                if (event.key === 'Enter' && !event.isComposing) {
                    event.preventDefault();
                    send();
                }
            });
            input.addEventListener('input', function () {
                lastKey = Date.now();
                giveBack();
            });
            button.addEventListener('click', send);
            page.on('/EnableSendIM', function (value) {
                var enable = !!(value && value.enable);
                input.disabled = !enable;
                button.disabled = !enable;
            });
            page.on('/SendIMRefused', function (value, text) {
                refused.push(String(text));
                giveBack();
            });
            page.on('/SetSendIMMask', function (value) {
                input.placeholder = value && typeof value.mask === 'string' ? value.mask : '';
            });
        }
    };
})();
