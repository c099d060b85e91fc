// Page patches that hold for every print: the statement heading sizes and the zoom guard.

/** Sizes of the statement heading: selector, size in the style sheet, size written inline. */
export const STMT_HEAD_SIZES: { sel: string; size: string; inline: string; weight?: string }[] = [
  { sel: '.fa-sx-title', size: '10.5px', inline: '10.5px' },
  { sel: '.fa-sx-per', size: '8px', inline: '8px' },
  { sel: '.fa-sx-tl', size: '8.5px', inline: '8px' },
  { sel: '.fa-sx-tv', size: '8.25px', inline: '10px' },
  { sel: '.fa-sx-bl', size: '22px', inline: '22px' },
  { sel: '.fa-sx-ba', size: '30px', inline: '30px', weight: '800' },
];

/** The text of the heading style element: on the screen card and inside both print roots. */
export function stmtHeaderCss(): string {
  const scopes = ['.fa-stx', '#fa-printroot', '#fa-stmtroot'];
  let css = '.fa-sx-head .fa-sx-info{margin-inline-start:auto;text-align:center;transform-origin:left top}';
  for (const s of STMT_HEAD_SIZES) {
    const sel = scopes.map((sc) => sc + ' ' + s.sel).join(',');
    css +=
      sel +
      '{font-size:' +
      s.size +
      ' !important' +
      (s.weight ? ';font-weight:' + s.weight + ' !important' : '') +
      '}';
  }
  return css;
}

/** Writes the heading sizes inline on the matching elements of statement cards. */
export function writeStmtHeaderSizes(doc: Document = document): void {
  for (const s of STMT_HEAD_SIZES) {
    doc.querySelectorAll<HTMLElement>('.fa-stx ' + s.sel).forEach((el) => {
      if (el.style.fontSize !== s.inline) el.style.fontSize = s.inline;
      if (s.weight && el.style.fontWeight !== s.weight) el.style.fontWeight = s.weight;
    });
  }
}

/** Adds the heading style once and keeps the inline sizes written, 120 ms after any change of the page. */
export function installStmtHeader(win: Window = window): void {
  const doc = win.document;
  const start = () => {
    if (!doc.getElementById('fa-stmt-hdr')) {
      const st = doc.createElement('style');
      st.id = 'fa-stmt-hdr';
      st.textContent = stmtHeaderCss();
      doc.head.appendChild(st);
    }
    writeStmtHeaderSizes(doc);
    let t: ReturnType<typeof setTimeout> | undefined;
    new MutationObserver(() => {
      if (t !== undefined) clearTimeout(t);
      t = setTimeout(() => writeStmtHeaderSizes(doc), 120);
    }).observe(doc.body, { childList: true, subtree: true });
  };
  if (doc.readyState === 'complete') start();
  else win.addEventListener('load', start, { once: true });
}

function hasZoom(style: string | null): boolean {
  return /(^|;)\s*zoom\s*:/i.test(style || '');
}

/**
 * Watches the application's root element: when something clears its zoom (a page capture does),
 * the window event "fa-size" is sent once on the next turn, so the application applies it again.
 */
export function installZoomGuard(win: Window = window, rootId = 'root'): void {
  const doc = win.document;
  let tries = 0;
  const attach = () => {
    const el = doc.getElementById(rootId) || doc.getElementById('app');
    if (!el) {
      if (++tries <= 40) setTimeout(attach, 200);
      return;
    }
    let queued = false;
    new MutationObserver((records) => {
      for (const r of records) {
        if (!hasZoom(r.oldValue) || hasZoom(el.getAttribute('style')) || queued) continue;
        queued = true;
        setTimeout(() => {
          queued = false;
          win.dispatchEvent(new Event('fa-size'));
        }, 0);
      }
    }).observe(el, { attributes: true, attributeFilter: ['style'], attributeOldValue: true });
  };
  if (doc.readyState === 'complete') attach();
  else win.addEventListener('load', attach, { once: true });
}
