// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it } from 'vitest';
import { emptyDoc, type Doc } from '../../core/doc';
import { setLang } from '../../core/lang';
import type { FootKind } from '../../core/stock';
import { MovePanel } from './MovePanel';
import { MV } from './texts';

afterEach(() => {
  document.body.innerHTML = '';
});

function draw(doc: Doc, filter?: { from?: string; to?: string }, foot: FootKind = 'sales') {
  const box = document.createElement('div');
  document.body.append(box);
  act(() => render(<MovePanel doc={doc} name="مرتبة" filter={filter} foot={foot} />, box));
  const texts = (sel: string) => [...box.querySelectorAll(sel)].map((e) => e.textContent);
  return { box, texts };
}

it('sums every sale of the item while showing only the newest rows, and says so', () => {
  // 70 invoices of 2 pieces at 100, and a purchase of 10 pieces
  const invoices = Array.from({ length: 70 }, (_, i) => ({
    id: 100 + i,
    no: 1000 + i,
    custId: 1,
    date: '2026-02-' + String((i % 28) + 1).padStart(2, '0'),
    lines: [{ dens: 'مرتبة', qty: 2, u: 'قطعة', price: 100 }],
  }));
  const doc: Doc = {
    ...emptyDoc(),
    customers: [{ id: 1, name: 'معرض الأمل' }],
    types: [{ id: 5, name: 'مرتبة', unit: 'قطعة' }],
    invoices,
    purchases: [
      { id: 90, suppId: 2, date: '2026-01-01', items: [{ name: 'مرتبة', unit: 'قطعة', qty: 10, price: 60 }] },
    ],
  };
  const { texts } = draw(doc);
  expect(texts('tbody tr')).toHaveLength(60);
  expect(texts('.inv-mv-cut')).toEqual([MV.shown(60, 71)]);
  // 70 × 2 = 140 pieces, 70 × 200 = 14,000: all sales, not only the 60 shown
  expect(texts('.inv-mv-foot td')).toEqual([MV.sales, '140 قطعة', '14,000', '']);

  // a filter shows up to 400 rows: all 71, and no "of" line
  const all = draw(doc, { from: '2026-01-01' });
  expect(all.texts('tbody tr')).toHaveLength(71);
  expect(all.texts('.inv-mv-cut')).toEqual([]);
});

it('sums the purchases for a purchases footer in English too', () => {
  const doc: Doc = {
    ...emptyDoc(),
    invoices: [
      {
        id: 100,
        no: 1000,
        custId: 1,
        date: '2026-02-01',
        lines: [{ dens: 'مرتبة', qty: 2, u: 'قطعة', price: 100 }],
      },
    ],
    purchases: [
      { id: 90, suppId: 2, date: '2026-01-01', items: [{ name: 'مرتبة', unit: 'قطعة', qty: 10, price: 60 }] },
    ],
  };
  setLang('en');
  try {
    // 10 pieces at 60 = 600; the sale of 2 is not counted
    expect(draw(doc, undefined, 'purchases').texts('.inv-mv-foot td')).toEqual([
      'Total purchases',
      '10 Piece',
      '600',
      '',
    ]);
  } finally {
    setLang('ar');
  }
});

it('says there are no movements', () => {
  const { texts } = draw({ ...emptyDoc(), types: [{ id: 5, name: 'مرتبة' }] });
  expect(texts('.inv-mv-none')).toEqual([MV.none]);
  expect(texts('table')).toEqual([]);
});
