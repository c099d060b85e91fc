// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from '../../core/doc';
import { BUILTIN_THEMES } from '../../core/themes';
import { StyleLine, UsersPanel } from './UsersPanel';

function mount(role = 'owner') {
  const box = document.createElement('div');
  document.body.append(box);
  act(() => render(<UsersPanel doc={emptyDoc()} up={() => {}} role={role} user="" />, box));
  const button = (text: string) =>
    [...box.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent === text)!;
  return { box, button };
}

afterEach(() => {
  document.body.innerHTML = '';
  delete (window as { __faHub?: unknown }).__faHub;
  localStorage.clear();
});

describe('the users screen of the local-only program', () => {
  it('says plainly that accounts are not available, and offers no form that pretends to create one', () => {
    const { box } = mount();
    expect(box.textContent).toContain('غير متاح في النسخة المحلية');
    expect(box.textContent).not.toContain('إنشاء');
    expect(box.querySelector('input[type="password"]')).toBeNull();
  });

  it('refuses a server address that is not http(s) and stores nothing', () => {
    const { box, button } = mount();
    const input = box.querySelector<HTMLInputElement>('.fa-server input')!;
    act(() => {
      input.value = 'javascript:alert(1)';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => button('حفظ وإعادة التشغيل').click());
    expect(box.querySelector('.fa-red')?.textContent).toContain('http://');
    expect(localStorage.getItem('fa-hub')).toBeNull();
  });

  it('is not drawn for other roles', () => {
    expect(mount('accountant').box.textContent).toBe('');
  });
});

describe("a user's style, as the owner assigns it", () => {
  it('sets the theme of a swatch under the lower-cased name, marks it, and the default removes it', () => {
    const box = document.createElement('div');
    document.body.append(box);
    let doc: Doc = { ...emptyDoc(), hth: [BUILTIN_THEMES[0].k] };
    const draw = () =>
      act(() =>
        render(
          <StyleLine
            doc={doc}
            up={(e) => {
              doc = e(doc);
              draw();
            }}
            name="Sara"
          />,
          box,
        ),
      );
    draw();
    const swatches = box.querySelectorAll<HTMLButtonElement>('.fa-user-sw');
    // a hidden built-in theme is not offered
    expect(swatches).toHaveLength(BUILTIN_THEMES.length - 1);
    expect(box.querySelector(`.fa-user-sw[data-k="${BUILTIN_THEMES[0].k}"]`)).toBeNull();
    const pick = BUILTIN_THEMES[2].k;
    act(() => box.querySelector<HTMLButtonElement>(`.fa-user-sw[data-k="${pick}"]`)!.click());
    expect(doc.uth).toEqual({ sara: pick });
    expect(box.querySelector('.fa-user-sw.on')?.getAttribute('data-k')).toBe(pick);
    const dflt = [...box.querySelectorAll('button')].find((b) => b.textContent?.startsWith('الافتراضي'))!;
    expect(dflt.textContent).toBe('الافتراضي');
    act(() => dflt.click());
    expect(doc.uth).toEqual({});
    expect(box.querySelector('.fa-user-sw.on')).toBeNull();
  });
});
