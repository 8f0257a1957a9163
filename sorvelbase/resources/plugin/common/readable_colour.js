// Text colours that read where a chat page draws them. A colour keeps its
// hue and is lightened (or, on a light ground, darkened) just enough to
// stand at least 4.5 : 1 against what lies behind its element: the backings
// of the element and its ancestors, and under a see-through page the
// brightest video there can be, white.
(function () {
    'use strict';
    // 4.5 with room for the rounding of a translucent backing once drawn.
    var LEAST = 4.6;
    var WHITE = [255, 255, 255];
    var BLACK = [0, 0, 0];

    // "rgb(r, g, b)", "rgba(r, g, b, a)" or "#rrggbb" as [r, g, b, a].
    function channels(css) {
        var hex = /^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$/.exec(css || '');
        if (hex) {
            return [parseInt(hex[1], 16), parseInt(hex[2], 16), parseInt(hex[3], 16), 1];
        }
        var parts = /rgba?\(([^)]*)\)/.exec(css || '');
        if (!parts) {
            return null;
        }
        var values = parts[1].split(',').map(Number);
        return [values[0], values[1], values[2], values.length > 3 ? values[3] : 1];
    }

    function luminance(rgb) {
        var linear = rgb.slice(0, 3).map(function (value) {
            var c = value / 255;
            return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        });
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    }

    function contrast(a, b) {
        var la = luminance(a);
        var lb = luminance(b);
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }

    function mix(from, to, share) {
        return [0, 1, 2].map(function (i) {
            return Math.round(from[i] + (to[i] - from[i]) * share);
        });
    }

    // The backings from the element down to the first opaque one, laid over
    // white where none is.
    function behind(element) {
        var layers = [];
        for (var node = element; node && node.nodeType === 1; node = node.parentElement) {
            var backing = channels(getComputedStyle(node).backgroundColor);
            if (backing && backing[3] > 0) {
                layers.push(backing);
                if (backing[3] >= 1) {
                    break;
                }
            }
        }
        var ground = WHITE;
        for (var i = layers.length - 1; i >= 0; --i) {
            ground = mix(ground, layers[i], layers[i][3]);
        }
        return ground;
    }

    // `colour` ("#rrggbb", or empty for the element's own) as a colour that
    // reads on the element's ground.
    window.hallaReadableColour = function (element, colour) {
        var text = channels(colour) || channels(getComputedStyle(element).color) || WHITE;
        var ground = behind(element);
        if (contrast(text, ground) >= LEAST) {
            return colour || '';
        }
        var towards = contrast(WHITE, ground) >= contrast(BLACK, ground) ? WHITE : BLACK;
        var low = 0;
        var high = 1;
        for (var step = 0; step < 12; ++step) {
            var middle = (low + high) / 2;
            if (contrast(mix(text, towards, middle), ground) >= LEAST) {
                high = middle;
            } else {
                low = middle;
            }
        }
        var shown = mix(text, towards, high);
        return 'rgb(' + shown[0] + ', ' + shown[1] + ', ' + shown[2] + ')';
    };
})();
