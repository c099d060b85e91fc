// fa-desk-init: the first script of the start page. When there is a start document, the host
// serves it at /__kest/doc; this script asks for it at once, while the rest of the page loads, so
// that a document of many megabytes never passes through the page's HTML parser.
//
// It puts the last saved business document back into local storage when the page has none and it
// fits, hands every newly stored document to the host through window.kestSave (600 ms after the last
// write of a burst), and names the PDF files of account statements.
//
// Hooks for the rest of the page:
//   window.__faDeskDoc        a promise of the start document's text (the host's document when the
//                             page opened), or of null. The local backend opens on it when local
//                             storage holds no document, for instance because it is too large.
//   window.__faDeskBase(doc)  the start document as the local backend parsed it: the document the
//                             host holds, against which the next change set is made.
//   window.__faDeskPutDoc(doc) hands a document object to the host (600 ms debounce) as a change
//                             set against the last one the host took (window.__faDeskDiff makes
//                             it), or whole when the host's copy is not known. Until the next
//                             successful write of the document key, this is the current document.
//   window.__faDeskPut(text)  the same for a document text, handed over whole.
//   window.__kestClose()      called by the host when the window is closing. Awaits
//                             window.__kestFlush() (the save queue's flush, if the page has one:
//                             true when everything is saved), then hands the current document over
//                             at once. Resolves 'saved' (handed over and answered), 'nothing' (the
//                             host already has it) or 'failed' (the flush or the hand-over failed,
//                             or there is no binding).
//   window.__faDeskSaveFailed while hand-overs fail, the host's reason; else null. The event
//                             "fa-desk-save" on window tells of every change (the status bar).
//   window.__faDeskSavePending true from a new document until the host has confirmed the newest
//                             (a hand-over waiting for its 600 ms, on its way or to be retried);
//                             only with a binding. Its changes raise "fa-desk-save" too.
//   window.__faDeskDamaged    the host's notice of a damaged state file, or null (below).
//   window.__faDeskResume()   after a damaged start: the page has chosen what to open; nothing is
//                             handed over before.
//   window.__faDeskReplace()  the user asked for a replacement that may remove records (a restore,
//                             a deleted section): for the next minute, and until one is confirmed,
//                             the document goes whole as [text, "replace"], which the host lets
//                             replace a state file with more records.
// kestSave answers "ok <generation>" (or "ok") when the host saved what it was given; anything
// else, or a rejection, is a failure: the document stays pending and is handed over again whole,
// 1 s after the first failure, then 2, 4, 8, 16 and at most 30 s (a newer document goes at once).
(function () {
  var KEY = 'fa-off-varno-eg-data';
  // Longer texts than this are not offered to local storage: WebKit keeps 5 MB per origin,
  // counted as two bytes a character once a text holds Arabic.
  var FITS = 2000000;
  var w = window;
  var rawSetItem = Storage.prototype.setItem;
  // The notice of a state file the host could not open on (moved aside as damaged), or null:
  // { file: its new name ("" when it stayed in place), reason, copy: { name, records } of the newest
  // readable day copy in backups/, served at /__kest/backups/<name>, or null }.
  var DAMAGED = __FA_DESK_DAMAGED__;
  w.__faDeskDamaged = DAMAGED;

  var gen = null; // the host's generation of the document it holds, when known
  // Marks for the benchmarks: the document's text (or object) in hand.
  function mark(name) {
    try {
      performance.mark(name);
    } catch (e) {}
  }
  var startText = fetch('/__kest/doc', { cache: 'no-store' })
    .then(function (r) {
      if (!r.ok) return null;
      var g = Number(r.headers.get('X-Kest-Gen'));
      if (isFinite(g) && g > 0) gen = g;
      // A text too long for local storage (over 4 bytes a character) is never needed as text. In
      // WebKit the engine then parses the body itself: the text of the 40,000-invoice document,
      // 57 MB as a string, and its bytes otherwise wait for the next full collection (the window's
      // web process stayed ~55 MB larger), and json() is as fast there. Chromium reads json()
      // piece by piece, 0.4-1 s slower on that document, so it keeps the way below.
      if (w.webkit && w.webkit.messageHandlers && Number(r.headers.get('Content-Length')) > 4 * FITS)
        return r.json().then(function (doc) {
          mark('kest-doc-in');
          return doc;
        });
      // The bytes whole, then one decoding: Chromium's text() decodes a body of tens of megabytes
      // piece by piece on the page's thread as it arrives, seconds longer than this.
      return r.arrayBuffer().then(function (b) {
        mark('kest-doc-bytes');
        var text = new TextDecoder().decode(b);
        mark('kest-doc-in');
        return text;
      });
    })
    .then(null, function () {
      return null;
    });
  try {
    w.__faDeskDoc = startText;
  } catch (e) {}

  // Restore: a value already in local storage always wins over the start document. The text is not
  // kept here (the page's hook lets it go once the local backend has taken it).
  startText.then(function (doc) {
    try {
      if (typeof doc === 'string' && doc.length <= FITS) {
        var had = localStorage.getItem(KEY);
        if (had === null || had === '') rawSetItem.call(localStorage, KEY, doc);
      }
    } catch (e) {}
  });
  startText = null;

  var last = null; // the text last handed to the host
  var timer = 0;
  var armed = false; // the timer will hand over
  var retryPending = false;
  var put = null; // a document text handed in through __faDeskPut, newer than local storage
  var putDoc = null; // a document object handed in through __faDeskPutDoc, the newest of all
  var handedDoc = null; // the document object the host holds (generation `gen`)
  var inflight = null; // the hand-over waiting for its answer
  var again = false;

  // --- Failures, the hold after a damaged start, explicit replacements -------------------------
  var held = !!DAMAGED; // nothing is handed over until the page has chosen what to open
  var failures = 0; // failed hand-overs in a row
  var replaceUntil = 0; // hand-overs until then go whole, marked as a replacement
  var replacing = false; // a marked hand-over is not yet confirmed
  w.__faDeskSaveFailed = null;
  w.__faDeskSavePending = false;
  function told() {
    try {
      w.dispatchEvent(new Event('fa-desk-save'));
    } catch (e) {}
  }
  function saveFailed(reason) {
    if (w.__faDeskSaveFailed === reason) return;
    w.__faDeskSaveFailed = reason;
    told();
  }
  function savePending(on) {
    if (w.__faDeskSavePending === on) return;
    w.__faDeskSavePending = on;
    told();
  }
  function retryDelay() {
    return Math.min(1000 * Math.pow(2, failures - 1), 30000);
  }
  function marked() {
    return replacing || Date.now() < replaceUntil;
  }

  function current() {
    if (put !== null) return put;
    try {
      return localStorage.getItem(KEY);
    } catch (e) {
      return null;
    }
  }

  function accepted(reply) {
    var m = /^ok(?: (\d+))?$/.exec(String(reply));
    if (!m) return false;
    gen = m[1] ? Number(m[1]) : null;
    return true;
  }

  // What to hand over now: { text, doc } or null when the host has the newest already.
  function nextHandOver() {
    if (held) return null;
    var next = newest();
    if (next && marked()) {
      var whole = next.doc ? JSON.stringify(next.doc) : next.text;
      next = { text: JSON.stringify([whole, 'replace']), doc: next.doc, mark: true, whole: whole };
    }
    return next;
  }

  function newest() {
    if (putDoc !== null) {
      if (putDoc === handedDoc) return null;
      var change = null;
      if (handedDoc !== null && gen !== null && typeof w.__faDeskDiff === 'function') {
        change = w.__faDeskDiff(handedDoc, putDoc);
        if (change === null) {
          handedDoc = putDoc;
          return null;
        }
      }
      var text = change
        ? JSON.stringify({ kestChange: 1, base: gen, keys: change.keys, set: change.set, coll: change.coll })
        : JSON.stringify(putDoc);
      return { text: text, doc: putDoc };
    }
    var v = current();
    if (!v || v === last) return null;
    return { text: v, doc: null };
  }

  // Hands the newest document over; one hand-over at a time, in order. Resolves true when the
  // host has the newest document.
  function push() {
    if (inflight) {
      again = true;
      return inflight;
    }
    var next;
    try {
      next = nextHandOver();
    } catch (e) {
      return Promise.resolve(false);
    }
    if (!next) {
      if (!inflight && !armed) savePending(false);
      return Promise.resolve(true);
    }
    if (typeof w.kestSave !== 'function') {
      if (!retryPending) {
        retryPending = true;
        setTimeout(function () {
          retryPending = false;
          push();
        }, 400);
      }
      return Promise.resolve(false);
    }
    var p;
    try {
      p = Promise.resolve(w.kestSave(next.text));
    } catch (e) {
      p = Promise.reject(e);
    }
    inflight = p
      .then(function (reply) {
        if (!accepted(reply)) throw new Error(String(reply));
        if (next.doc) handedDoc = next.doc;
        else last = next.mark ? next.whole : next.text;
        if (next.mark) replacing = false;
        failures = 0;
        saveFailed(null);
        return true;
      })
      .then(null, function (e) {
        // Not saved: the next hand-over is whole, and it is tried again.
        gen = null;
        handedDoc = null;
        if (!next.doc) last = null;
        if (next.mark) replacing = true;
        failures++;
        saveFailed(String((e && e.message) || e || 'failed'));
        schedule(retryDelay());
        return false;
      })
      .then(function (ok) {
        inflight = null;
        if (again) {
          again = false;
          return push();
        }
        if (ok && !armed) savePending(false);
        return ok;
      });
    return inflight;
  }

  function schedule(ms) {
    clearTimeout(timer);
    armed = true;
    if (typeof w.kestSave === 'function') savePending(true);
    timer = setTimeout(function () {
      armed = false;
      push();
    }, ms || 600);
  }

  try {
    var setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      // A refused write (storage full) reaches the caller, which can then use __faDeskPut.
      setItem.apply(this, arguments);
      try {
        if (String(k) === KEY) {
          if (this === w.localStorage) {
            put = null;
            putDoc = null;
          }
          schedule();
        }
      } catch (e) {}
    };
  } catch (e) {}

  w.__faDeskPut = function (text) {
    try {
      if (typeof text === 'string' && text !== '') {
        put = text;
        putDoc = null;
        schedule();
      }
    } catch (e) {}
  };

  w.__faDeskBase = function (doc) {
    if (doc && typeof doc === 'object' && handedDoc === null && putDoc === null) handedDoc = doc;
  };

  w.__faDeskReplace = function () {
    replaceUntil = Date.now() + 60000;
  };

  w.__faDeskResume = function () {
    held = false;
    schedule();
  };

  w.__faDeskPutDoc = function (doc) {
    if (doc && typeof doc === 'object') {
      putDoc = doc;
      put = null;
      schedule();
    }
  };

  w.__kestClose = function () {
    var flushed;
    try {
      flushed = Promise.resolve(typeof w.__kestFlush === 'function' ? w.__kestFlush() : true);
    } catch (e) {
      flushed = Promise.resolve(false);
    }
    return flushed
      .then(
        function (ok) {
          return ok !== false;
        },
        function () {
          return false;
        }
      )
      .then(function (ok) {
        clearTimeout(timer);
        armed = false;
        var waiting = inflight;
        return Promise.resolve(waiting).then(function () {
          var next = nextHandOver();
          if (!next) return ok ? 'nothing' : 'failed';
          if (typeof w.kestSave !== 'function') return 'failed';
          return push().then(function (saved) {
            return saved && ok ? 'saved' : 'failed';
          });
        });
      })
      .then(null, function () {
        return 'failed';
      });
  };

  setTimeout(push, 1500);
  try {
    w.addEventListener('beforeunload', push);
    w.addEventListener('pagehide', push);
  } catch (e) {}

  // Statement PDFs are named after the statement's caption.
  function statementName() {
    var cap = document.querySelector('.fa-stcap.fa-stx');
    var title = cap && cap.querySelector('.fa-sx-title');
    var text = title ? (title.textContent || '').replace(/\s+/g, ' ').trim() : '';
    if (!text) return '';
    var pieces = text.split(/(?<=\s)-(?=\s)/);
    var name =
      pieces.length >= 2
        ? pieces.slice(1).join(' - ')
        : text.replace(/كشف\s*حساب/, '').replace(/[0-9]+/g, '');
    name = name
      .replace(/[\\/:*?"<>|\u0000-\u001f]/g, '-')
      .replace(/\s+/g, ' ')
      .trim()
      .replace(/[.\s]+$/, '');
    return name.slice(0, 90);
  }

  try {
    var createObjectURL = URL.createObjectURL;
    URL.createObjectURL = function (obj) {
      try {
        var pdf = !!obj && obj.type === 'application/pdf';
        w.__kestIsPdf = pdf;
        if (pdf) {
          var name = statementName();
          if (name) w.__kestPdf = 'كشف حساب - ' + name;
        }
      } catch (e) {}
      return createObjectURL.apply(this, arguments);
    };
  } catch (e) {}

  try {
    var click = HTMLElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      try {
        if (w.__kestIsPdf && w.__kestPdf) this.download = w.__kestPdf + '.pdf';
      } catch (e) {}
      return click.apply(this, arguments);
    };
  } catch (e) {}
})();
