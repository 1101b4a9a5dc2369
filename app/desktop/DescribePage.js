// What the trace records of a shown document: its text and its links with their
// centres in the browser. Arguments: path and target (see ResolveTarget.js; both
// empty for the main document).
var w = resolve(path, target);
if (!w) return {text: '', links: []};
var d = w.document;
var dx = 0, dy = 0;
for (var f = w; f !== window; f = f.parent) {
  var r = f.frameElement ? f.frameElement.getBoundingClientRect() : null;
  if (r) { dx += r.left + f.frameElement.clientLeft; dy += r.top + f.frameElement.clientTop; }
}
var links = [];
var all = d.querySelectorAll('a[href]');
for (var i = 0; i < all.length; i++) {
  var r = all[i].getBoundingClientRect();
  if (r.width <= 0 || r.height <= 0) continue;
  links.push([Math.round(dx + r.left + r.width / 2), Math.round(dy + r.top + r.height / 2),
              all[i].getAttribute('href'), all[i].textContent.replace(/\s+/g, ' ').trim()]);
}
return {text: d.body ? d.body.innerText.replace(/\s*\n\s*/g, ' | ').trim() : '', links: links};
