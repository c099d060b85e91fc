// Page side of host/tests/window_probe (real-window test and benchmark). Loaded by a copy of the
// start page; reports through kestSave as "probe:<name> <value>". window.__probeMode:
//   bench   first drawing, working screen, then (once the page is quiet) one edit and its save
//           while the page's longest stretch without a timer tick is measured, then close
//   edit    one edit on the working screen, the window closed 200 ms later
//   report  the document the page holds, then close
//   open    the window closed 500 ms after the working screen (the opening alone)
//   hold    nothing once quiet: the window stays open 3 s more, then closes (memory at rest, also
//           on an empty document)
//   pdf <customer code> [A5]
//           that customer's account statement through its PDF button (on A5 paper when asked,
//           else A4); reports "pdf <file name>" (what kestPrintPdf resolved to) or
//           "pdffail <reason>", then close
//   send <customer code> <A4|A5> <button label>
//           that statement through a button of its sharing bar (pictures, picture PDF); reports
//           "pressed" as the button is pressed, "sent <file name>" for the file the page asks to
//           show, "handing" as the first file is handed to the program, "saved <file name>" for
//           each file the program writes (kestSaveFile), "handover <ms> ms <base64 chars>" once the
//           last is written, and "sendmsg <the bar's message>"
//   pdfinv <invoice number> [A5]
//           the same for that invoice's card and its PDF button
//   pdfpay [A5]
//           the payroll sheet's print ("🖨 طباعة") sent into a PDF (kestPrintPdf("Payroll.pdf")
//           called first, as for the PDF button)
//   hub <server address> <user> <password> <a|b>
//           one of the two machines of host/tests/window_hub_test.sh (see hubMachine below)
(function () {
  var w = window;
  var words = (w.__probeMode || 'bench').split(' ');
  var mode = words[0];
  if (mode === 'hub') return hubMachine(w, words.slice(1));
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
      // On the way there: the start document's request (start, first byte, last byte) and the
      // page's marks.
      performance.getEntriesByType('resource').forEach(function (e) {
        if (/__kest\/doc$/.test(e.name))
          say('doc ' + [e.fetchStart, e.responseStart, e.responseEnd].map(function (t) { return t.toFixed(0); }).join(' '));
      });
      performance.getEntriesByType('mark').forEach(function (e) {
        say(e.name + ' ' + e.startTime.toFixed(0));
      });
      if (mode === 'bench' || mode === 'hold') quiet(onWork);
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
  if (/^pdf/.test(mode) && typeof printPdf === 'function') {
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
  function failed(what) {
    say('pdffail ' + what).then(function () {
      say('close');
    });
  }
  function setPaper(word) {
    var paper = word === 'A5' ? 'A5' : 'A4';
    localStorage.setItem('fa-print', JSON.stringify({ paper: paper, orient: 'portrait' }));
  }
  function typeInto(box, text) {
    var set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(box, text);
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }
  function invoicePdf() {
    button('.fa-tabrow .fa-tabs', 'العملاء').click();
    when('invoice list', function () {
      return button('.fa-ptabrow', 'الفواتير السابقة');
    }, function (tab) {
      tab.click();
      when('search box', function () {
        return document.querySelector('.fa-filters .fa-q');
      }, function (box) {
        typeInto(box, words[1]);
        when('invoice row', function () {
          return document.querySelector('table.fa-reptb tbody tr');
        }, function (row) {
          row.click();
          when('invoice', function () {
            return document.querySelector('.fa-inv .fa-sheet');
          }, function () {
            document.fonts.ready.then(function () {
              setPaper(words[2]);
              var pdf = button('.fa-inv', 'PDF');
              if (pdf) pdf.click();
              else failed('no PDF button');
            });
          });
        });
      });
    });
  }
  function payrollPdf() {
    button('.fa-tabrow .fa-tabs', 'العاملين').click();
    when('payroll sheet', function () {
      return document.querySelector('.fa-hr-sheetcard tbody tr') && button('.fa-hr-sheetcard', '🖨 طباعة');
    }, function (print) {
      document.fonts.ready.then(function () {
        setPaper(words[1]);
        w.kestPrintPdf('Payroll.pdf').catch(function () {});
        print.click();
      });
    });
  }
  // Opens the statement of customer words[1] on the paper words[2], then calls then().
  function statement(then) {
    button('.fa-tabrow .fa-tabs', 'العملاء').click();
    when('statement tab', function () {
      return button('.fa-ptabrow', 'كشف حساب العميل');
    }, function (tab) {
      tab.click();
      when('code box', function () {
        return document.querySelector('input[placeholder="كود العميل"]');
      }, function (box) {
        typeInto(box, words[1]);
        when('statement', function () {
          return document.querySelector('.fa-st-card .fa-sx-title');
        }, function () {
          document.fonts.ready.then(function () {
            setPaper(words[2]);
            then();
          });
        });
      });
    });
  }
  function statementPdf() {
    statement(function () {
      var pdf = button('', 'PDF');
      if (pdf) pdf.click();
      else failed('no PDF button');
    });
  }
  // The sharing bar's button words[3..] ("إرسال صورة", "إرسال PDF"): reports each file the page
  // asks the program to show ("sent <name>") and the bar's message ("sendmsg <text>"), then closes.
  function statementSend() {
    var reveal = w.kestReveal;
    w.kestReveal = function (name) {
      say('sent ' + name);
      return reveal(name);
    };
    var saveFile = w.kestSaveFile;
    // the hand-over: from the first file handed to the window to the last one written, and the
    // base64 text it took
    var firstSave = null;
    var handed = 0;
    w.kestSaveFile = function (name, data, show) {
      if (firstSave === null) {
        firstSave = performance.now();
        say('handing');
      }
      handed += data.length;
      return saveFile(name, data, show).then(function (written) {
        say('saved ' + written);
        if (show) {
          say('handover ' + (performance.now() - firstSave).toFixed(0) + ' ms ' + handed + ' chars');
          say('sent ' + written);
        }
        return written;
      });
    };
    // a name that would leave the Downloads folder is refused
    saveFile('../escaped.png', 'eA==', false).then(
      function (written) {
        say('escaped ' + written);
      },
      function (e) {
        say('refused ' + (e && e.message));
      },
    );
    statement(function () {
      var b = button('.fa-st-actions', words.slice(3).join(' '));
      if (!b) return failed('no ' + words.slice(3).join(' ') + ' button');
      say('pressed');
      b.click();
      when('the bar\'s message', function () {
        var m = document.querySelector('.fa-st-actions .fa-sendmsg');
        return m && m.textContent;
      }, function (text) {
        say('sendmsg ' + text).then(function () {
          setTimeout(function () {
            say('close');
          }, 1000);
        });
      }, 6000);
    });
  }

  function onWork() {
    if (mode === 'pdf') return statementPdf();
    if (mode === 'send') return statementSend();
    if (mode === 'pdfinv') return invoicePdf();
    if (mode === 'pdfpay') return payrollPdf();
    if (mode === 'open') {
      setTimeout(function () {
        say('close');
      }, 500);
      return;
    }
    if (mode === 'hold') {
      setTimeout(function () {
        say('close');
      }, 3000);
      return;
    }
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

// One machine of the factory-server test, driven as its user would: the owner sets the server's
// address in the settings (the page starts again on it), logs in with the account's name and
// password, and works through FA_SET, the program's own edit operation. The test steers the two
// machines by files beside the page: a step that waits for "go-<name>" goes on once the file says
// "go". Reports "hub <step> <detail>"; "hub fail <reason>" ends the run.
function hubMachine(w, args) {
  var server = args[0];
  var user = args[1];
  var password = args[2];
  var who = args[3];
  var SHOP = 'محل النور';
  var sleep = function (ms) {
    return new Promise(function (r) {
      setTimeout(r, ms);
    });
  };
  var say = function (text) {
    try {
      return Promise.resolve(w.kestSave('probe:hub ' + text));
    } catch (e) {
      return Promise.resolve();
    }
  };
  async function until(what, find, seconds) {
    for (var i = 0; i < (seconds || 60) * 10; i++) {
      var found = find();
      if (found) return found;
      await sleep(100);
    }
    throw new Error('no ' + what);
  }
  async function go(name) {
    for (;;) {
      try {
        var r = await fetch('./go-' + name, { cache: 'no-store' });
        if (r.ok && (await r.text()).trim() === 'go') return;
      } catch (e) {
        /* not yet */
      }
      await sleep(300);
    }
  }
  var button = function (scope, text) {
    var all = document.querySelectorAll(scope + ' button');
    for (var i = 0; i < all.length; i++) if (all[i].textContent.trim() === text) return all[i];
    return null;
  };
  var type = function (box, text) {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(box, text);
    box.dispatchEvent(new Event('input', { bubbles: true }));
  };
  var doc = function () {
    return typeof w.FA_DATA === 'function' ? w.FA_DATA() : null;
  };
  var working = function () {
    return document.querySelector('.fa-tabrow') && typeof w.FA_SET === 'function' && doc();
  };
  var shop = function (d, name) {
    return (d.customers || []).filter(function (c) {
      return c.name === name;
    })[0];
  };
  var summary = function (d) {
    var names = (d.customers || []).map(function (c) {
      return c.name;
    });
    var invoices = (d.invoices || []).map(function (i) {
      var c = (d.customers || []).filter(function (x) {
        return x.id === i.custId;
      })[0];
      return i.no + '>' + (c ? c.name : '?');
    });
    return JSON.stringify({ customers: names.sort(), invoices: invoices, next: d.next });
  };
  var rename = function (from, to) {
    w.FA_SET(function (d) {
      return Object.assign({}, d, {
        customers: d.customers.map(function (c) {
          return c.name === from ? Object.assign({}, c, { name: to }) : c;
        }),
      });
    });
  };
  var addCustomer = function (d, name) {
    return Object.assign({}, d, {
      customers: d.customers.concat([{ id: d.next, name: name, code: d.customers.length + 1 }]),
      next: d.next + 1,
    });
  };
  var flush = async function () {
    if (!(await w.__kestFlush())) throw new Error('the save did not go through');
  };

  async function enter() {
    // (read from storage: this script runs before the page's own scripts have looked there)
    if (!localStorage.getItem('fa-hub')) {
      // Local-only start: settings, users, the factory server card; saving starts the page again.
      await until('working screen', working);
      button('.fa-tabrow .fa-tabs', 'الإعدادات').click();
      (await until('users tab', function () {
        return button('.fa-subnav', 'المستخدمين');
      })).click();
      var box = await until('server box', function () {
        return document.querySelector('.fa-server input');
      });
      type(box, server);
      await sleep(100);
      await say('address ' + server);
      document.querySelector('.fa-server .fa-primary').click();
      return new Promise(function () {}); // the page starts again
    }
    await say('server ' + localStorage.getItem('fa-hub'));
    var form = await until('login or working screen', function () {
      return working() || document.querySelector('.fa-lg input[type="password"]');
    });
    if (form !== true && form.tagName) {
      // The page may still be settling (its first requests answered) and redraw the form: the
      // user types again when nothing happened.
      var entry = null;
      for (var attempt = 1; !entry; attempt++) {
        var inputs = document.querySelectorAll('.fa-lg input');
        if (inputs.length >= 2) {
          type(inputs[0], user);
          type(document.querySelector('.fa-lg input[type="password"]'), password);
          await sleep(200);
          var login = document.querySelector('.fa-lg button');
          if (login) login.click();
        }
        try {
          // the entry splash's button (pressed by the program itself only in the local-only edition)
          entry = await until(
            'entry button',
            function () {
              return document.querySelector('.bsm .bsm-btn') || working();
            },
            20,
          );
        } catch (e) {
          if (attempt >= 4) throw e;
          await say('login again');
        }
      }
      if (entry.tagName) entry.click();
      await until('working screen after login', working);
      await say('in ' + user);
    } else {
      await say('in ' + user + ' (held session)');
    }
  }

  async function machineA() {
    // A new customer and an invoice for it.
    w.FA_SET(function (d) {
      var withShop = addCustomer(d, SHOP);
      var id = withShop.next;
      return Object.assign({}, withShop, {
        invoices: (d.invoices || []).concat([
          {
            id: id,
            no: 2001,
            custId: id - 1,
            date: new Date().toISOString().slice(0, 10),
            lines: [{ name: 'مرتبة 120', qty: 2, price: 1500 }],
            down: 0,
          },
        ]),
        next: id + 1,
      });
    });
    await flush();
    await say('added ' + summary(doc()));
    await go('rename');
    // While B works on the device, the same customer changes here.
    rename(SHOP, SHOP + ' - أ');
    await flush();
    await say('renamed ' + summary(doc()));
    await go('end');
    // B's offline work arrives with a periodic reload.
    await until(
      "B's customer",
      function () {
        return shop(doc(), 'عميل ب');
      },
      90,
    );
    await say('final ' + summary(doc()));
    await go('close');
  }

  async function machineB() {
    // A's customer and invoice arrive with a periodic reload.
    await until(
      "A's invoice",
      function () {
        var d = doc();
        return shop(d, SHOP) && (d.invoices || []).length;
      },
      90,
    );
    await say('seen ' + summary(doc()));
    await go('offline');
    rename(SHOP, SHOP + ' - ب');
    w.FA_SET(function (d) {
      return addCustomer(d, 'عميل ب');
    });
    await w.__kestFlush();
    var badge = await until('kept-on-device badge', function () {
      var b = document.getElementById('fa-off-badge');
      return b && /تعديل محفوظ على الجهاز/.test(b.textContent) && b;
    });
    await say('offline ' + badge.textContent.trim());
    await go('online');
    // The next load merges record by record; the customer edited on both is on the review list.
    var review = await until(
      'review button',
      function () {
        return document.getElementById('fa-off-confb');
      },
      90,
    );
    review.click();
    var panel = await until('review panel', function () {
      return document.getElementById('fa-off-confpanel');
    });
    await say('review ' + panel.textContent.replace(/\s+/g, ' ').trim());
    await say('merged ' + summary(doc()));
    await go('end');
    await say('final ' + summary(doc()));
    await go('close');
  }

  (async function () {
    try {
      await enter();
      await (who === 'a' ? machineA() : machineB());
    } catch (e) {
      await say('fail ' + (e && e.message));
    }
    await say('done');
    w.kestSave('probe:close');
  })();
}
