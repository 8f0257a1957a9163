// The count-down: the host sets and starts it; every member's page counts
// down from the server's start time, so late joiners and clocks that differ
// show the same remaining time.
(function () {
    'use strict';
    var T = window.KivoTool;
    var MAX_SECONDS = 99 * 60 + 59;
    var state = { running: false, duration: 0, startTime: 0 };
    var ticker = null;

    var node = T.node;

    T.label({ title: 'timer', 'minutes-unit': 'minutes', 'seconds-unit': 'seconds', start: 'start', stop: 'stop' });
    if (T.isHost) {
        ['setup', 'actions'].forEach(function (id) {
            node(id).classList.remove('hidden');
        });
    }

    function chosenSeconds() {
        var m = Math.floor(Number(node('minutes').value));
        var s = Math.floor(Number(node('seconds').value));
        if (!isFinite(m) || !isFinite(s) || m < 0 || s < 0 || s > 59) {
            return 0;
        }
        return Math.min(m * 60 + s, MAX_SECONDS);
    }

    function remainingSeconds() {
        return Math.ceil(state.duration - (T.serverNow() - state.startTime) / 1000);
    }

    function render() {
        var status = '';
        if (state.running) {
            var left = Math.min(remainingSeconds(), state.duration);
            T.show('remaining', T.clock(left));
            if (left <= 0) {
                status = T.text('timeUp');
                stopTicking();
            }
        } else {
            T.show('remaining', T.clock(T.isHost ? chosenSeconds() : state.duration));
            status = T.isHost ? '' : T.text('waitingTimer');
        }
        T.show('status', status);
        node('start').disabled = state.running || chosenSeconds() <= 0;
        node('stop').disabled = !state.running;
        node('setup').classList.toggle('hidden', !T.isHost || state.running);
    }

    function stopTicking() {
        if (ticker !== null) {
            clearInterval(ticker);
            ticker = null;
        }
    }

    // A state from the server: {"state": "running", "duration": seconds,
    // "start_time": server ms} or {"state": "stopped"}; others are ignored.
    function apply(next) {
        if (!next || typeof next !== 'object') {
            return;
        }
        if (next.state === 'running') {
            var duration = Number(next.duration);
            var start = Number(next.start_time);
            if (!isFinite(duration) || duration <= 0 || duration > MAX_SECONDS || !isFinite(start) || start < 0) {
                return;
            }
            state = { running: true, duration: Math.floor(duration), startTime: start };
            if (ticker === null) {
                ticker = setInterval(render, 250);
            }
        } else if (next.state === 'stopped') {
            state.running = false;
            stopTicking();
        } else {
            return;
        }
        T.log('timer ' + next.state + ' ' + state.duration);
        render();
        T.fit(node('panel'));
    }

    node('minutes').addEventListener('input', render);
    node('seconds').addEventListener('input', render);
    node('start').addEventListener('click', function () {
        var seconds = chosenSeconds();
        if (seconds <= 0) {
            return;
        }
        T.server('/timer_start', { duration: seconds }, function (answer) {
            if (answer) {
                apply({ state: 'running', duration: seconds, start_time: T.serverNow() });
            }
        });
    });
    node('stop').addEventListener('click', function () {
        T.server('/timer_stop', {}, function (answer) {
            if (answer) apply({ state: 'stopped' });
        });
    });

    render();
    T.start('timer', node('panel'), apply, render);
})();
