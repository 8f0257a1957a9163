// The docked message list.
(function () {
    'use strict';
    window.HallaMessageList.attach(document.getElementById('messages'));
})();
