// The input box of a page: Return or the send button sends the text
// (type 1000) and empties the box at once, so that what is typed next
// starts a line of its own. A line the chat refuses comes back from the
// host ("/SendIMRefused", to be sent again or shortened): into an empty box
// once the keys have paused, one line at a time, oldest first, so that
// nothing typed since is joined to it. Text typed into a line given back
// before it was touched starts a new line, wherever a press into the box
// put the caret or what it selected: the line waits again for the box to
// be free. A deletion or a move by key first makes it the user's to edit.
// The host enables the box and sets its placeholder.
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
            // The line given back, while the box holds it untouched.
            var givenBack = null;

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
                givenBack = input.value;
            }

            // New text over a line given back untouched: the line steps
            // aside for it.
            function startNewLine() {
                if (givenBack === null || input.value !== givenBack) {
                    givenBack = null;
                    return;
                }
                refused.unshift(givenBack);
                givenBack = null;
                input.value = '';
            }

            function send() {
                if (input.disabled || input.value.length === 0) {
                    return;
                }
                var text = input.value;
                input.value = '';
                givenBack = null;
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
            var editKeys = /^(Backspace|Delete|Arrow\w+|Home|End)$/;
            input.addEventListener('keydown', function (event) {
                var command = event.ctrlKey || event.metaKey;
                if (event.key.length === 1 && !command) {
                    startNewLine();
                } else if (editKeys.test(event.key) ||
                           (command && event.key.length === 1 && event.key.toLowerCase() !== 'v')) {
                    // A deletion, a move or a shortcut (a selection of all,
                    // a cut) takes the line as it is, to edit; a paste is
                    // new text, and a modifier alone (Shift before a
                    // capital) does nothing yet.
                    givenBack = null;
                }
            });
            input.addEventListener('compositionstart', startNewLine);
            input.addEventListener('paste', startNewLine);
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
