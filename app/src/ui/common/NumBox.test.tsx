// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { setLang } from '../../core/lang';
import { NumBox } from './NumBox';

function Form() {
  const [v, setV] = useState<number | null>(null);
  return (
    <div>
      <NumBox value={v} nullable onValue={setV} />
      <button onClick={() => setV(null)}>clear</button>
    </div>
  );
}

function type(el: HTMLInputElement, text: string) {
  el.value = text;
  el.dispatchEvent(new Event('input', { bubbles: true }));
}

describe('NumBox while focused', () => {
  it('keeps the text as typed, and shows a value the screen sets meanwhile', async () => {
    const host = document.createElement('div');
    document.body.append(host);
    await act(() => render(<Form />, host));
    const box = host.querySelector('input')!;
    await act(() => {
      box.dispatchEvent(new FocusEvent('focus'));
      type(box, '١٢.');
    });
    expect(box.value).toBe('12.');
    // The form clears itself (as after Enter) while the box still has focus.
    await act(() => host.querySelector('button')!.click());
    expect(box.value).toBe('');
  });
});

describe('NumBox refusing text', () => {
  it('tells why in the language shown now, the refused text kept', async () => {
    const host = document.createElement('div');
    document.body.append(host);
    const draw = () => render(<NumBox value={5} min={0} onValue={() => {}} />, host);
    await act(draw);
    const box = host.querySelector('input')!;
    await act(() => type(box, '-5'));
    expect(host.querySelector('.fa-numwhy')!.textContent).toBe('لازم صفر أو أكتر');
    setLang('en');
    try {
      await act(draw);
      expect(host.querySelector('.fa-numwhy')!.textContent).toBe('Must be zero or more');
      expect(box.value).toBe('-5');
    } finally {
      setLang('ar');
      host.remove();
    }
  });

  function Stored(props: { min?: number; max?: number }) {
    const [v, setV] = useState<number | null>(1500);
    return (
      <div>
        <NumBox value={v} nullable min={props.min} max={props.max} onValue={setV} />
        <output>{String(v)}</output>
        <button onClick={() => setV(7)}>set</button>
      </div>
    );
  }

  it.each([
    ['1.2.3', {}, 'مش رقم'],
    ['abc', {}, 'مش رقم'],
    ['-5', { min: 0 }, 'لازم صفر أو أكتر'],
    ['20000000', { max: 10_000_000 }, 'الحد الأقصى 10,000,000'],
  ])('%j (%j): outlined with "%s", and the stored figure stays', async (text, bounds, why) => {
    const host = document.createElement('div');
    document.body.append(host);
    await act(() => render(<Stored {...bounds} />, host));
    const box = host.querySelector('input')!;
    await act(() => {
      box.dispatchEvent(new FocusEvent('focus'));
      type(box, text);
    });
    expect(host.querySelector('output')!.textContent).toBe('1500'); // never 0 in silence
    expect(box.classList.contains('fa-bad')).toBe(true);
    expect(host.querySelector('.fa-numwhy')!.textContent).toBe(why);
    await act(() => {
      box.dispatchEvent(new FocusEvent('blur'));
    });
    expect(box.value).toBe(text); // still shown after leaving the box
    await act(() => type(box, '1,600'));
    expect(host.querySelector('output')!.textContent).toBe('1600');
    expect(box.classList.contains('fa-bad')).toBe(false);
    expect(host.querySelector('.fa-numwhy')).toBeNull();
    // refused again, then the screen sets a value: the box shows it
    await act(() => type(box, text));
    await act(() => host.querySelector('button')!.click());
    expect(box.value).toBe('7');
    expect(box.classList.contains('fa-bad')).toBe(false);
    render(null, host);
  });
});
