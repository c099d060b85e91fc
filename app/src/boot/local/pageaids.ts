// What the local backend adds to the page: the status bar, the automatic entry and the name shown
// instead of the built-in fallback factory name.

export const BADGE_ID = 'fa-off-badge';
export const LOCAL_TEXT = 'نسخة محلية — كل البيانات محفوظة على هذا الجهاز';
export const NO_DATA_TEXT = 'لسه مفيش بيانات على الجهاز — افتح البرنامج مرة واحدة بالإنترنت وسجّل الدخول';
/** while the host does not confirm the hand-overs of the document (window.__faDeskSaveFailed) */
export const SAVE_FAILED_TEXT = 'الحفظ على الجهاز فشل — البيانات لسه في البرنامج';
/** while edits are not yet saved on the device (window.__faSaving, window.__faDeskSavePending) */
export const SAVING_TEXT = 'جاري الحفظ على الجهاز…';

/** The bar's texts in English, by their Arabic text. */
const ENGLISH: Record<string, string> = {
  [LOCAL_TEXT]: 'Local copy — all data is kept on this device',
  [NO_DATA_TEXT]: 'No data on this device yet — open the program once online and log in',
  [SAVE_FAILED_TEXT]: 'Saving on the device failed — the data is still in the program',
  [SAVING_TEXT]: 'Saving on the device…',
  'نسخة أوفلاين — البيانات على الجهاز': 'Offline copy — the data is on this device',
};

/** Whether the page shows its English interface (the application sets the root's language). */
function english(doc: Document): boolean {
  return doc.documentElement.lang === 'en';
}

/** The status bar's text for the mode and the stored state, in the page's language. */
export function badgeText(localOnly: boolean, hasDoc: boolean, pending: number, en = false): string {
  let ar: string;
  if (localOnly) ar = LOCAL_TEXT;
  else if (!hasDoc) ar = NO_DATA_TEXT;
  else if (pending > 0)
    return en
      ? 'Offline copy — ' + pending + ' changes kept on this device'
      : 'نسخة أوفلاين — ' + pending + ' تعديل محفوظ على الجهاز';
  else ar = 'نسخة أوفلاين — البيانات على الجهاز';
  return en ? ENGLISH[ar]! : ar;
}

/**
 * Puts the status bar at the bottom of the page (again, when it was removed) with the given text;
 * an alert (a failing save) is shown in red.
 */
export function paintBadge(doc: Document, text: string, alert = false): void {
  if (!doc.body) return;
  const en = english(doc);
  if (en) text = ENGLISH[text] ?? text;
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
  const dir = en ? 'ltr' : 'rtl';
  if (bar.getAttribute('dir') !== dir) {
    bar.setAttribute('dir', dir);
    bar.style.direction = dir;
  }
  // The text is the bar's first node; the review button of the online-capable mode may follow it.
  const first = bar.firstChild;
  if (first && first.nodeType === 3) {
    if (first.nodeValue !== text) first.nodeValue = text;
  } else bar.insertBefore(doc.createTextNode(text), first);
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
 * One step of the automatic entry: 'stop' when a login form waits for the user or the entry splash's
 * button (`bsm-btn`, whatever its text in the page's language) was clicked, 'wait' otherwise. A login form shown while the session loads (`busy`) is not waiting
 * for the user: the entry button follows once the document is there.
 */
export function autoEntryStep(doc: Document, busy = false): 'stop' | 'wait' {
  if (doc.querySelector('input[type="password"]')) return busy ? 'wait' : 'stop';
  for (const b of Array.from(doc.querySelectorAll('button.bsm-btn'))) {
    if (visible(b)) {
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

// ---- Records edited in two places (online-capable mode) ----

export const REVIEW_BUTTON_ID = 'fa-off-confb';
export const REVIEW_PANEL_ID = 'fa-off-confpanel';
export const REVIEW_TITLE = 'اتعدلت في مكانين';
export const REVIEW_NOTE =
  'السجلات دي اتعدلت على الجهاز وعلى السيرفر. تعديلك على الجهاز هو اللي اتحفظ، راجعها لو محتاج.';
export const REVIEW_SEEN = 'تم الاطلاع';

/** The word of a collection in the review panel; any other key is shown as it is. */
export const COLLECTION_WORDS: Record<string, string> = {
  customers: 'عميل',
  suppliers: 'مورد',
  types: 'نوع',
  invoices: 'فاتورة',
  receipts: 'استلام',
  purchases: 'مشتريات',
  payouts: 'صرف',
  cashbook: 'خزنة',
  rets: 'مرتجع',
  xst: 'شغل',
  mdisc: 'خصم',
};

/** The review's texts in English, for a page whose interface is English. */
const REVIEW_EN = {
  title: 'Changed in two places',
  note: 'These records were changed on this device and on the server. Your change on this device is the one kept; check them if you need to.',
  seen: 'Seen',
  button: (n: number) => '⚠ Changed in two places: ' + n + ' — show',
  words: {
    customers: 'customer',
    suppliers: 'supplier',
    types: 'item type',
    invoices: 'invoice',
    receipts: 'receipt',
    purchases: 'purchases',
    payouts: 'payout',
    cashbook: 'cash box',
    rets: 'return',
    xst: 'work',
    mdisc: 'discount',
  } as Record<string, string>,
};

export interface ReviewRow {
  coll: string;
  id: unknown;
  label?: string;
  at?: string;
}

/**
 * A label the merge wrote, in English: its own words ("فاتورة 14", "حركة" of an entry without a
 * note, the notes on a number taken on another device or an id made on both) read in English; the
 * names, notes and numbers the records carry stay as they are. The stored label stays Arabic.
 */
export function reviewLabelEn(coll: string, label: string): string {
  let out = label
    .replace(/ \(كان رقم (.*?) واتاخد على جهاز تاني\)/g, ' (was no. $1, taken on another device)')
    .replace(
      / \(اتعمل على الجهازين بنفس الرقم، الاتنين اتحفظوا\)/g,
      ' (made on both devices under one number, both kept)',
    );
  if (coll === 'invoices') out = out.replace(/^فاتورة (?=\S)/, 'Invoice ');
  if (coll === 'cashbook') out = out.replace(/^حركة(?= [-\d.]*(?: \(|$))/, 'Entry');
  return out;
}

/** One row's text: the collection word, " — ", the label (or the id), and the date in parentheses. */
export function reviewRowText(e: ReviewRow, en = false): string {
  const word = (en ? REVIEW_EN.words : COLLECTION_WORDS)[e.coll] ?? e.coll;
  const label = e.label !== undefined && e.label !== null && e.label !== '' ? e.label : String(e.id);
  return word + ' — ' + (en ? reviewLabelEn(e.coll, label) : label) + (e.at ? '  (' + e.at + ')' : '');
}

export interface ReviewStore {
  /** the stored list */
  read: () => ReviewRow[];
  /** removes every entry of one record; the list left */
  seen: (coll: string, id: unknown) => ReviewRow[];
}

/** Shows (or removes, for an empty list) the review button inside the status bar. */
export function paintReview(doc: Document, list: ReviewRow[], store: ReviewStore): void {
  const bar = doc.getElementById(BADGE_ID);
  let btn = doc.getElementById(REVIEW_BUTTON_ID) as HTMLButtonElement | null;
  if (!list.length) {
    btn?.remove();
    return;
  }
  if (!bar) return;
  if (!btn) {
    btn = doc.createElement('button');
    btn.id = REVIEW_BUTTON_ID;
    btn.type = 'button';
    btn.style.cssText =
      'margin-inline-start:10px;background:#b4341f;color:#fff;font-weight:700;border:0;border-radius:4px;' +
      'padding:1px 8px;cursor:pointer;font:inherit;font-weight:700';
    bar.appendChild(btn);
  }
  btn.onclick = () => openReview(doc, store);
  const text = english(doc)
    ? REVIEW_EN.button(list.length)
    : '⚠ اتعدلت في مكانين: ' + list.length + ' — اعرض';
  if (btn.textContent !== text) btn.textContent = text;
}

/** The panel of records edited in two places; opening it again replaces an open one. */
export function openReview(doc: Document, store: ReviewStore): void {
  doc.getElementById(REVIEW_PANEL_ID)?.remove();
  const rows = store.read();
  const en = english(doc);
  const dir = en ? 'ltr' : 'rtl';
  const panel = doc.createElement('div');
  panel.id = REVIEW_PANEL_ID;
  panel.setAttribute('dir', dir);
  panel.style.cssText =
    'position:fixed;left:0;right:0;bottom:26px;max-height:60vh;overflow:auto;z-index:80;background:#fffdf7;' +
    'border-top:3px solid #b4341f;padding:10px 14px;box-sizing:border-box;direction:' +
    dir +
    ';color:#3b2a1e;' +
    'font:14px/1.6 system-ui,"Segoe UI",sans-serif';
  const head = doc.createElement('div');
  head.style.cssText = 'display:flex;justify-content:space-between;align-items:center;font-weight:700';
  const title = doc.createElement('span');
  title.textContent = en ? REVIEW_EN.title : REVIEW_TITLE;
  const close = doc.createElement('button');
  close.type = 'button';
  close.textContent = '✕';
  close.onclick = () => panel.remove();
  head.append(title, close);
  const note = doc.createElement('p');
  note.textContent = en ? REVIEW_EN.note : REVIEW_NOTE;
  note.style.margin = '4px 0 8px';
  panel.append(head, note);
  for (const e of rows) {
    const row = doc.createElement('div');
    row.className = 'fa-off-confrow';
    row.style.cssText =
      'display:flex;justify-content:space-between;gap:8px;padding:4px 0;border-top:1px solid #eadfcd';
    const t = doc.createElement('span');
    t.textContent = reviewRowText(e, en);
    const ok = doc.createElement('button');
    ok.type = 'button';
    ok.textContent = en ? REVIEW_EN.seen : REVIEW_SEEN;
    ok.onclick = () => {
      const left = store.seen(e.coll, e.id);
      row.remove();
      paintReview(doc, left, store);
      if (!left.length) panel.remove();
    };
    row.append(t, ok);
    panel.appendChild(row);
  }
  doc.body.appendChild(panel);
}
