// The input box of a page: Return or the send button sends the text
// (type 1000), which stays in the box until the host says the chat took it
// (a refused line is sent again or shortened); the host enables the box and
// sets its placeholder.
(function () {
    'use strict';
    var page = window.hallaPage;

    window.HallaSendInput = {
        attach: function (input, button) {
            function send() {
                if (input.disabled || input.value.length === 0) {
                    return;
                }
                page.send({ type: 1000, data: input.value });
            }
            input.addEventListener('keydown', function (event) {
                if (event.key === 'Enter' && !event.isComposing) {
                    event.preventDefault();
                    send();
                }
            });
            button.addEventListener('click', send);
            page.on('/EnableSendIM', function (value) {
                var enable = !!(value && value.enable);
                input.disabled = !enable;
                button.disabled = !enable;
            });
            page.on('/SendIMTaken', function (value, text) {
                if (input.value === String(text)) {
                    input.value = '';
                }
            });
            page.on('/SetSendIMMask', function (value) {
                input.placeholder = value && typeof value.mask === 'string' ? value.mask : '';
            });
        }
    };
})();
