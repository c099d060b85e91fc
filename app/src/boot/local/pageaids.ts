// What the local backend adds to the page: the status bar, the automatic entry and the name shown
// instead of the built-in fallback factory name.

export const BADGE_ID = 'fa-off-badge';
export const LOCAL_TEXT = 'نسخة محلية — كل البيانات محفوظة على هذا الجهاز';
export const NO_DATA_TEXT = 'لسه مفيش بيانات على الجهاز — افتح البرنامج مرة واحدة بالإنترنت وسجّل الدخول';
/** while the host does not confirm the hand-overs of the document (window.__faDeskSaveFailed) */
export const SAVE_FAILED_TEXT = 'الحفظ على الجهاز فشل — البيانات لسه في البرنامج';
/** while edits are not yet saved on the device (window.__faSaving, window.__faDeskSavePending) */
export const SAVING_TEXT = 'جاري الحفظ على الجهاز…';

/** The status bar's text for the mode and the stored state. */
export function badgeText(localOnly: boolean, hasDoc: boolean, pending: number): string {
  if (localOnly) return LOCAL_TEXT;
  if (!hasDoc) return NO_DATA_TEXT;
  if (pending > 0) return 'نسخة أوفلاين — ' + pending + ' تعديل محفوظ على الجهاز';
  return 'نسخة أوفلاين — البيانات على الجهاز';
}

/**
 * Puts the status bar at the bottom of the page (again, when it was removed) with the given text;
 * an alert (a failing save) is shown in red.
 */
export function paintBadge(doc: Document, text: string, alert = false): void {
  if (!doc.body) return;
  let bar = doc.getElementById(BADGE_ID);
  if (!bar) {
    bar = doc.createElement('div');
    bar.id = BADGE_ID;
    bar.setAttribute('dir', 'rtl');
    bar.style.cssText =
      'position:fixed;left:0;right:0;bottom:0;width:100%;box-sizing:border-box;z-index:65;' +
      'background:#3b2a1e;color:#f3e9d8;font:600 12px/1.6 system-ui,-apple-system,"Segoe UI",sans-serif;' +
      'text-align:center;padding:4px 8px;direction:rtl';
    doc.body.appendChild(bar);
  }
  if (bar.textContent !== text) bar.textContent = text;
  const role = alert ? 'alert' : 'status';
  if (bar.getAttribute('role') !== role) {
    bar.setAttribute('role', role);
    bar.style.background = alert ? '#a61b1b' : '#3b2a1e';
  }
}

function visible(el: Element): boolean {
  return el.getClientRects().length > 0;
}

/**
 * One step of the automatic entry: 'stop' when a login form waits for the user or the entry button
 * was clicked, 'wait' otherwise. A login form shown while the session loads (`busy`) is not waiting
 * for the user: the entry button follows once the document is there.
 */
export function autoEntryStep(doc: Document, busy = false): 'stop' | 'wait' {
  if (doc.querySelector('input[type="password"]')) return busy ? 'wait' : 'stop';
  for (const b of Array.from(doc.querySelectorAll('button'))) {
    if ((b.textContent || '').trim() === 'دخول' && visible(b)) {
      (b as HTMLButtonElement).click();
      return 'stop';
    }
  }
  return 'wait';
}

/** Replaces the name in every text node of the body that holds exactly that name (apart from white space). */
export function replaceName(doc: Document, from: string, to: string): void {
  if (!doc.body || !from) return;
  const walker = doc.createTreeWalker(doc.body, 4 /* NodeFilter.SHOW_TEXT */);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const t = n.nodeValue || '';
    if (t.trim() === from) n.nodeValue = t.replace(from, to);
  }
}
