// The page script, in every document of every frame, before the page's own scripts.
// It reports to the window, in the moment a link is clicked or a form submitted, the
// address, the target it names and the frame it sits in (WebKit's own question about
// the navigation does not say which frame it is for), and defines back(), which asks
// the window to step back ("javascript:back();" is no navigation in WebKit).
(function () {
  var post = function (m) {
    try { window.webkit.messageHandlers.vantrel.postMessage(m); } catch (e) {}
  };
  var framePath = function () {
    var path = [], w = window;
    while (w !== w.parent) {
      var p = w.parent, i = 0;
      while (i < p.frames.length && p.frames[i] !== w) i++;
      path.unshift(i);
      w = p;
    }
    return path;
  };
  var targetOf = function (el) {
    var t = el.getAttribute('target');
    if (t === null || t === '') {
      var b = document.querySelector('base[target]');
      t = b ? b.getAttribute('target') : '';
    }
    // Without a target a link in a frame stays in its frame.
    return t || (window !== window.top ? '_self' : '');
  };
  var backTarget = null;
  var onClick = function (e) {
    var a = e.target && e.target.closest ? e.target.closest('a[href], area[href]') : null;
    if (!a) return;
    var t = targetOf(a);
    backTarget = t;
    setTimeout(function () { backTarget = null; }, 0);
    post({kind: 'target', url: a.href, target: t, frame: framePath(), form: false});
  };
  var onSubmit = function (e) {
    var f = e.target;
    post({kind: 'target', url: f.action, target: targetOf(f), frame: framePath(), form: true});
  };
  // Writing a frame's document drops its listeners: the delivery installs them again.
  window.__vantrelInstall = function () {
    document.removeEventListener('click', onClick, true);
    document.removeEventListener('submit', onSubmit, true);
    document.addEventListener('click', onClick, true);
    document.addEventListener('submit', onSubmit, true);
  };
  window.__vantrelInstall();
  window.back = function () {
    var t = backTarget !== null ? backTarget : (window !== window.top ? '_self' : '');
    backTarget = null;
    post({kind: 'back', target: t, frame: framePath()});
  };
})();
