// canvas_glut.js - the page's side of the GLUT subset: a window is a titled frame holding a
// canvas, placed in the page's desktop; its pointer, wheel and key events are handed to
// canvas_glut.cpp. Pointer events cover mouse, touch and pen alike (a finger is the left
// button); the page's own scrolling and zooming are kept out of the canvases.
mergeInto(LibraryManager.library, {
  canvas_glut_open: function (id, title, x, y, w, h) {
    var desktop = document.getElementById('desktop');
    var frame = document.createElement('div');
    frame.className = 'window';
    frame.style.left = x + 'px';
    frame.style.top = y + 'px';
    var bar = document.createElement('div');
    bar.className = 'title';
    bar.textContent = UTF8ToString(title);
    var canvas = document.createElement('canvas');
    canvas.id = 'glut-window-' + id;
    canvas.width = w;
    canvas.height = h;
    canvas.tabIndex = 0;
    canvas.dataset.title = bar.textContent;
    frame.appendChild(bar);
    frame.appendChild(canvas);
    desktop.appendChild(frame);
    if (Module.onWindowOpened) Module.onWindowOpened(canvas);

    // Where an event falls in the canvas's own pixels, whatever the page's scale.
    function at(e) {
      var r = canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
              Math.floor((e.clientY - r.top) * canvas.height / r.height)];
    }
    function mods(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey || e.metaKey ? 2 : 0) | (e.altKey ? 4 : 0);
    }
    // What ends the program ends it from inside an event too: that is no error of the page.
    var send = function (kind, a, b, c, d) {
      try {
        Module._canvas_glut_event(id, kind, a, b, c, d);
      } catch (e) {
        if (!(e instanceof ExitStatus)) throw e;
      }
    };
    var held = 0;  // buttons this canvas saw go down, so a release always comes
    canvas.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      canvas.focus({preventScroll: true});
      canvas.setPointerCapture(e.pointerId);
      var button = e.pointerType === 'mouse' ? e.button : 0;
      if (button < 0 || button > 2) return;
      held |= 1 << button;
      var p = at(e);
      send(0, button, p[0], p[1], mods(e));
    });
    var release = function (e) {
      var button = e.pointerType === 'mouse' ? e.button : 0;
      if (button < 0 || button > 2 || !(held & (1 << button))) return;
      held &= ~(1 << button);
      var p = at(e);
      send(1, button, p[0], p[1], mods(e));
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('pointermove', function (e) {
      var p = at(e);
      send(2, held ? 1 : 0, p[0], p[1], 0);
    });
    canvas.addEventListener('pointerleave', function () { if (!held) send(3, 0, 0, 0, 0); });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('wheel', function (e) {
      e.preventDefault();
      if (e.deltaY === 0) return;
      var p = at(e);
      send(4, e.deltaY < 0 ? 1 : -1, p[0], p[1], mods(e));
    }, {passive: false});
    // GLUT's key codes: text keys as their character (Ctrl+letter as its control character,
    // as X gives it), the rest as GLUT_KEY_* special keys.
    var special = {ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103, PageUp: 104,
                   PageDown: 105, Home: 106, End: 107, Insert: 108, Delete: 0x6F};
    var textual = {Enter: 13, Tab: 9, Backspace: 8, Escape: 27};
    function code(e) {
      if (e.key in special) return [special[e.key], 1];
      if (e.key in textual) return [textual[e.key], 0];
      if (/^F([1-9]|1[0-2])$/.test(e.key)) return [parseInt(e.key.substring(1), 10), 1];
      if (e.key.length !== 1) return null;
      var c = e.key.charCodeAt(0);
      if (c > 255) return null;
      if ((e.ctrlKey || e.metaKey) && /[a-zA-Z]/.test(e.key)) c = e.key.toUpperCase().charCodeAt(0) & 0x1F;
      return [c, 0];
    }
    canvas.addEventListener('keydown', function (e) {
      var k = code(e);
      if (!k) return;
      e.preventDefault();  // Tab stays in the canvas; Ctrl+S and Ctrl+P are ours
      send(5, k[0], k[1], e.repeat ? 1 : 0, mods(e));
    });
    canvas.addEventListener('keyup', function (e) {
      var k = code(e);
      if (!k) return;
      e.preventDefault();
      send(6, k[0], k[1], 0, mods(e));
    });
  },
  // A window's picture drawn: counted per window, so tests and the benchmark see frames arrive.
  canvas_glut_drawn: function (id) {
    var drawn = Module.framesDrawn || (Module.framesDrawn = {});
    if (!drawn[id] && Module.onFirstPicture) Module.onFirstPicture(id);
    drawn[id] = (drawn[id] || 0) + 1;
  },
  // glutShowWindow and glutHideWindow: the window's frame on or off the page's desktop.
  canvas_glut_show: function (id, shown) {
    var canvas = document.getElementById('glut-window-' + id);
    canvas.parentNode.style.display = shown ? '' : 'none';
    if (Module.onWindowResized) Module.onWindowResized(canvas);
  },
  canvas_glut_resize: function (id, w, h) {
    var canvas = document.getElementById('glut-window-' + id);
    canvas.width = w;
    canvas.height = h;
    var scale = parseFloat(canvas.dataset.scale || '1');
    if (scale !== 1) {
      canvas.style.width = w / scale + 'px';
      canvas.style.height = h / scale + 'px';
    }
    if (Module.onWindowResized) Module.onWindowResized(canvas);
  },
  // The window's pixels drawn at scale times their 96-dpi size: each shown as 1/scale of a CSS
  // pixel, one to a device pixel where scale is the page's devicePixelRatio. Pointer events
  // already come in the canvas's own pixels, whatever its size on the page.
  canvas_glut_window_scale__deps: ['canvas_glut_resize'],
  canvas_glut_window_scale: function (id, scale) {
    var canvas = document.getElementById('glut-window-' + id);
    canvas.dataset.scale = String(scale);
    _canvas_glut_resize(id, canvas.width, canvas.height);
  },
  canvas_glut_cursor: function (id, cursor) {
    var names = {0: 'default', 1: 'default', 2: 'pointer', 5: 'move', 8: 'text', 9: 'crosshair',
                 10: 'ns-resize', 11: 'ew-resize'};
    document.getElementById('glut-window-' + id).style.cursor = names[cursor] || 'default';
  },
});
