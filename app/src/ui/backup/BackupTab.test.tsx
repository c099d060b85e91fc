// @vitest-environment jsdom
import { render, type ComponentType } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { setLang } from '../../core/lang';
import type { SectionProps } from '../sections';
import { BackupTab } from './BackupTab';
import { SectionDelete } from './SectionDelete';

function mount(start: Partial<Doc>, role = 'owner', Screen: ComponentType<SectionProps> = BackupTab) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), next: 100, ...start };
  const edits: Edit[] = [];
  const up = (e: Edit) => {
    edits.push(e);
    doc = e(doc);
    draw();
  };
  const draw = () => render(<Screen doc={doc} up={up} role={role} user="" />, box);
  act(draw);
  const $ = (sel: string) => box.querySelector<HTMLElement>(sel);
  const button = (text: string) =>
    [...box.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent === text)!;
  const type = (el: HTMLElement | null, v: string) =>
    act(() => {
      const i = el as HTMLInputElement;
      i.value = v;
      i.dispatchEvent(new Event('input', { bubbles: true }));
    });
  return { box, $, button, type, doc: () => doc, edits };
}

afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('merge from pasted text', () => {
  it('is refused in red when the text is not a copy, and nothing changes', () => {
    const s = mount({});
    expect(s.button('دمج من النص').disabled).toBe(true);
    s.type(s.$('#bk-merge textarea'), '{"invoices": []}');
    act(() => s.button('دمج من النص').click());
    expect(s.$('#bk-merge .fa-red')!.textContent).toBe('الملف أو النص مش نسخة صحيحة');
    expect(s.edits).toHaveLength(0);
  });

  it('asks first, and on "لا" changes nothing', () => {
    const s = mount({});
    s.type(s.$('#bk-merge textarea'), JSON.stringify({ invoices: [], customers: [{ id: 1, name: 'ع' }] }));
    act(() => s.button('دمج من النص').click());
    expect(s.$('#bk-merge')!.textContent).toContain(
      'هيتم إضافة الناقص من النسخة دي للبيانات الحالية بدون حذف. متأكد؟',
    );
    act(() => s.button('لا').click());
    expect(s.edits).toHaveLength(0);
  });
});

describe('owner-only cards', () => {
  it.each([
    ['owner', true],
    ['accountant', false],
  ])('%s sees the backup file and the restore: %s', (role, shown) => {
    const s = mount({}, role);
    expect(!!s.$('#bk-file')).toBe(shown);
    expect(!!s.$('#bk-restore')).toBe(shown);
    expect(!!s.$('#bk-merge')).toBe(true);
  });

  it('the section delete card is the owner’s alone', () => {
    expect(mount({ invoices: [{ id: 1 }] }, 'accountant', SectionDelete).$('#bk-delete')).toBeNull();
  });
});

describe('section delete', () => {
  // the word to type is the one the message names, in the interface's language: an English clerk
  // is not asked to type Arabic, and the other language's word does not confirm
  it.each([
    ['ar', 'حذف كل الفواتير', 'حذف', ['DELETE', 'حذ', ''], 'تأكيد حذف الفواتير'],
    ['en', 'Delete all invoices', 'DELETE', ['حذف', 'delete', ''], 'Confirm deleting invoices'],
  ] as const)('in %s, "%s" is confirmed by typing «%s» only', async (l, open, word, refused, go) => {
    const download = await import('../shell/download');
    vi.spyOn(download, 'downloadFile').mockImplementation(() => {});
    setLang(l);
    try {
      const s = mount({ invoices: [{ id: 1 }] }, 'owner', SectionDelete);
      act(() => s.button(open).click());
      expect(s.$('.bk-confirm .fa-red')!.textContent).toContain('«' + word + '»');
      expect((s.$('.bk-confirm input') as HTMLInputElement).placeholder).toBe(word);
      for (const typed of refused) {
        s.type(s.$('.bk-confirm input'), typed);
        expect(s.button(go).disabled).toBe(true);
      }
      s.type(s.$('.bk-confirm input'), ' ' + word + ' ');
      act(() => s.button(go).click());
      expect(s.doc().invoices).toEqual([]);
    } finally {
      setLang('ar');
    }
  });

  it('clears nothing when the backup download cannot start', async () => {
    const download = await import('../shell/download');
    const spy = vi.spyOn(download, 'downloadFile').mockImplementation(() => {
      throw new Error('no downloads');
    });
    const s = mount({ invoices: [{ id: 1 }] }, 'owner', SectionDelete);
    act(() => s.button('حذف كل الفواتير').click());
    s.type(s.$('.bk-confirm input'), 'حذف');
    act(() => s.button('تأكيد حذف الفواتير').click());
    expect(spy).toHaveBeenCalledOnce();
    expect(s.edits).toHaveLength(0);
    expect(s.doc().invoices).toHaveLength(1);
    expect(s.$('#bk-delete .fa-red:last-child')!.textContent).toBe(
      'ما قدرتش أنزّل ملف النسخة، فما اتمسحش حاجة.',
    );
  });
});
