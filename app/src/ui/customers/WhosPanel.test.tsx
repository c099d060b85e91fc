// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { WhosPanel } from './WhosPanel';

afterEach(() => {
  document.body.innerHTML = '';
});

function mount() {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), whos: ['محمد', 'أخرى'] };
  const draw = () => render(<WhosPanel doc={doc} up={up} role="owner" user="" />, box);
  function up(e: Edit) {
    doc = e(doc);
    draw();
  }
  act(draw);
  const boxes = () => [...box.querySelectorAll<HTMLInputElement>('.fa-who-row input')].map((i) => i.value);
  const rename = (i: number, v: string) =>
    act(() => {
      const el = box.querySelectorAll<HTMLInputElement>('.fa-who-row input')[i];
      el.value = v;
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new FocusEvent('blur'));
    });
  return { box, boxes, rename, doc: () => doc };
}

it.each([
  ['a name already in the list', 'أخرى', 'الاسم موجود بالفعل'],
  ['an emptied box', '  ', ''],
])('%s leaves the stored names on screen', (_, typed, msg) => {
  const m = mount();
  // twice: the second refusal brings no new message to redraw the panel by
  m.rename(0, typed);
  m.rename(0, typed);
  expect(m.boxes()).toEqual(['محمد', 'أخرى', '']);
  expect(m.doc().whos).toEqual(['محمد', 'أخرى']);
  expect(m.box.querySelector('.fa-red')?.textContent ?? '').toBe(msg);
});

it('an accepted rename is stored and shown', () => {
  const m = mount();
  m.rename(0, ' سيد ');
  expect(m.doc().whos).toEqual(['سيد', 'أخرى']);
  expect(m.boxes()).toEqual(['سيد', 'أخرى', '']);
});
