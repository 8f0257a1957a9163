// The quick question: the host asks one with 2 to 4 options (A to D); the
// members answer with one click, may change it until the host ends the
// question, and everyone then sees how many chose each option.
(function () {
    'use strict';
    var T = window.KivoTool;
    var LETTERS = ['A', 'B', 'C', 'D'];
    var state = { phase: 'idle', optionCount: 3, counts: [], startTime: 0, mine: -1 };
    var chosenCount = 3;
    var ticker = null;
    var counting = null;
    var COUNT_READ_MS = 2000;

    var node = T.node;

    T.label({ title: 'clicker', 'options-label': 'options', start: 'start', end: 'end' });

    function total() {
        return state.counts.reduce(function (sum, n) { return sum + n; }, 0);
    }

    function renderChoices() {
        var box = node('choices');
        while (box.firstChild) {
            box.removeChild(box.firstChild);
        }
        for (var i = 0; i < state.optionCount; ++i) {
            var button = document.createElement('button');
            button.type = 'button';
            button.className = 'option' + (i === state.mine ? ' chosen' : '');
            button.textContent = LETTERS[i];
            button.dataset.option = String(i);
            button.addEventListener('click', onAnswer);
            box.appendChild(button);
        }
    }

    function renderResults() {
        var list = node('results');
        while (list.firstChild) {
            list.removeChild(list.firstChild);
        }
        var sum = total();
        for (var i = 0; i < state.optionCount; ++i) {
            var count = state.counts[i] || 0;
            var item = document.createElement('li');
            var label = document.createElement('span');
            label.className = 'label';
            label.textContent = LETTERS[i];
            var track = document.createElement('span');
            track.className = 'track';
            var fill = document.createElement('span');
            fill.className = 'fill';
            fill.style.width = (sum > 0 ? Math.round(100 * count / sum) : 0) + '%';
            track.appendChild(fill);
            var number = document.createElement('span');
            number.className = 'number';
            number.textContent = String(count);
            item.appendChild(label);
            item.appendChild(track);
            item.appendChild(number);
            list.appendChild(item);
        }
    }

    function render() {
        var phase = state.phase;
        var answering = phase === 'answering';
        node('elapsed').classList.toggle('hidden', !answering);
        if (answering) {
            T.show('elapsed', T.clock((T.serverNow() - state.startTime) / 1000));
        }
        var status = '';
        if (phase === 'idle') {
            status = T.isHost ? '' : T.text('waitingQuestion');
        } else if (answering) {
            status = T.isHost ? T.text('answered', total()) :
                (state.mine >= 0 ? T.text('yourAnswer', LETTERS[state.mine]) : T.text('answering'));
        } else {
            status = state.mine >= 0 ? T.text('yourAnswer', LETTERS[state.mine]) : T.text('ended');
        }
        T.show('status', status);
        node('setup').classList.toggle('hidden', !T.isHost || phase === 'answering');
        node('actions').classList.toggle('hidden', !T.isHost);
        node('start').classList.toggle('hidden', answering);
        T.show('start', T.text(phase === 'ended' ? 'again' : 'start'));
        node('end').classList.toggle('hidden', !answering);
        node('choices').classList.toggle('hidden', T.isHost || !answering);
        node('results').classList.toggle('hidden', !(T.isHost ? phase !== 'idle' : phase === 'ended'));
        renderChoices();
        renderResults();
        Array.prototype.forEach.call(document.querySelectorAll('button.count'), function (button) {
            button.classList.toggle('chosen', Number(button.dataset.count) === chosenCount);
        });
    }

    // A state from the server: {"state": "idle" | "answering" | "ended",
    // "option_count": 2..4, "counts": [numbers], "start_time": server ms,
    // "my_option": index or -1}; anything else is ignored.
    function apply(next) {
        if (!next || typeof next !== 'object' || ['idle', 'answering', 'ended'].indexOf(next.state) < 0) {
            return;
        }
        var optionCount = next.option_count === undefined ? state.optionCount : Number(next.option_count);
        if (!(optionCount >= 2 && optionCount <= 4) || Math.floor(optionCount) !== optionCount) {
            return;
        }
        var counts = [];
        var given = Array.isArray(next.counts) ? next.counts : [];
        for (var i = 0; i < optionCount; ++i) {
            var n = Number(given[i]);
            counts.push(isFinite(n) && n > 0 ? Math.floor(n) : 0);
        }
        var start = Number(next.start_time);
        var mine = next.my_option === undefined ? state.mine : Number(next.my_option);
        if (next.state === 'answering' && state.phase !== 'answering' && next.my_option === undefined) {
            mine = -1;
        }
        state = {
            phase: next.state,
            optionCount: optionCount,
            counts: counts,
            startTime: isFinite(start) && start > 0 ? start : T.serverNow(),
            mine: mine >= 0 && mine < optionCount ? Math.floor(mine) : -1
        };
        if (state.phase === 'answering' && ticker === null) {
            ticker = setInterval(render, 500);
        } else if (state.phase !== 'answering' && ticker !== null) {
            clearInterval(ticker);
            ticker = null;
        }
        // The host's own panel has no plug-in ID the server's relay of the
        // members' answers could name: it reads the counts while they come.
        if (T.isHost && state.phase === 'answering' && counting === null) {
            counting = setInterval(readCounts, COUNT_READ_MS);
        } else if (state.phase !== 'answering' && counting !== null) {
            clearInterval(counting);
            counting = null;
        }
        T.log('clicker ' + state.phase + ' ' + state.optionCount + ' ' + state.counts.join(','));
        render();
        T.fit(node('panel'));
    }

    function readCounts() {
        T.server('/clicker_state', {}, function (answer) {
            if (answer) apply(answer.data);
        }, true);
    }

    function onAnswer(event) {
        var option = Number(event.currentTarget.dataset.option);
        T.server('/clicker_answer', { option: option }, function (answer) {
            if (!answer) {
                return;
            }
            state.mine = option;
            render();
        });
    }

    Array.prototype.forEach.call(document.querySelectorAll('button.count'), function (button) {
        button.addEventListener('click', function () {
            chosenCount = Number(button.dataset.count);
            render();
        });
    });
    node('start').addEventListener('click', function () {
        var count = chosenCount;
        T.server('/clicker_start', { option_count: count }, function (answer) {
            if (answer) apply({ state: 'answering', option_count: count, counts: [], start_time: T.serverNow(), my_option: -1 });
        });
    });
    node('end').addEventListener('click', function () {
        T.server('/clicker_stop', {}, function (answer) {
            if (answer) apply({ state: 'ended', option_count: state.optionCount, counts: state.counts });
        });
    });

    render();
    T.start('clicker', node('panel'), apply, render);
})();
