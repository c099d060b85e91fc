// @vitest-environment jsdom
import { render, type ComponentType } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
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
