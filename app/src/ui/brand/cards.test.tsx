// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { SocialCard, TickerTab, TYPE_PAUSE_MS } from './cards';

/** Draws a card over a document that takes its own edits, as the save queue shows them at once. */
async function draw(Card: typeof SocialCard, start: Partial<Doc> = {}) {
  let doc: Doc = { ...emptyDoc(), ...start };
  const edits: Doc[] = [];
  const host = document.createElement('div');
  document.body.append(host);
  const again = () => render(<Card doc={doc} up={up} role="owner" user="owner" />, host);
  function up(e: Edit) {
    doc = e(doc);
    edits.push(doc);
    again();
  }
  await act(again);
  return { host, edits, doc: () => doc };
}

function type(el: HTMLInputElement, text: string) {
  el.value = text;
  el.dispatchEvent(new Event('input', { bubbles: true }));
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('a social link box', () => {
  it('writes once after a pause in typing, not at every keystroke, and not again on leaving', async () => {
    const { host, edits, doc } = await draw(SocialCard);
    const box = host.querySelector<HTMLInputElement>('[data-soc=fb] input')!;
    await act(() => {
      for (const t of ['f', 'fa', 'fac', 'facebook.com/', 'facebook.com/nour']) type(box, t);
    });
    expect(edits).toHaveLength(0);
    await act(() => {
      vi.advanceTimersByTime(TYPE_PAUSE_MS);
    });
    expect(edits).toHaveLength(1);
    expect(doc().soc).toEqual({ fb: 'https://facebook.com/nour' });
    await act(() => {
      box.dispatchEvent(new FocusEvent('blur'));
    });
    expect(edits).toHaveLength(1);
    expect(box.value).toBe('https://facebook.com/nour');
  });

  it('leaving the box writes at once; an address it refuses is marked and not written', async () => {
    const { host, edits, doc } = await draw(SocialCard, { soc: { wa: 'https://wa.me/2010' } });
    const wa = host.querySelector<HTMLInputElement>('[data-soc=wa] input')!;
    const x = host.querySelector<HTMLInputElement>('[data-soc=x] input')!;
    await act(() => {
      type(x, 'javascript:alert(1)');
      x.dispatchEvent(new FocusEvent('blur'));
    });
    expect(host.querySelector('[data-soc=x] .br-bad')).not.toBeNull();
    await act(() => {
      type(wa, '');
      wa.dispatchEvent(new FocusEvent('blur'));
    });
    await act(() => {
      vi.advanceTimersByTime(TYPE_PAUSE_MS * 2);
    });
    expect(edits).toHaveLength(1);
    expect(doc().soc).toEqual({ wa: '' });
  });
});

describe('the message bar tab', () => {
  it('a slider drawn through many steps writes once, and the preview follows it meanwhile', async () => {
    const { host, edits, doc } = await draw(TickerTab, { tick: { on: true, txt: 'مرحبا' } });
    const fs = host.querySelector<HTMLInputElement>('.br-fs input')!;
    await act(() => {
      for (let v = 16; v <= 24; v++) type(fs, String(v));
    });
    expect(edits).toHaveLength(0);
    expect(host.querySelector<HTMLElement>('.tk-pv')!.style.getPropertyValue('--tk-fs')).toBe('24px');
    await act(() => {
      fs.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(edits).toHaveLength(1);
    expect(doc().tick).toEqual({ on: true, txt: 'مرحبا', fs: 24 });
  });

  it('the colour button goes back to the theme only while a colour is set', async () => {
    const { host, doc } = await draw(TickerTab, { tick: { on: true, bg: '#112233' } });
    const btn = host.querySelector<HTMLButtonElement>('.br-tktheme')!;
    expect(btn.textContent).toBe('رجوع لألوان الثيم');
    await act(() => btn.click());
    expect(doc().tick).toMatchObject({ bg: '', fg: '' });
    expect(btn.textContent).toBe('الألوان: من الثيم');
    expect(btn.disabled).toBe(true);
  });
});
