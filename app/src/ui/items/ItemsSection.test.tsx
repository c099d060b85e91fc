// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { coll, emptyDoc, type Doc } from '../../core/doc';
import { readNum } from '../common/NumBox';
import { ItemsSection } from './ItemsSection';
import { TEXT } from './texts';

function mount(start: Partial<Doc>, role = 'owner', user = '') {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), next: 50, ...start };
  let edits = 0;
  const draw = () =>
    render(
      <ItemsSection
        doc={doc}
        role={role}
        user={user}
        up={(e) => {
          doc = e(doc);
          edits++;
          draw();
        }}
      />,
      box,
    );
  act(draw);
  const $ = <T extends Element = HTMLElement>(sel: string) => box.querySelector(sel) as T | null;
  const $$ = <T extends Element = HTMLElement>(sel: string) => [...box.querySelectorAll(sel)] as T[];
  return {
    box,
    $,
    $$,
    get doc() {
      return doc;
    },
    get edits() {
      return edits;
    },
  };
}

function type(el: Element | null, text: string) {
  const input = el as HTMLInputElement;
  act(() => {
    input.dispatchEvent(new Event('focus'));
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function choose(el: Element | null, value: string) {
  const sel = el as HTMLSelectElement;
  act(() => {
    sel.value = value;
    sel.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

function click(el: Element | null) {
  act(() => (el as HTMLElement).click());
}

/** The cells of a type's row, by column: code, name, cat, unit, buy, then the tiers in head order. */
function row(m: ReturnType<typeof mount>, id: number) {
  const tr = m.$(`tr[data-id="${id}"]`)!;
  const inputs = [...tr.querySelectorAll('td.c-tier input')] as HTMLInputElement[];
  return {
    tr,
    del: tr.querySelector('.it-rowdel') as HTMLButtonElement,
    code: tr.querySelector('td.c-code input') as HTMLInputElement,
    cat: tr.querySelector('td.c-cat select') as HTMLSelectElement,
    unit: tr.querySelector('td.c-unit select') as HTMLSelectElement,
    buy: tr.querySelector('td.c-buy input') as HTMLInputElement,
    // head order: cash (4), credit (5), wholesale (1), half wholesale (2), retail (3)
    tier: { 4: inputs[0], 5: inputs[1], 1: inputs[2], 2: inputs[3], 3: inputs[4] } as Record<
      number,
      HTMLInputElement
    >,
  };
}

const cats = (m: ReturnType<typeof mount>) => coll(m.doc, 'categories');

afterEach(() => {
  document.body.innerHTML = '';
  vi.useRealTimers();
});

describe('number boxes', () => {
  it.each<[string, boolean, number | null]>([
    ['12.5', false, 12.5],
    ['١٢٫', false, 12],
    ['٢٫٥', false, 2.5],
    ['3,000', false, 3000],
    ['1e3', true, null],
    ['۴۵', false, 45],
    ['', false, 0],
    ['', true, null],
    ['abc', false, 0],
    ['abc', true, null],
    ['1.2.3', true, null],
    [' 7 ', false, 7],
  ])('%j (nullable: %s) reads as %s', (text, nullable, n) => expect(readNum(text, nullable)).toBe(n));
});

const twoTypes: Partial<Doc> = {
  categories: [
    { id: 1, name: 'مراتب', calc: 2, start: 100 },
    { id: 2, name: 'بلوكات' },
  ],
  types: [
    { id: 10, name: 'مرتبة', code: 100, price: 85, tiers: [75, null, null, null, null], cat: 1 },
    { id: 11, name: 'بلوك 16', code: 3, price: 2300 },
    { id: 12, name: 'بلوك 18' },
  ],
};

describe('the item table', () => {
  it('lists the types by display code with a two-row head', () => {
    const m = mount(twoTypes);
    expect(m.$$('.fa-itt tbody tr[data-id]').map((tr) => tr.getAttribute('data-id'))).toEqual([
      '11',
      '12',
      '10',
    ]);
    expect(m.$$('.fa-itt thead tr:nth-child(2) th').map((th) => th.textContent)).toEqual([
      'نقدي',
      'آجل',
      'جملة',
      'نص جملة',
      'قطاعي',
    ]);
  });

  it('saves each typed cell at once, Arabic digits as numbers', () => {
    const m = mount(twoTypes);
    type(row(m, 11).tier[4], '٢٢٥٠');
    expect(m.doc.types.find((t) => t.id === 11)!.tiers).toEqual([null, null, null, 2250, null]);
    type(row(m, 11).tier[3], '');
    expect(m.doc.types.find((t) => t.id === 11)!.price).toBe(0);
    type(row(m, 11).buy, '1900.5');
    expect(m.doc.types.find((t) => t.id === 11)!.buy).toBe(1900.5);
    type(row(m, 11).code, '۷');
    expect(m.doc.types.find((t) => t.id === 11)!.code).toBe(7);
    choose(row(m, 11).cat, '1');
    expect(m.doc.types.find((t) => t.id === 11)!.cat).toBe(1);
    choose(row(m, 11).unit, '');
    expect(m.doc.types.find((t) => t.id === 11)!.unit).toBe('');
  });

  it('keeps what is typed in a price box while typing ("12." stays)', () => {
    const m = mount(twoTypes);
    const cell = row(m, 10).tier[3];
    type(cell, '12.');
    expect(cell.value).toBe('12.');
    expect(m.doc.types.find((t) => t.id === 10)!.price).toBe(12);
  });

  it('a row keeps its place while its code is typed', () => {
    const m = mount(twoTypes);
    type(row(m, 11).code, '500');
    expect(m.$$('.fa-itt tbody tr[data-id]').map((tr) => tr.getAttribute('data-id'))).toEqual([
      '11',
      '12',
      '10',
    ]);
    act(() => {
      row(m, 11).code.dispatchEvent(new Event('blur'));
    });
    expect(m.$$('.fa-itt tbody tr[data-id]').map((tr) => tr.getAttribute('data-id'))).toEqual([
      '12',
      '10',
      '11',
    ]);
  });

  it('deletes a type on the second press within 3 seconds', () => {
    vi.useFakeTimers();
    const m = mount(twoTypes);
    click(row(m, 11).del);
    expect(row(m, 11).del.textContent).toBe('؟');
    expect(row(m, 11).del.classList.contains('sure')).toBe(true);
    act(() => {
      vi.advanceTimersByTime(3001);
    });
    expect(row(m, 11).del.classList.contains('sure')).toBe(false);
    click(row(m, 11).del);
    click(row(m, 11).del);
    expect(m.doc.types.map((t) => t.id)).toEqual([10, 12]);
  });

  it('offers no delete for a type that a sale or a purchase names', () => {
    const m = mount({
      ...twoTypes,
      invoices: [{ id: 30, no: 1, custId: 1, lines: [{ dens: 'بلوك 16', qty: 1, price: 2300 }] }],
      purchases: [{ id: 31, suppId: 2, items: [{ name: 'مرتبة', qty: 2, price: 60 }] }],
    });
    expect([10, 11, 12].map((id) => !!row(m, id).del)).toEqual([false, false, true]);
  });

  it('price cells are read-only without the price right', () => {
    const m = mount({ ...twoTypes, upr: { sara: false } }, 'accountant', 'sara');
    const r = row(m, 10);
    for (const el of [r.buy, ...Object.values(r.tier)]) {
      expect(el.readOnly).toBe(true);
      expect(el.title).toBe('غير مسموح بتعديل الأسعار');
    }
    expect(r.code.readOnly).toBe(false);
    const granted = mount({ ...twoTypes, upr: { sara: true } }, 'accountant', 'sara');
    expect(row(granted, 10).buy.readOnly).toBe(false);
  });

  it('tier cells show the retail price as placeholder', () => {
    const m = mount(twoTypes);
    expect(row(m, 11).tier[5].placeholder).toBe('2,300');
    expect(row(m, 12).tier[5].placeholder).toBe('');
  });

  it('only the third template edits names and shows the kilogram switch', () => {
    const std = mount(twoTypes);
    expect(row(std, 10).tr.querySelector('td.c-name input')).toBeNull();
    expect(std.$('.it-kilo')).toBeNull();
    const z = mount({ ...twoTypes, brand: { template: 'zilaf' } });
    type(row(z, 10).tr.querySelector('td.c-name input'), 'مرتبة فندقي ');
    expect(z.doc.types.find((t) => t.id === 10)!.name).toBe('مرتبة فندقي ');
    const kilo = row(z, 10).tr.querySelector('.it-kilo')!;
    expect(kilo.textContent).toBe('بالعرض');
    click(kilo);
    expect(z.doc.types.find((t) => t.id === 10)!.kilo).toBe(true);
    expect(row(z, 10).tr.querySelector('.it-kilo')!.classList.contains('k')).toBe(true);
    expect(row(z, 10).tr.querySelector('.it-kilo')!.textContent).toBe('بالكيلو');
  });

  it("a rename to another type's name is refused with a message; leaving the box restores it", () => {
    const z = mount({ ...twoTypes, brand: { template: 'zilaf' } });
    const box = () => row(z, 10).tr.querySelector<HTMLInputElement>('td.c-name input')!;
    type(box(), 'بلوك 16');
    expect(z.doc.types.find((t) => t.id === 10)!.name).toBe('مرتبة');
    expect(row(z, 10).tr.querySelector('.it-taken')!.textContent).toBe('الاسم موجود بالفعل');
    act(() => {
      box().dispatchEvent(new FocusEvent('blur'));
    });
    expect(box().value).toBe('مرتبة');
    expect(row(z, 10).tr.querySelector('.it-taken')).toBeNull();
  });

  it('shows the note of the template', () => {
    expect(mount({}).$('.it-note')!.textContent).toBe(TEXT.noteStandard + TEXT.noteTail);
    expect(mount({ brand: { template: 'zilaf' } }).$('.it-note')!.textContent).toBe(
      TEXT.noteZilaf + TEXT.noteTail,
    );
  });
});

describe('the add row', () => {
  const addRow = (m: ReturnType<typeof mount>) => {
    const tr = m.$('tr.fa-itnew')!;
    const tiers = [...tr.querySelectorAll('td.c-tier input')] as HTMLInputElement[];
    return {
      button: tr.querySelector('.it-add') as HTMLButtonElement,
      code: tr.querySelector('.it-nextcode')!,
      name: tr.querySelector('td.c-name input') as HTMLInputElement,
      cat: tr.querySelector('td.c-cat select') as HTMLSelectElement,
      unit: tr.querySelector('td.c-unit select') as HTMLSelectElement,
      buy: tr.querySelector('td.c-buy input') as HTMLInputElement,
      tier: { 4: tiers[0], 5: tiers[1], 1: tiers[2], 2: tiers[3], 3: tiers[4] } as Record<
        number,
        HTMLInputElement
      >,
    };
  };

  it.each<[string, Partial<Doc>, string, string, boolean, string?]>([
    ['blank name', {}, '  ', '10', true],
    ['name without a price', {}, 'x', '', true],
    ['name with a zero price', {}, 'x', '0', true],
    ['name and price', {}, 'x', '5', false],
    ['third template needs no price', { brand: { template: 'zilaf' } }, 'x', '', false],
    ['no price right needs no price', { upr: {} }, 'x', '', false, 'accountant'],
  ])('%s', (_name, extra, name, price, disabled, role = 'owner') => {
    const m = mount({ ...twoTypes, ...extra }, role, 'sara');
    type(addRow(m).name, name);
    if (role === 'owner') type(addRow(m).tier[4], price);
    expect(addRow(m).button.disabled).toBe(disabled);
  });

  it('adds a type with the next code of its category and clears the row but its category', () => {
    const m = mount(twoTypes);
    expect(addRow(m).code.textContent).toBe('101');
    choose(addRow(m).cat, '2');
    expect(addRow(m).code.textContent).toBe('101'); // no start: largest code + 1
    choose(addRow(m).cat, '1');
    type(addRow(m).name, ' مرتبة سوست ');
    choose(addRow(m).unit, 'قطعة');
    type(addRow(m).buy, '60');
    type(addRow(m).tier[4], '90');
    type(addRow(m).tier[3], '95');
    type(addRow(m).tier[1], '0');
    click(addRow(m).button);
    expect(m.doc.types.at(-1)).toEqual({
      id: 50,
      name: 'مرتبة سوست',
      price: 95,
      code: 101,
      unit: 'قطعة',
      cat: 1,
      buy: 60,
      tiers: [null, null, null, 90, null],
    });
    expect(m.doc.next).toBe(51);
    const r = addRow(m);
    expect([r.name.value, r.cat.value, r.unit.value, r.buy.value, r.tier[4].value]).toEqual([
      '',
      '1',
      '',
      '',
      '',
    ]);
    expect(r.code.textContent).toBe('102');
  });

  it('Enter in any box of the row adds the type', () => {
    const m = mount(twoTypes);
    type(addRow(m).name, 'بلوك 25');
    type(addRow(m).tier[3], '3100');
    act(() => {
      addRow(m).tier[3].dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    expect(m.doc.types.at(-1)).toMatchObject({ name: 'بلوك 25', price: 3100 });
  });

  it('refuses a name another type bears, and says so', () => {
    const m = mount(twoTypes);
    type(addRow(m).name, ' بلوك 16 ');
    type(addRow(m).tier[3], '2400');
    expect(m.$('tr.fa-itnew .it-taken')!.textContent).toBe('الاسم موجود بالفعل');
    expect(addRow(m).button.disabled).toBe(true);
    act(() => {
      addRow(m).name.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    });
    expect(m.edits).toBe(0);
    type(addRow(m).name, 'بلوك 17');
    expect(m.$('tr.fa-itnew .it-taken')).toBeNull();
  });
});

describe('the category bar', () => {
  beforeEach(() => vi.useFakeTimers());

  it('without categories says so twice', () => {
    const m = mount({});
    expect(m.$('.inv-cats')!.textContent).toContain('مفيش فئات لسه');
    expect(m.$('.inv-cats')!.textContent).toContain('لا توجد فئات بعد.');
  });

  it('adds a category, refusing a blank or taken name', () => {
    const m = mount(twoTypes);
    const add = () => m.$<HTMLButtonElement>('.it-catadd button')!;
    expect(add().disabled).toBe(true);
    type(m.$('.it-catadd input.it-catname'), ' مراتب ');
    expect(m.$('.it-catadd .it-taken')!.textContent).toBe('الاسم موجود بالفعل');
    click(add());
    expect(m.edits).toBe(0);
    type(m.$('.it-catadd input.it-catname'), 'شرائح');
    choose(m.$('.it-catadd select'), '3');
    type(m.$('.it-catadd .it-start'), '٢٠٠');
    expect(m.$('.it-catadd .it-taken')).toBeNull();
    // Enter in the start box adds
    act(() => {
      m.$('.it-catadd .it-start')!.dispatchEvent(
        new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }),
      );
    });
    expect(cats(m)).toContainEqual({ id: 50, name: 'شرائح', calc: 3, start: 200 });
    expect(m.$<HTMLSelectElement>('.it-catadd select')!.value).toBe('1');
    expect(m.$<HTMLInputElement>('.it-catadd input.it-catname')!.value).toBe('');
  });

  it('a pill opens the strip; method and start are saved at once; second click closes', () => {
    const m = mount(twoTypes);
    const pill = () => m.$$('.inv-pill')[0];
    click(pill());
    expect(pill().classList.contains('on')).toBe(true);
    choose(m.$('.it-strip select'), '1');
    expect(cats(m)[0]).toEqual({ id: 1, name: 'مراتب', start: 100 });
    type(m.$('.it-strip .it-start'), '');
    expect(cats(m)[0]).toEqual({ id: 1, name: 'مراتب' });
    click(pill());
    expect(m.$('.it-strip')).toBeNull();
  });

  it('deletes the selected category on the second press; its types stay without it', () => {
    const m = mount(twoTypes);
    click(m.$$('.inv-pill')[0]);
    const del = () => m.$<HTMLButtonElement>('.it-strip .it-del')!;
    click(del());
    expect(del().textContent).toBe('تأكيد؟');
    click(del());
    expect(cats(m).map((c) => c.id)).toEqual([2]);
    expect(m.doc.types.find((t) => t.id === 10)!.cat).toBeUndefined();
  });

  it('the edit form warns on a taken start code and refuses a taken name', () => {
    const m = mount(twoTypes);
    click(m.$$('.inv-pill')[1]); // بلوكات
    click(m.$('.it-strip .it-icon'));
    const form = () => m.$('.it-form')!;
    const [name, start] = [...form().querySelectorAll('input')] as HTMLInputElement[];
    type(start, '3'); // a type outside this category has code 3
    expect(form().textContent).toContain(TEXT.startWarn);
    type(name, 'مراتب');
    expect(form().textContent).toContain(TEXT.nameTaken);
    expect((form().querySelector('.it-primary') as HTMLButtonElement).disabled).toBe(true);
    type(name, 'بلوكات سفنج');
    click(form().querySelector('.it-primary'));
    expect(cats(m)[1]).toEqual({ id: 2, name: 'بلوكات سفنج', start: 3 });
    expect(m.$('.it-form')).toBeNull();
    expect(m.doc.types.find((t) => t.id === 11)!.code).toBe(3); // existing codes unchanged
  });
});
