// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConfirmButton } from './ConfirmButton';
import { useConfirm } from './useConfirm';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  act(() => render(null, document.body));
  document.body.innerHTML = '';
  vi.useRealTimers();
});

function mount(extra: { ms?: number; onRow?: () => void } = {}) {
  const box = document.createElement('div');
  document.body.append(box);
  const done = vi.fn();
  act(() =>
    render(
      <div onClick={extra.onRow}>
        <ConfirmButton label="حذف" class="fa-btn" armedClass="sure" onConfirm={done} ms={extra.ms} isolate />
        <input />
      </div>,
      box,
    ),
  );
  const btn = box.querySelector('button')!;
  return {
    btn,
    done,
    press: () => act(() => btn.click()),
    wait: (ms: number) => act(() => void vi.advanceTimersByTime(ms)),
    blur: () => act(() => void btn.dispatchEvent(new FocusEvent('blur'))),
  };
}

describe('the press-twice button', () => {
  it('asks on the first press and acts on the second', () => {
    const b = mount();
    expect([b.btn.textContent, b.btn.className]).toEqual(['حذف', 'fa-btn']);
    b.press();
    expect([b.btn.textContent, b.btn.className]).toEqual(['تأكيد الحذف؟', 'fa-btn sure']);
    expect(b.done).not.toHaveBeenCalled();
    b.press();
    expect(b.done).toHaveBeenCalledTimes(1);
    expect(b.btn.textContent).toBe('حذف'); // a third press asks again
    b.press();
    expect(b.done).toHaveBeenCalledTimes(1);
  });

  it.each<[number | undefined, number]>([
    [undefined, 3000],
    [4000, 4000],
  ])('with ms %s it stays armed %s ms, then turns back without acting', (ms, armedFor) => {
    const b = mount({ ms });
    b.press();
    b.wait(armedFor - 1);
    expect(b.btn.textContent).toBe('تأكيد الحذف؟');
    b.wait(1);
    expect(b.btn.textContent).toBe('حذف');
    b.press(); // a first press again
    expect(b.done).not.toHaveBeenCalled();
    expect(b.btn.textContent).toBe('تأكيد الحذف؟');
  });

  it('a second press restarts nothing: the time runs from the first press', () => {
    const b = mount();
    b.press();
    b.wait(2999);
    b.press();
    expect(b.done).toHaveBeenCalledTimes(1);
    b.wait(5000);
    expect(b.done).toHaveBeenCalledTimes(1);
  });

  it('leaving the button disarms it', () => {
    const b = mount();
    b.press();
    b.blur();
    expect(b.btn.textContent).toBe('حذف');
    b.press();
    expect(b.done).not.toHaveBeenCalled();
  });

  it('keeps its presses from the row around it when isolated', () => {
    const onRow = vi.fn();
    const b = mount({ onRow });
    b.press();
    b.press();
    expect(onRow).not.toHaveBeenCalled();
  });
});

describe('one hook for a list of buttons', () => {
  function List({ acted }: { acted: (k: string) => void }) {
    const c = useConfirm();
    return (
      <div>
        {['a', 'b'].map((k) => (
          <button key={k} id={k} onClick={() => c.press(k, () => acted(k))}>
            {c.armed === k ? '؟' : k}
          </button>
        ))}
      </div>
    );
  }

  it('arms one key at a time: arming another disarms the first', () => {
    const box = document.createElement('div');
    document.body.append(box);
    const acted = vi.fn();
    act(() => render(<List acted={acted} />, box));
    const click = (id: string) => act(() => box.querySelector<HTMLButtonElement>('#' + id)!.click());
    const shown = () => [...box.querySelectorAll('button')].map((b) => b.textContent);
    click('a');
    expect(shown()).toEqual(['؟', 'b']);
    click('b');
    expect(shown()).toEqual(['a', '؟']);
    click('a'); // 'a' was disarmed: this arms it again
    expect(acted).not.toHaveBeenCalled();
    click('a');
    expect(acted).toHaveBeenCalledWith('a');
    expect(shown()).toEqual(['a', 'b']);
  });

  it('stops its timer when the screen goes', () => {
    const box = document.createElement('div');
    document.body.append(box);
    act(() => render(<List acted={() => {}} />, box));
    act(() => box.querySelector<HTMLButtonElement>('#a')!.click());
    act(() => render(null, box));
    expect(vi.getTimerCount()).toBe(0);
  });
});
