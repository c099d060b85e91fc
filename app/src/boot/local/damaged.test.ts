// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import {
  chooseAfterDamage,
  DAMAGED_ID,
  documentText,
  englishDevice,
  readNotice,
  type DamagedNotice,
} from './damaged';

beforeEach(() => {
  document.body.innerHTML = '';
});

const NOTICE: DamagedNotice = {
  file: 'state.json.damaged-20261216-141012',
  reason: 'not JSON',
  copy: { name: 'state-2026-12-15.json', records: 1234 },
};

function buttons(): HTMLButtonElement[] {
  return Array.from(document.querySelectorAll<HTMLButtonElement>('#' + DAMAGED_ID + ' button'));
}

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('the notice of a damaged state file', () => {
  it.each([
    [null, null],
    ['x', null],
    [
      { file: 'f', reason: 'r', copy: null },
      { file: 'f', reason: 'r', copy: null },
    ],
    // only names of day copies are ever fetched
    [
      { file: 'f', reason: 'r', copy: { name: '../data/state.json', records: 3 } },
      { file: 'f', reason: 'r', copy: null },
    ],
    [
      { copy: { name: 'state-2026-12-15.json', records: '7' } },
      { file: '', reason: '', copy: { name: 'state-2026-12-15.json', records: 7 } },
    ],
  ])('%j reads as %j', (v, want) => {
    expect(readNotice(v)).toEqual(want);
  });

  it.each([
    ['{"customers":[]}', true],
    ['{}', true],
    ['[]', false],
    ['null', false],
    ['"{}"', false],
    ['{"a":', false],
    ['', false],
  ])('%s is a document: %s', (text, ok) => {
    expect(documentText(text)).toBe(ok ? text : null);
  });
});

describe('the choice after a damaged start', () => {
  it('tells where the damaged file went and opens the day copy the user picks', async () => {
    const asked: string[] = [];
    const choice = chooseAfterDamage(document, NOTICE, true, (name) => {
      asked.push(name);
      return Promise.resolve('{"customers":[{"id":1}]}');
    });
    const box = document.getElementById(DAMAGED_ID)!;
    expect(box.textContent).toContain('ملف البيانات اللي على الجهاز بايظ ومش بيتفتح');
    expect(box.textContent).toContain('«state.json.damaged-20261216-141012»');
    expect(buttons().map((b) => b.textContent)).toEqual([
      'افتح آخر نسخة يومية سليمة — 2026-12-15 (1234 سجل)',
      'افتح النسخة المحفوظة جوه البرنامج',
      'ابدأ من غير بيانات',
    ]);
    buttons()[0].click();
    await expect(choice).resolves.toEqual({ kind: 'copy', text: '{"customers":[{"id":1}]}' });
    expect(asked).toEqual(['state-2026-12-15.json']);
    expect(document.getElementById(DAMAGED_ID)).toBeNull();
  });

  it('keeps asking when the day copy cannot be fetched or read', async () => {
    let answer = Promise.reject<string>(new Error('404'));
    let chosen: unknown = null;
    void chooseAfterDamage(document, NOTICE, false, () => answer).then((c) => (chosen = c));
    buttons()[0].click();
    await settle();
    expect(document.getElementById(DAMAGED_ID)!.textContent).toContain(
      'النسخة دي ما اتفتحتش — جرّب اختيار تاني',
    );
    expect(buttons()[0].disabled).toBe(false);
    answer = Promise.resolve('[1,2]');
    buttons()[0].click();
    await settle();
    expect(chosen).toBeNull();
    expect(document.getElementById(DAMAGED_ID)).not.toBeNull();
  });

  it('opens the stored copy, or starts empty only when asked twice', async () => {
    const stored = chooseAfterDamage(document, { ...NOTICE, copy: null }, true, () => Promise.reject());
    expect(buttons().map((b) => b.textContent)).toEqual([
      'افتح النسخة المحفوظة جوه البرنامج',
      'ابدأ من غير بيانات',
    ]);
    buttons()[0].click();
    await expect(stored).resolves.toEqual({ kind: 'stored' });

    let chosen: unknown = null;
    const empty = chooseAfterDamage(document, { file: '', reason: 'r', copy: null }, false, () =>
      Promise.reject(),
    );
    void empty.then((c) => (chosen = c));
    const box = document.getElementById(DAMAGED_ID)!;
    expect(box.textContent).toContain('البرنامج ما قدرش ينقله من مكانه');
    expect(box.textContent).toContain('مفيش نسخة سليمة تتفتح بداله.');
    expect(buttons().length).toBe(1);
    buttons()[0].click();
    await settle();
    expect(chosen).toBeNull();
    expect(buttons()[0].textContent).toBe('تأكيد؟ البرنامج هيبدأ فاضي');
    buttons()[0].click();
    await expect(empty).resolves.toEqual({ kind: 'empty', text: '{}' });
  });

  it("follows the device's English choice: English texts, left to right, no Arabic letter", async () => {
    const choice = chooseAfterDamage(document, NOTICE, true, () => Promise.resolve('{}'), true);
    const box = document.getElementById(DAMAGED_ID)!;
    expect([box.dir, box.lang]).toEqual(['ltr', 'en']);
    expect(box.textContent).toContain('moved it aside as «state.json.damaged-20261216-141012»');
    expect(buttons().map((b) => b.textContent)).toEqual([
      'Open the last sound daily copy — 2026-12-15 (1234 records)',
      'Open the copy kept inside the program',
      'Start with no data',
    ]);
    expect(box.textContent).not.toMatch(/[\u0600-\u06ff]/);
    buttons()[2].click();
    expect(buttons()[2].textContent).toBe('Confirm? The program will start empty');
    buttons()[1].click();
    await expect(choice).resolves.toEqual({ kind: 'stored' });
  });

  it.each([
    ['en', true],
    ['ar', false],
    [null, false],
  ])('a stored "fa-lang" of %s means English: %s', (stored, en) => {
    expect(englishDevice({ getItem: () => stored })).toBe(en);
  });

  it('reads Arabic when storage refuses to be read', () => {
    const refusing = {
      getItem: () => {
        throw new Error('denied');
      },
    };
    expect([englishDevice(refusing), englishDevice(null)]).toEqual([false, false]);
  });
});
