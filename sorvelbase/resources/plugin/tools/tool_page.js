// What the timer and clicker pages share, over the pages' bridge
// (common/halla_bridge.js): envelopes carrying this panel's webview_id,
// answers matched to requests by callback_id, the server clock, and the
// pages' texts. Everything shown is set as text.
(function () {
    'use strict';

    var params = new URLSearchParams(window.location.search);
    var webviewId = Number(params.get('webViewID')) || 0;
    var role = Number(params.get('role')) || 2;

    var pending = {};
    var nextCallbackId = 1;
    var serverOffsetMs = 0;
    var bridge = window.hallaPage;

    function post(envelope) {
        envelope.webview_id = webviewId;
        bridge.send(envelope);
    }

    function request(envelope, callback) {
        var id = nextCallbackId++;
        envelope.callback_id = id;
        if (callback) {
            pending[id] = callback;
        }
        post(envelope);
    }

    function parse(text) {
        try {
            var value = JSON.parse(text);
            return value !== null && typeof value === 'object' ? value : null;
        } catch (e) {
            return null;
        }
    }

    // Each answer once, to the request with its callback_id.
    bridge.on('/jsCallback', function (answer) {
        var callback = answer && typeof answer === 'object' && pending[answer.callback_id];
        if (callback) {
            delete pending[answer.callback_id];
            callback(answer);
        }
    });

    var texts = {
        en: {
            timer: 'Timer', clicker: 'Quick question', minutes: 'min', seconds: 's',
            start: 'Start', stop: 'Stop', close: 'Close', again: 'Ask again',
            timeUp: 'Time is up', waitingTimer: 'Waiting for the teacher to start the timer',
            waitingQuestion: 'Waiting for the teacher to ask', answering: 'Answering',
            end: 'End', ended: 'Answers closed', answered: 'Answered: %1', yourAnswer: 'Your answer: %1',
            options: 'Options', closeTimerTitle: 'Close the timer',
            closeTimerMessage: 'The timer closes for everyone in the class.',
            closeClickerTitle: 'Close the question',
            closeClickerMessage: 'The question closes for everyone in the class.',
            failed: 'The request failed, please try again'
        },
        zh_CN: {
            timer: '计时器', clicker: '答题器', minutes: '分', seconds: '秒',
            start: '开始', stop: '停止', close: '关闭', again: '再次提问',
            timeUp: '时间到', waitingTimer: '等待老师开始计时',
            waitingQuestion: '等待老师发起答题', answering: '答题中',
            end: '结束', ended: '答题已结束', answered: '已作答：%1', yourAnswer: '你的答案：%1',
            options: '选项数', closeTimerTitle: '关闭计时器',
            closeTimerMessage: '课堂中所有人的计时器都会关闭。',
            closeClickerTitle: '关闭答题器',
            closeClickerMessage: '课堂中所有人的答题器都会关闭。',
            failed: '请求失败，请重试'
        },
        zh_TW: {
            timer: '計時器', clicker: '答題器', minutes: '分', seconds: '秒',
            start: '開始', stop: '停止', close: '關閉', again: '再次提問',
            timeUp: '時間到', waitingTimer: '等待老師開始計時',
            waitingQuestion: '等待老師發起答題', answering: '答題中',
            end: '結束', ended: '答題已結束', answered: '已作答：%1', yourAnswer: '你的答案：%1',
            options: '選項數', closeTimerTitle: '關閉計時器',
            closeTimerMessage: '課堂中所有人的計時器都會關閉。',
            closeClickerTitle: '關閉答題器',
            closeClickerMessage: '課堂中所有人的答題器都會關閉。',
            failed: '請求失敗，請重試'
        },
        ja: {
            timer: 'タイマー', clicker: 'クイズ', minutes: '分', seconds: '秒',
            start: '開始', stop: '停止', close: '閉じる', again: 'もう一度出題',
            timeUp: '時間です', waitingTimer: '先生がタイマーを開始するのを待っています',
            waitingQuestion: '先生の出題を待っています', answering: '回答中',
            end: '終了', ended: '回答は締め切られました', answered: '回答数：%1', yourAnswer: 'あなたの回答：%1',
            options: '選択肢', closeTimerTitle: 'タイマーを閉じる',
            closeTimerMessage: 'クラス全員のタイマーが閉じられます。',
            closeClickerTitle: 'クイズを閉じる',
            closeClickerMessage: 'クラス全員のクイズが閉じられます。',
            failed: 'リクエストに失敗しました。もう一度お試しください'
        },
        ko: {
            timer: '타이머', clicker: '퀴즈', minutes: '분', seconds: '초',
            start: '시작', stop: '정지', close: '닫기', again: '다시 질문',
            timeUp: '시간 종료', waitingTimer: '선생님이 타이머를 시작하기를 기다리는 중',
            waitingQuestion: '선생님의 질문을 기다리는 중', answering: '답변 중',
            end: '종료', ended: '답변이 마감되었습니다', answered: '답변 수: %1', yourAnswer: '내 답변: %1',
            options: '선택지', closeTimerTitle: '타이머 닫기',
            closeTimerMessage: '수업의 모든 사람에게서 타이머가 닫힙니다.',
            closeClickerTitle: '퀴즈 닫기',
            closeClickerMessage: '수업의 모든 사람에게서 퀴즈가 닫힙니다.',
            failed: '요청에 실패했습니다. 다시 시도해 주세요'
        }
    };

    function language(code) {
        var asked = String(code || 'en').replace('-', '_');
        if (texts[asked]) {
            return asked;
        }
        if (asked.indexOf('zh') === 0) {
            return /TW|HK|Hant/.test(asked) ? 'zh_TW' : 'zh_CN';
        }
        var base = asked.split('_')[0];
        return texts[base] ? base : 'en';
    }
    // The browser's own language until the client names its own.
    var table = texts[language(navigator.language)];
    var labels = {};

    // The server's reply carries "ret"."code"; a request the client could
    // not send, "ret"."error".
    function failed(answer) {
        if (!answer) {
            return true;
        }
        var ret = answer.ret;
        if (!ret || typeof ret !== 'object') {
            return false;
        }
        var code = ret.error !== undefined ? ret.error : ret.code;
        return code !== undefined && Number(code) !== 0;
    }

    // A pushed state: the state itself, or the server's relay of it, whose
    // ext carries it under "param".
    function pushedState(value) {
        var trans = value && value.trans_data;
        var ext = trans && typeof trans === 'object' ? trans.ext : null;
        if (ext && typeof ext === 'object') {
            return ext.param;
        }
        return value;
    }

    window.KivoTool = {
        isHost: role === 1,
        viewId: webviewId,
        text: function (key, fill) {
            var value = table[key] || texts.en[key] || '';
            return fill === undefined ? value : value.replace('%1', String(fill));
        },
        // Sets a node's text, never markup.
        show: function (id, text) {
            var node = document.getElementById(id);
            if (node) {
                node.textContent = text;
            }
        },
        // handler(text) for a message the native side sends.
        node: function (id) {
            return document.getElementById(id);
        },
        // Each element named by a key of `keys` shows that key's text.
        label: function (keys) {
            Object.keys(keys).forEach(function (id) {
                labels[id] = keys[id];
            });
            Object.keys(labels).forEach(function (id) {
                window.KivoTool.show(id, window.KivoTool.text(labels[id]));
            });
        },
        on: function (path, handler) {
            bridge.on(path, function (value, text) {
                handler(text);
            });
        },
        parse: parse,
        // type 1: a request to the server; the callback gets the reply, or
        // null when it failed (shown as an error tip unless quiet).
        server: function (url, data, callback, quiet) {
            request({ type: 1, url: url, data: data || {} }, function (answer) {
                if (failed(answer)) {
                    if (!quiet) window.KivoTool.tip(window.KivoTool.text('failed'), true);
                    window.KivoTool.log('request ' + url + ' failed');
                    if (callback) callback(null);
                    return;
                }
                if (callback) callback(answer);
            });
        },
        close: function () {
            post({ type: 2 });
        },
        tip: function (message, isError) {
            post({ type: 3, data: { tips_type: isError ? 2 : 1, message: String(message) } });
        },
        // type 4: the callback gets true when the user confirmed.
        confirm: function (title, message, callback) {
            request({ type: 4, data: { title: title, message: message } }, function (answer) {
                callback(!!(answer.data && answer.data.selected_index === 1));
            });
        },
        // type 5: the server clock, then the callback.
        syncClock: function (callback) {
            request({ type: 5, url: 'getCurrentTimestamp' }, function (answer) {
                var stamp = Number(answer.current_timestamp);
                if (isFinite(stamp) && stamp > 0) {
                    serverOffsetMs = stamp - Date.now();
                }
                if (callback) callback();
            });
        },
        serverNow: function () {
            return Date.now() + serverOffsetMs;
        },
        // type 6: the panel takes the element's size.
        fit: function (element) {
            request({ type: 6, data: { width: element.offsetWidth, height: element.offsetHeight } });
        },
        log: function (text) {
            post({ type: 7, log: String(text) });
        },
        // What both tools do: the host's page opens the tool for the class,
        // the host's close button asks first, closes the
        // tool for the class (`tool` is "timer" or "clicker"), then the
        // panel; the state comes from the server at the start and after a
        // reconnection, on the server's clock; the panel fits the card.
        // `render` draws the page again in the client's language once it
        // is known.
        start: function (tool, card, apply, render) {
            var self = window.KivoTool;
            var stateKey = tool === 'timer' ? 'Timer' : 'Clicker';
            function fetchState() {
                self.server('/' + tool + '_state', {}, function (answer) {
                    if (answer) apply(answer.data);
                }, true);
            }
            self.on('/pushCallback', function (text) {
                apply(pushedState(parse(text)));
            });
            self.on('/networkReconnection', function () {
                self.syncClock(fetchState);
            });
            var close = document.getElementById('close');
            close.title = self.text('close');
            if (self.isHost) {
                close.classList.remove('hidden');
            }
            close.addEventListener('click', function () {
                self.confirm(self.text('close' + stateKey + 'Title'), self.text('close' + stateKey + 'Message'),
                    function (yes) {
                        if (!yes) {
                            return;
                        }
                        self.server('/' + tool + '_close', {}, function (answer) {
                            if (answer) self.close();
                        });
                    });
            });
            // type 5: the client's own language (the browser's is fixed).
            request({ type: 5, url: 'getLanguage' }, function (answer) {
                var code = answer && answer.language;
                if (typeof code !== 'string' || code === '') {
                    return;
                }
                table = texts[language(code)];
                self.label({});
                close.title = self.text('close');
                if (render) render();
                self.fit(card);
            });
            self.fit(card);
            // The host's tool is the class's: every member's client opens it.
            if (self.isHost) {
                self.server('/' + tool + '_open', {}, null, true);
            }
            self.syncClock(fetchState);
        },
        // mm:ss of a number of seconds (at least 0).
        clock: function (seconds) {
            var s = Math.max(0, Math.floor(seconds));
            var m = Math.floor(s / 60);
            s = s % 60;
            return (m < 10 ? '0' : '') + m + ':' + (s < 10 ? '0' : '') + s;
        }
    };
})();
