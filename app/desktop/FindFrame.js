// Finds the frame element whose address is uri. Arguments: uri. Returns the
// frame's name and its path from the top window down, or null.
var found = null;
var walk = function (w, path) {
  var els;
  try { els = w.document.querySelectorAll('iframe, frame'); } catch (e) { return; }
  for (var i = 0; i < els.length && !found; i++) {
    if (els[i].src !== uri) continue;
    for (var j = 0; j < w.frames.length; j++) {
      if (w.frames[j] === els[i].contentWindow) { found = {name: els[i].name || '', frame: path.concat([j])}; break; }
    }
  }
  for (var k = 0; k < w.frames.length && !found; k++) walk(w.frames[k], path.concat([k]));
};
walk(window, []);
return found;
