// Finds the window a navigation targets: path is the frame it came from (its
// indexes from the top window down, joined by ","), target the name it gave.
// The scripts that take a frame and a target run with it in front of them.
var resolve = function (path, target) {
  var src = window;
  var steps = path === '' ? [] : path.split(',');
  for (var i = 0; i < steps.length; i++) {
    if (!src.frames[+steps[i]]) return null;
    src = src.frames[+steps[i]];
  }
  var find = function (w, name) {
    for (var i = 0; i < w.frames.length; i++) {
      var f = w.frames[i], n = null;
      try { n = f.name; } catch (e) { continue; }
      if (n === name) return f;
      var r = find(f, name);
      if (r) return r;
    }
    return null;
  };
  if (target === '' || target === '_self') return src;
  if (target === '_parent') return src.parent;
  if (target === '_top' || target === '_blank') return window;
  return find(window, target);
};
