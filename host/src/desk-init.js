// fa-desk-init: the first script of the start page. When there is a start document, the host puts it
// right after this script as a JSON string in the data block #fa-desk-doc, followed by a call of
// __faDeskRestore(): a data block is only scanned by the page, while a string literal of many
// megabytes inside this script would take seconds to compile.
//
// It puts the last saved business document back into local storage when the page has none, hands
// every newly stored document to the host through window.kestSave (600 ms after the last write of a
// burst), and names the PDF files of account statements.
//
// Hooks for the rest of the page:
//   window.__faDeskDoc        the start document's text (state.json at the host's start), or null.
//                             The local backend opens on it when local storage holds no document,
//                             for instance because the document is too large for local storage.
//   window.__faDeskPut(text)  hands a document text to the host with the same 600 ms debounce, for a
//                             document that local storage refused. Until the next successful write
//                             of the document key, this text is the current document.
//   window.__kestClose()      called by the host when the window is closing. Awaits
//                             window.__kestFlush() (the save queue's flush, if the page has one:
//                             true when everything is saved), then hands the current document over
//                             at once. Resolves 'saved' (handed over and answered), 'nothing' (the
//                             host already has it) or 'failed' (the flush or the hand-over failed,
//                             or there is no binding).
(function () {
  var HAS_INIT = __FA_DESK_INIT__;
  var KEY = 'fa-off-varno-eg-data';
  var w = window;
  var rawSetItem = Storage.prototype.setItem;

  // The start document's text, read once from its data block (which is then dropped), or null.
  var INIT;
  function startDoc() {
    if (INIT === undefined) {
      INIT = null;
      try {
        var block = HAS_INIT ? document.getElementById('fa-desk-doc') : null;
        if (block) {
          INIT = JSON.parse(block.textContent);
          block.remove();
        }
      } catch (e) {}
    }
    return INIT;
  }
  try {
    Object.defineProperty(w, '__faDeskDoc', { get: startDoc, configurable: true });
  } catch (e) {}

  // Restore: a value already in local storage always wins over the start document.
  w.__faDeskRestore = function () {
    try {
      var doc = startDoc();
      if (doc !== null) {
        var had = localStorage.getItem(KEY);
        if (had === null || had === '') rawSetItem.call(localStorage, KEY, doc);
      }
    } catch (e) {}
  };

  var last = null; // the text last handed to the host
  var timer = 0;
  var retryPending = false;
  var put = null; // a document handed in through __faDeskPut, newer than local storage

  function current() {
    if (put !== null) return put;
    try {
      return localStorage.getItem(KEY);
    } catch (e) {
      return null;
    }
  }

  function push() {
    try {
      var v = current();
      if (!v || v === last) return;
      if (typeof w.kestSave === 'function') {
        last = v;
        var p = w.kestSave(v);
        if (p && typeof p.then === 'function') p.then(null, function () {});
      } else if (!retryPending) {
        retryPending = true;
        setTimeout(function () {
          retryPending = false;
          push();
        }, 400);
      }
    } catch (e) {}
  }

  function schedule() {
    clearTimeout(timer);
    timer = setTimeout(push, 600);
  }

  try {
    var setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      // A refused write (storage full) reaches the caller, which can then use __faDeskPut.
      setItem.apply(this, arguments);
      try {
        if (String(k) === KEY) {
          if (this === w.localStorage) put = null;
          schedule();
        }
      } catch (e) {}
    };
  } catch (e) {}

  w.__faDeskPut = function (text) {
    try {
      if (typeof text === 'string' && text !== '') {
        put = text;
        schedule();
      }
    } catch (e) {}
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
        var v = current();
        if (!v || v === last) return ok ? 'nothing' : 'failed';
        if (typeof w.kestSave !== 'function') return 'failed';
        last = v;
        return Promise.resolve(w.kestSave(v)).then(
          function () {
            return ok ? 'saved' : 'failed';
          },
          function () {
            last = null;
            return 'failed';
          }
        );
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
