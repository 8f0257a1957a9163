// Page side of the host's object bridge: installs the objects the host
// describes and forwards their calls.
(function () {
    'use strict';
    if (window.__kivoQCefBridgeStarted) {
        return;
    }
    Object.defineProperty(window, '__kivoQCefBridgeStarted', { value: true });

    /*QWEBCHANNEL*/

    function install(bridge, name, methods) {
        if (typeof name !== 'string' || name.length === 0) {
            return false;
        }
        var target = {};
        (Array.isArray(methods) ? methods : []).forEach(function (method) {
            target[method] = function () {
                bridge.postMessage('V8JsCall', [name, method, Array.prototype.slice.call(arguments)]);
            };
        });
        window[name] = target;
        return true;
    }

    function start() {
        if (typeof qt === 'undefined' || !qt.webChannelTransport) {
            return false;
        }
        new QWebChannel(qt.webChannelTransport, function (channel) {
            var bridge = channel.objects.kivoQCefBridge;
            bridge.messageToPage.connect(function (name, args) {
                var installed = [];
                if (name === 'MetaObjectAdded') {
                    if (install(bridge, args[0], args[1])) installed.push(args[0]);
                } else if (name === 'MetaObjectsAdded') {
                    args.forEach(function (entry) {
                        if (Array.isArray(entry) && install(bridge, entry[0], entry[1])) {
                            installed.push(entry[0]);
                        }
                    });
                }
                installed.forEach(function (objectName) {
                    bridge.postMessage('MetaObjectsAddedFinished', [objectName]);
                });
            });
            bridge.postMessage('RenderViewReady', []);
        });
        return true;
    }

    if (!start()) {
        document.addEventListener('DOMContentLoaded', start);
    }
})();
