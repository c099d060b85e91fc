// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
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
