// Page side of host/tests/window_probe (real-window test and benchmark). Loaded by a copy of the
// start page; reports through kestSave as "probe:<name> <value>". window.__probeMode:
//   bench   first drawing, working screen, then one edit and its save while the page's longest
//           stretch without a timer tick is measured, then close
//   edit    one edit on the working screen, the window closed 200 ms later
//   report  the document the page holds, then close
(function () {
  var w = window;
  var mode = w.__probeMode || 'bench';
  function say(text) {
    try {
      return Promise.resolve(w.kestSave('probe:' + text));
    } catch (e) {
      return Promise.resolve();
    }
  }
  var first = false;
  var work = false;
  function look() {
    var app = document.getElementById('app');
    if (!first && app && app.firstElementChild) {
      first = true;
      say('first ' + performance.now().toFixed(0));
    }
    if (!work && document.querySelector('.fa-topbar') && typeof w.FA_SET === 'function' && w.FA_DATA && w.FA_DATA()) {
      work = true;
      say('work ' + performance.now().toFixed(0));
      setTimeout(onWork, mode === 'bench' ? 2000 : 300);
    }
  }
  new MutationObserver(look).observe(document, { childList: true, subtree: true });

  function edit(tag) {
    w.FA_SET(function (d) {
      var cs = d.customers.slice();
      cs[0] = Object.assign({}, cs[0], { name: String(cs[0].name).split(' #')[0] + ' #' + tag });
      return Object.assign({}, d, { customers: cs });
    });
    return w.FA_DATA ? tag : tag;
  }

  function onWork() {
    if (mode === 'edit') {
      var tag = String(Date.now());
      edit(tag);
      say('edited ' + tag);
      setTimeout(function () {
        say('close');
      }, 200);
      return;
    }
    if (mode === 'report') {
      say('doc ' + JSON.stringify(w.FA_DATA())).then(function () {
        say('close');
      });
      return;
    }
    // bench: the longest gap between timer ticks (10 ms apart) from the edit to 6 s after it.
    var longest = 0;
    var last = performance.now();
    var tick = setInterval(function () {
      var now = performance.now();
      if (now - last - 10 > longest) longest = now - last - 10;
      last = now;
    }, 10);
    say('edit ' + performance.now().toFixed(0));
    edit('b' + Date.now());
    setTimeout(function () {
      clearInterval(tick);
      say('longest ' + longest.toFixed(0)).then(function () {
        say('close');
      });
    }, 6000);
  }
})();
