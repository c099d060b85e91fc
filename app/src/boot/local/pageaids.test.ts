// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { conflictLabel, NUMBER_NOTE, RENUMBERED_NOTE } from '../../core/merge';
import {
  autoEntryStep,
  badgeText,
  LOCAL_TEXT,
  paintBadge,
  paintReview,
  replaceName,
  REVIEW_BUTTON_ID,
  REVIEW_PANEL_ID,
  reviewLabelEn,
  SAVE_FAILED_TEXT,
  type ReviewRow,
} from './pageaids';

beforeEach(() => {
  document.body.innerHTML = '';
});

/** jsdom lays nothing out: a button counts as visible unless it is hidden. */
function layout() {
  vi.spyOn(Element.prototype, 'getClientRects').mockImplementation(function (this: Element) {
    return ((this as HTMLElement).hidden ? [] : [{}]) as unknown as DOMRectList;
  });
}

describe('status bar', () => {
  it('is added once at the bottom with the local text, and comes back after removal', () => {
    paintBadge(document, LOCAL_TEXT);
    paintBadge(document, LOCAL_TEXT);
    const bars = document.querySelectorAll('#fa-off-badge');
    expect(bars.length).toBe(1);
    const bar = bars[0] as HTMLElement;
    expect(bar.textContent).toBe('نسخة محلية — كل البيانات محفوظة على هذا الجهاز');
    expect(bar.getAttribute('dir')).toBe('rtl');
    expect(bar.style.position).toBe('fixed');
    expect(bar.style.bottom).toBe('0px');
    expect(bar.style.zIndex).toBe('65');
    bar.remove();
    paintBadge(document, LOCAL_TEXT);
    expect(document.getElementById('fa-off-badge')?.textContent).toBe(LOCAL_TEXT);
  });

  it('shows a failing save in red and goes back to the usual bar after it', () => {
    paintBadge(document, SAVE_FAILED_TEXT, true);
    const bar = document.getElementById('fa-off-badge')!;
    expect(bar.textContent).toBe('الحفظ على الجهاز فشل — البيانات لسه في البرنامج');
    expect(bar.getAttribute('role')).toBe('alert');
    expect(bar.style.background).toContain('rgb(166, 27, 27)');
    paintBadge(document, LOCAL_TEXT);
    expect(bar.textContent).toBe(LOCAL_TEXT);
    expect(bar.getAttribute('role')).toBe('status');
    expect(bar.style.background).toContain('rgb(59, 42, 30)');
  });

  it.each([
    [true, false, 0, LOCAL_TEXT],
    [false, false, 0, 'لسه مفيش بيانات على الجهاز — افتح البرنامج مرة واحدة بالإنترنت وسجّل الدخول'],
    [false, true, 3, 'نسخة أوفلاين — 3 تعديل محفوظ على الجهاز'],
    [false, true, 0, 'نسخة أوفلاين — البيانات على الجهاز'],
  ])('text for local-only %s, stored %s, pending %i', (localOnly, hasDoc, pending, text) => {
    expect(badgeText(localOnly, hasDoc, pending)).toBe(text);
  });

  it.each([
    [true, false, 0, 'Local copy — all data is kept on this device'],
    [false, false, 0, 'No data on this device yet — open the program once online and log in'],
    [false, true, 3, 'Offline copy — 3 changes kept on this device'],
    [false, true, 0, 'Offline copy — the data is on this device'],
  ])('English text for local-only %s, stored %s, pending %i', (localOnly, hasDoc, pending, text) => {
    expect(badgeText(localOnly, hasDoc, pending, true)).toBe(text);
  });

  it('follows the page root into English, left to right, and back', () => {
    document.documentElement.lang = 'en';
    paintBadge(document, SAVE_FAILED_TEXT, true);
    const bar = document.getElementById('fa-off-badge')!;
    expect(bar.textContent).toBe('Saving on the device failed — the data is still in the program');
    expect(bar.getAttribute('dir')).toBe('ltr');
    document.documentElement.lang = 'ar';
    paintBadge(document, LOCAL_TEXT);
    expect(bar.textContent).toBe(LOCAL_TEXT);
    expect(bar.getAttribute('dir')).toBe('rtl');
  });
});

describe('automatic entry', () => {
  it('clicks the first visible entry button', () => {
    layout();
    document.body.innerHTML =
      '<button class="bsm-btn" hidden>دخول</button><button>إلغاء</button><button class="bsm-btn">Enter</button>';
    const clicks: number[] = [];
    document.querySelectorAll('button').forEach((b, i) => b.addEventListener('click', () => clicks.push(i)));
    expect(autoEntryStep(document)).toBe('stop');
    expect(clicks).toEqual([2]);
  });

  it('stops without clicking while a login form is on screen', () => {
    layout();
    document.body.innerHTML = '<input type="password"><button class="bsm-btn">دخول</button>';
    const click = vi.fn();
    document.querySelector('button')!.addEventListener('click', click);
    expect(autoEntryStep(document)).toBe('stop');
    expect(click).not.toHaveBeenCalled();
  });

  it('waits while the login form only shows that the session is loading', () => {
    layout();
    document.body.innerHTML = '<input type="password"><button disabled>جاري الدخول...</button>';
    expect(autoEntryStep(document, true)).toBe('wait');
    document.body.innerHTML = '<button class="bsm-btn">دخول</button>';
    expect(autoEntryStep(document, false)).toBe('stop');
  });

  it('waits while there is no entry button (a button that only reads "دخول" is not it)', () => {
    layout();
    document.body.innerHTML = '<button>دخول النظام</button><button>دخول</button>';
    expect(autoEntryStep(document)).toBe('wait');
  });
});

describe('name replacement', () => {
  it('changes only text nodes that are exactly the name, keeping their white space', () => {
    document.body.innerHTML = '<h1>  مصنع س  </h1><p>أهلاً مصنع س</p><span>مصنع س</span>';
    replaceName(document, 'مصنع س', 'الفارنو لمستلزمات المراتب');
    const [h1, p, span] = Array.from(document.body.children).map((e) => e.textContent);
    expect(h1).toBe('  الفارنو لمستلزمات المراتب  ');
    expect(p).toBe('أهلاً مصنع س');
    expect(span).toBe('الفارنو لمستلزمات المراتب');
  });
});

describe('the list of records edited in two places', () => {
  it('shows a button in the status bar, a panel of rows, and “تم الاطلاع” takes a record off', () => {
    document.body.innerHTML = '';
    let list: ReviewRow[] = [
      { coll: 'invoices', id: 2, label: 'فاتورة 10', at: '2026-12-16' },
      { coll: 'attendance', id: 7, label: '', at: '2026-12-16' },
    ];
    const store = {
      read: () => list,
      seen: (coll: string, id: unknown) =>
        (list = list.filter((e) => !(e.coll === coll && String(e.id) === String(id)))),
    };
    paintBadge(document, 'نسخة أوفلاين — البيانات على الجهاز');
    paintReview(document, list, store);
    const btn = document.getElementById(REVIEW_BUTTON_ID)!;
    expect(btn.textContent).toBe('⚠ اتعدلت في مكانين: 2 — اعرض');
    // the bar's own text is repainted without losing the button
    paintBadge(document, 'نسخة أوفلاين — 1 تعديل محفوظ على الجهاز');
    expect(document.getElementById(REVIEW_BUTTON_ID)).toBe(btn);
    btn.click();
    btn.click(); // opening again replaces the open panel
    expect(document.querySelectorAll('#' + REVIEW_PANEL_ID)).toHaveLength(1);
    const rows = () => [...document.querySelectorAll('.fa-off-confrow span')].map((s) => s.textContent);
    expect(rows()).toEqual(['فاتورة — فاتورة 10  (2026-12-16)', 'attendance — 7  (2026-12-16)']);
    const seen = () => [...document.querySelectorAll<HTMLButtonElement>('.fa-off-confrow button')];
    seen()[0].click();
    expect(rows()).toHaveLength(1);
    expect(btn.textContent).toBe('⚠ اتعدلت في مكانين: 1 — اعرض');
    seen()[0].click();
    expect(document.getElementById(REVIEW_PANEL_ID)).toBeNull();
    expect(document.getElementById(REVIEW_BUTTON_ID)).toBeNull();
  });

  it('reads English on an English page, the record labels kept as they are', () => {
    document.body.innerHTML = '';
    document.documentElement.lang = 'en';
    try {
      const list: ReviewRow[] = [{ coll: 'customers', id: 3, label: 'أحمد علي', at: '2026-12-16' }];
      const store = { read: () => list, seen: () => [] };
      paintBadge(document, 'نسخة أوفلاين — البيانات على الجهاز');
      paintReview(document, list, store);
      const btn = document.getElementById(REVIEW_BUTTON_ID)!;
      expect(btn.textContent).toBe('⚠ Changed in two places: 1 — show');
      btn.click();
      const panel = document.getElementById(REVIEW_PANEL_ID)!;
      expect(panel.dir).toBe('ltr');
      expect(panel.querySelector('.fa-off-confrow span')!.textContent).toBe(
        'customer — أحمد علي  (2026-12-16)',
      );
      expect(panel.textContent!.replace('أحمد علي', '')).not.toMatch(/[\u0600-\u06ff]/);
    } finally {
      document.documentElement.lang = 'ar';
    }
  });

  it.each<[string, string, string]>([
    // the merge's labels as it writes them, its own words in English, the records' texts kept
    [
      'invoices',
      conflictLabel('invoices', { id: 5, no: 2016 }) + NUMBER_NOTE(2015),
      'Invoice 2016 (was no. 2015, taken on another device)',
    ],
    [
      'invoices',
      'فاتورة 14' + NUMBER_NOTE(12) + RENUMBERED_NOTE,
      'Invoice 14 (was no. 12, taken on another device) (made on both devices under one number, both kept)',
    ],
    ['customers', 'محلي' + RENUMBERED_NOTE, 'محلي (made on both devices under one number, both kept)'],
    ['cashbook', conflictLabel('cashbook', { id: 8, amount: 250 }), 'Entry 250'],
    [
      'cashbook',
      conflictLabel('cashbook', { id: 8 }) + RENUMBERED_NOTE,
      'Entry  (made on both devices under one number, both kept)',
    ],
    // a name that starts with the merge's words is a name
    ['customers', 'فاتورة الأمل', 'فاتورة الأمل'],
    ['cashbook', 'حركة نقل 90', 'حركة نقل 90'],
    ['cashbook', 'كهربا المصنع 250', 'كهربا المصنع 250'],
  ])('a label of %s in English: %s', (coll, label, en) => {
    expect(reviewLabelEn(coll, label)).toBe(en);
  });
});
