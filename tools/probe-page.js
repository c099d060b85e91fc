// Page side of host/tests/window_probe (real-window test and benchmark). Loaded by a copy of the
// start page; reports through kestSave as "probe:<name> <value>". window.__probeMode:
//   bench   first drawing, working screen, then (once the page is quiet) one edit and its save
//           while the page's longest stretch without a timer tick is measured, then close
//   edit    one edit on the working screen, the window closed 200 ms later
//   report  the document the page holds, then close
//   pdf <customer code>
//           that customer's account statement through its PDF button; reports "pdf <file name>"
//           (what kestPrintPdf resolved to) or "pdffail <reason>", then close
(function () {
  var w = window;
  var words = (w.__probeMode || 'bench').split(' ');
  var mode = words[0];
  var arg = words.slice(1).join(' ');
  function say(text) {
    try {
      return Promise.resolve(w.kestSave('probe:' + text));
    } catch (e) {
      return Promise.resolve();
    }
  }
  // When this script runs (the head's first element): the report's process time minus this page
  // time is when navigation started.
  say('script ' + performance.now().toFixed(0));
  try {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) {
        say(e.name + ' ' + e.startTime.toFixed(0));
      });
    }).observe({ type: 'paint', buffered: true });
  } catch (e) {}
  var first = false;
  var work = false;
  function look() {
    var app = document.getElementById('app');
    if (!first && ((app && app.firstElementChild) || document.getElementById('fa-boot'))) {
      first = true;
      say('first ' + performance.now().toFixed(0));
    }
    if (!work && document.querySelector('.fa-topbar') && typeof w.FA_SET === 'function' && w.FA_DATA && w.FA_DATA()) {
      work = true;
      say('work ' + performance.now().toFixed(0));
      if (mode === 'bench') quiet(onWork);
      else setTimeout(onWork, 300);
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

  // Calls `then` once the page has run 1.5 s without a stretch over 30 ms between timer ticks (the
  // work after the first screen done), or after 30 s; says how long it waited.
  function quiet(then) {
    var start = performance.now();
    var last = start;
    var calm = start;
    var tick = setInterval(function () {
      var now = performance.now();
      if (now - last - 10 > 30) calm = now;
      last = now;
      if (now - calm > 1500 || now - start > 30000) {
        clearInterval(tick);
        say('quiet ' + now.toFixed(0));
        then();
      }
    }, 10);
  }

  // kestPrintPdf as the page calls it, watched: its answer is the probe's report.
  var printPdf = w.kestPrintPdf;
  if (mode === 'pdf' && typeof printPdf === 'function') {
    w.kestPrintPdf = function (name) {
      var done = printPdf(name);
      done.then(
        function (file) {
          say('pdf ' + file).then(function () {
            say('close');
          });
        },
        function (e) {
          say('pdffail ' + (e && e.message)).then(function () {
            say('close');
          });
        }
      );
      return done;
    };
  }

  function button(scope, text) {
    var all = document.querySelectorAll(scope + ' button');
    for (var i = 0; i < all.length; i++) if (all[i].textContent.trim() === text) return all[i];
    return null;
  }
  // Calls then(found) once find() finds something, looking every 100 ms for 30 s.
  function when(what, find, then, left) {
    var found = find();
    if (found) return then(found);
    if (left === 0)
      return say('pdffail no ' + what).then(function () {
        say('close');
      });
    setTimeout(function () {
      when(what, find, then, (left === undefined ? 300 : left) - 1);
    }, 100);
  }
  function statementPdf() {
    button('.fa-tabrow .fa-tabs', 'العملاء').click();
    when('statement tab', function () {
      return button('.fa-ptabrow', 'كشف حساب العميل');
    }, function (tab) {
      tab.click();
      when('code box', function () {
        return document.querySelector('input[placeholder="كود العميل"]');
      }, function (box) {
        var set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        set.call(box, arg);
        box.dispatchEvent(new Event('input', { bubbles: true }));
        when('statement', function () {
          return document.querySelector('.fa-st-card .fa-sx-title');
        }, function () {
          document.fonts.ready.then(function () {
            var pdf = button('', 'PDF');
            if (pdf) pdf.click();
            else say('pdffail no PDF button').then(function () {
              say('close');
            });
          });
        });
      });
    });
  }

  function onWork() {
    if (mode === 'pdf') return statementPdf();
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
    // Gaps over 30 ms are listed too, as "ms after the edit:length", to tell the edit's drawing from
    // the save's steps (the queue's 1500 ms, the hand-over's 600 ms later).
    var longest = 0;
    var gaps = [];
    var t0 = performance.now();
    var last = t0;
    var tick = setInterval(function () {
      var now = performance.now();
      var gap = now - last - 10;
      if (gap > longest) longest = gap;
      if (gap > 30) gaps.push((last - t0).toFixed(0) + ':' + gap.toFixed(0));
      last = now;
    }, 10);
    say('edit ' + t0.toFixed(0));
    edit('b' + Date.now());
    setTimeout(function () {
      clearInterval(tick);
      say('gaps ' + (gaps.join(' ') || '-'));
      say('longest ' + longest.toFixed(0)).then(function () {
        say('close');
      });
    }, 6000);
  }
})();
