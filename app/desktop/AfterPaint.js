// Resolves once the browser has painted what it shows now: two animation frames,
// the first is painted when the second begins.
return new Promise(function (done) {
  requestAnimationFrame(function () { requestAnimationFrame(function () { done(true); }); });
});
