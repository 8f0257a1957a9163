// The chat lines of a page: inserted, updated and withdrawn by the host;
// a line's translate button sends the line back (type 1103) as received.
(function () {
    'use strict';
    var page = window.hallaPage;

    function MessageList(container) {
        this.container = container;
        this.rows = {};
        // The most lines the page holds, the oldest let go first; 0: all.
        this.kept = 0;
        // Whether a line's own buttons are drawn: a list the pointer passes
        // through could not be pressed.
        this.buttons = true;
    }

    MessageList.prototype.fill = function (row, message) {
        while (row.firstChild) {
            row.removeChild(row.firstChild);
        }
        row.className = 'message' + (message.is_self_message ? ' self' : '');
        // The line's colours, made to read over whatever lies behind the list.
        var readable = window.hallaReadableColour;
        var name = page.element(row, 'div', 'nick_name', message.nick_name);
        name.style.color = readable(name, page.colour(message.nick_name_color));
        var text = page.element(row, 'div', 'context', message.context);
        text.style.color = readable(text, page.colour(message.text_color));
        if (message.show_translate_box && message.target_text) {
            page.element(row, 'div', 'target_text', message.target_text);
        }
        if (message.show_translate_button && this.buttons) {
            var button = page.element(row, 'button', 'translate', '\u27f2');
            button.addEventListener('click', function () {
                page.send({ type: 1103, data: message });
            });
        }
    };

    MessageList.prototype.insert = function (messages) {
        if (!Array.isArray(messages)) {
            return;
        }
        var self = this;
        messages.forEach(function (message) {
            if (!message || typeof message !== 'object') {
                return;
            }
            var key = String(message.message_id);
            var row = self.rows[key];
            if (!row) {
                row = page.element(self.container, 'div', 'message');
                row.setAttribute('data-message-id', key);
                self.rows[key] = row;
            }
            self.fill(row, message);
        });
        this.trim();
        this.container.scrollTop = this.container.scrollHeight;
        this.changed();
    };

    MessageList.prototype.trim = function () {
        var container = this.container;
        while (this.kept > 0 && container.children.length > this.kept) {
            var oldest = container.firstElementChild;
            delete this.rows[oldest.getAttribute('data-message-id')];
            container.removeChild(oldest);
        }
    };

    MessageList.prototype.update = function (messages) {
        if (!Array.isArray(messages)) {
            return;
        }
        var self = this;
        messages.forEach(function (message) {
            var row = message && self.rows[String(message.message_id)];
            if (row) {
                self.fill(row, message);
            }
        });
        this.changed();
    };

    MessageList.prototype.remove = function (ids) {
        if (!Array.isArray(ids)) {
            return;
        }
        var self = this;
        ids.forEach(function (id) {
            var row = self.rows[String(id)];
            if (row) {
                row.parentNode.removeChild(row);
                delete self.rows[String(id)];
            }
        });
        this.changed();
    };

    // Called after the lines changed; a page sets its own.
    MessageList.prototype.changed = function () {};

    MessageList.attach = function (container) {
        var list = new MessageList(container);
        page.on('/InsertMessage', function (value) { list.insert(value); });
        page.on('/UpdateMessage', function (value) { list.update(value); });
        page.on('/deleteMessage', function (value) { list.remove(value); });
        return list;
    };

    window.HallaMessageList = MessageList;
})();
