// Writes html into the document of the frame a navigation targets. Arguments:
// path, target (see ResolveTarget.js) and html. Returns 'ok' or why not.
var t = resolve(path, target);
if (!t) return 'no frame named ' + target;
try {
  var d = t.document;
  d.open();
  d.write(html);
  d.close();
  if (t.__vantrelInstall) t.__vantrelInstall();
} catch (e) {
  return 'failed: ' + e;
}
return 'ok';
