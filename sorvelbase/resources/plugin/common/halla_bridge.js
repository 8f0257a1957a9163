// The page side of the native bridge, shared by the chat pages: sends
// envelopes to `hallaNative` (installed by the host some time after the
// page starts: earlier envelopes wait for it, in order) and routes the
// host's `hallaJS.receiveOperateData(path, text)` to the page's handlers.
(function () {
    'use strict';
    var waiting = [];
    var handlers = {};

    function nativeReady() {
        return window.hallaNative && typeof window.hallaNative.onWebViewCallback === 'function';
    }

    function flush() {
        while (waiting.length > 0 && nativeReady()) {
            window.hallaNative.onWebViewCallback(waiting.shift());
        }
        if (waiting.length > 0) {
            setTimeout(flush, 20);
        }
    }

    function parse(text) {
        if (typeof text !== 'string') {
            return text;
        }
        try {
            return JSON.parse(text);
        } catch (e) {
            return null;
        }
    }

    window.hallaPage = {
        send: function (envelope) {
            waiting.push(JSON.stringify(envelope));
            flush();
        },
        on: function (path, handler) {
            handlers[path] = handler;
        },
        // A child element whose text is set as text, never as markup.
        element: function (parent, tag, className, text) {
            var node = document.createElement(tag);
            if (className) {
                node.className = className;
            }
            if (text !== undefined && text !== null) {
                node.textContent = String(text);
            }
            if (parent) {
                parent.appendChild(node);
            }
            return node;
        },
        // "#" and six hex digits, or nothing.
        colour: function (value) {
            return typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : '';
        }
    };

    window.hallaJS = {
        receiveOperateData: function (path, text) {
            var handler = handlers[path];
            if (handler) {
                handler(parse(text), text);
            }
        }
    };
})();
