// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it } from 'vitest';
import { emptyDoc, type Doc } from '../../core/doc';
import { TABS } from '../../core/shell';
import { StartCard } from './StartCard';

afterEach(() => {
  document.body.innerHTML = '';
});

function mount(patch: Partial<Doc>) {
  const box = document.createElement('div');
  document.body.append(box);
  const opened: string[] = [];
  act(() =>
    render(
      <StartCard doc={{ ...emptyDoc(), ...patch }} tabs={[...TABS]} open={(k) => opened.push(k)} />,
      box,
    ),
  );
  const marks = () => [...box.querySelectorAll('.fa-st-mark')].map((m) => m.textContent);
  return { box, opened, marks };
}

it.each([
  ['an empty factory: three steps to go', {}, ['1', '2', '3']],
  ['item types entered', { types: [{ id: 1, name: 'فوم' }] }, ['✓', '2', '3']],
  ['types and customers entered', { types: [{ id: 1 }], customers: [{ id: 2 }] }, ['✓', '✓', '3']],
])('%s', (_n, patch, marks) => {
  const m = mount(patch);
  expect(m.box.querySelector('h3')!.textContent).toBe('ابدأ من هنا');
  expect(m.marks()).toEqual(marks);
});

it('each step opens its tab, and the first invoice takes the card away', () => {
  const m = mount({});
  act(() => m.box.querySelectorAll<HTMLButtonElement>('.fa-startcard button').forEach((b) => b.click()));
  expect(m.opened).toEqual(['items', 'customers', 'customers']);
  expect(mount({ invoices: [{ id: 5 }] }).box.innerHTML).toBe('');
});
