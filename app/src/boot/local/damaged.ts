// After a damaged start: the host moved an unreadable state.json aside (or had to leave it in place)
// and tells the page so before anything is loaded. The user chooses what to open instead: the
// newest readable day copy, the copy this page keeps in local storage, or, only when asked for
// twice, an empty start. Nothing is loaded or handed to the host until then.

/** What the host tells the page (window.__faDeskDamaged). */
export interface DamagedNotice {
  /** the damaged file's new name beside state.json; "" when it could not be moved */
  file: string;
  reason: string;
  /** the newest day copy that reads as a document with records */
  copy: { name: string; records: number } | null;
}

export type DamagedChoice =
  { kind: 'copy'; text: string } | { kind: 'stored' } | { kind: 'empty'; text: string };

export const DAMAGED_ID = 'fa-damaged';

export const DAMAGED_TEXT = {
  title: 'ملف البيانات اللي على الجهاز بايظ ومش بيتفتح',
  /** around the damaged file's name */
  moved: ['البرنامج ما مسحهوش: نقله على جنب باسم «', '» وهيفضل زي ما هو.'],
  stayed:
    'البرنامج ما قدرش ينقله من مكانه، فمش هيكتب عليه: التعديلات مش هتتحفظ في الملف لحد ما المشكلة تتحل.',
  ask: 'تحب تفتح إيه بداله؟',
  copy: (date: string, records: number) => 'افتح آخر نسخة يومية سليمة — ' + date + ' (' + records + ' سجل)',
  stored: 'افتح النسخة المحفوظة جوه البرنامج',
  empty: 'ابدأ من غير بيانات',
  emptyConfirm: 'تأكيد؟ البرنامج هيبدأ فاضي',
  none: 'مفيش نسخة سليمة تتفتح بداله.',
  opening: 'جاري فتح النسخة…',
  copyFailed: 'النسخة دي ما اتفتحتش — جرّب اختيار تاني',
};

/** The same texts in English, for a device whose interface is English ("fa-lang"). */
export const DAMAGED_TEXT_EN: typeof DAMAGED_TEXT = {
  title: 'The data file on this device is damaged and does not open',
  moved: ['The program did not delete it: it moved it aside as «', '» and will leave it as it is.'],
  stayed:
    'The program could not move it, so it will not write over it: changes will not be saved in the file until the problem is solved.',
  ask: 'What would you like to open instead?',
  copy: (date: string, records: number) =>
    'Open the last sound daily copy — ' + date + ' (' + records + ' records)',
  stored: 'Open the copy kept inside the program',
  empty: 'Start with no data',
  emptyConfirm: 'Confirm? The program will start empty',
  none: 'There is no sound copy to open instead.',
  opening: 'Opening the copy…',
  copyFailed: 'This copy did not open — try another choice',
};

/** Whether the device chose the English interface: the stored "fa-lang", read as the page starts. */
export function englishDevice(storage: Pick<Storage, 'getItem'> | null | undefined): boolean {
  try {
    return storage?.getItem('fa-lang') === 'en';
  } catch {
    return false;
  }
}

/** A notice as the host wrote it, or null for anything else. */
export function readNotice(v: unknown): DamagedNotice | null {
  if (!v || typeof v !== 'object') return null;
  const n = v as Record<string, unknown>;
  const c = n.copy as Record<string, unknown> | null | undefined;
  const copy =
    c && typeof c === 'object' && typeof c.name === 'string' && /^state-\d{4}-\d{2}-\d{2}\.json$/.test(c.name)
      ? { name: c.name, records: Number(c.records) || 0 }
      : null;
  return { file: typeof n.file === 'string' ? n.file : '', reason: String(n.reason ?? ''), copy };
}

/** A text that is a business document (a JSON object), or null. */
export function documentText(text: string): string | null {
  try {
    const v = JSON.parse(text);
    return v && typeof v === 'object' && !Array.isArray(v) ? text : null;
  } catch {
    return null;
  }
}

/**
 * Shows the choice over the whole page and resolves with what the user chose. `fetchCopy` fetches
 * a day copy's text by its name; a copy that cannot be fetched or read keeps the choice open.
 */
export function chooseAfterDamage(
  doc: Document,
  notice: DamagedNotice,
  hasStored: boolean,
  fetchCopy: (name: string) => Promise<string>,
  en = false,
): Promise<DamagedChoice> {
  return new Promise((resolve) => {
    const T = en ? DAMAGED_TEXT_EN : DAMAGED_TEXT;
    const dir = en ? 'ltr' : 'rtl';
    const shade = doc.createElement('div');
    shade.id = DAMAGED_ID;
    shade.setAttribute('dir', dir);
    shade.setAttribute('lang', en ? 'en' : 'ar');
    shade.setAttribute('role', 'alertdialog');
    shade.style.cssText =
      'position:fixed;inset:0;z-index:2147483000;background:rgba(30,20,12,.55);display:flex;' +
      'align-items:center;justify-content:center;font:15px/1.7 system-ui,sans-serif;direction:' +
      dir;
    const box = doc.createElement('div');
    box.style.cssText =
      'background:#fffaf2;color:#2b1d12;max-width:560px;margin:16px;padding:22px 26px;border-radius:10px;' +
      'box-shadow:0 10px 40px rgba(0,0,0,.35);border-top:5px solid #a61b1b';
    shade.appendChild(box);
    const line = (text: string, css: string) => {
      const p = doc.createElement('p');
      p.textContent = text;
      p.style.cssText = 'margin:0 0 10px;' + css;
      box.appendChild(p);
      return p;
    };
    line(T.title, 'font-size:18px;font-weight:700;color:#a61b1b');
    if (notice.file) {
      // The file name is left to right inside the sentence, and never broken.
      const p = line(T.moved[0], '');
      const name = doc.createElement('bdi');
      name.setAttribute('dir', 'ltr');
      name.style.whiteSpace = 'nowrap';
      name.textContent = notice.file;
      p.append(name, T.moved[1]);
    } else line(T.stayed, '');
    const options = hasStored || notice.copy;
    line(options ? T.ask : T.none, 'font-weight:600');
    const message = line('', 'color:#a61b1b;min-height:1.7em;margin:4px 0');
    const buttons: HTMLButtonElement[] = [];
    const button = (text: string, primary: boolean, act: (b: HTMLButtonElement) => void) => {
      const b = doc.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.style.cssText =
        'display:block;width:100%;margin:8px 0 0;padding:10px 14px;border-radius:7px;font:inherit;' +
        'font-weight:600;cursor:pointer;text-align:center;' +
        (primary
          ? 'background:#7a4b24;color:#fff;border:1px solid #7a4b24'
          : 'background:#fff;color:#2b1d12;border:1px solid #b9a58e');
      b.addEventListener('click', () => act(b));
      box.appendChild(b);
      buttons.push(b);
      return b;
    };
    const done = (choice: DamagedChoice) => {
      shade.remove();
      resolve(choice);
    };
    const busy = (on: boolean) => buttons.forEach((b) => (b.disabled = on));

    if (notice.copy) {
      const { name, records } = notice.copy;
      button(T.copy(name.slice(6, 16), records), true, () => {
        busy(true);
        message.textContent = T.opening;
        fetchCopy(name)
          .then((text) => {
            const doc = documentText(text);
            if (doc === null) throw new Error('not a document');
            done({ kind: 'copy', text: doc });
          })
          .catch(() => {
            busy(false);
            message.textContent = T.copyFailed;
          });
      });
    }
    if (hasStored) button(T.stored, !notice.copy, () => done({ kind: 'stored' }));
    // Starting empty asks twice, as every destructive action does.
    button(T.empty, false, (b) => {
      if (b.dataset.armed) done({ kind: 'empty', text: '{}' });
      else {
        b.dataset.armed = '1';
        b.textContent = T.emptyConfirm;
        b.style.borderColor = '#a61b1b';
        b.style.color = '#a61b1b';
      }
    });
    (doc.body || doc.documentElement).appendChild(shade);
    buttons[0]?.focus();
  });
}
