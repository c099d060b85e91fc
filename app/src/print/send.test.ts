// @vitest-environment jsdom
// The PDF button and the downloads as the desktop program's window sees them: kestPrintPdf makes
// the print engine's own PDF of the document; kestReveal shows a downloaded file.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SEND_TEXTS, sendDocument } from './send';
import { capturePages } from './share';

vi.mock('./share', async (actual) => ({
  ...(await actual<typeof import('./share')>()),
  capturePages: vi.fn(),
}));

type Host = { kestPrintPdf?: unknown; kestReveal?: unknown; kestSaveFile?: unknown };
const host = window as unknown as Host;

function settle<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: Error) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const statement =
  '<div class="fa-card fa-st-card"><div class="fa-stcap fa-stx"><div class="fa-sx-title">كشف حساب - أحمد/علي</div>' +
  '<table class="fa-sxt"><tbody><tr><td>1</td></tr></tbody></table></div></div>';

beforeEach(() => {
  document.body.className = '';
  document.body.innerHTML =
    '<div id="inv-card"><div class="fa-sheet" id="inv">فاتورة 12</div></div>' + statement;
  localStorage.clear();
  vi.useFakeTimers();
  window.print = vi.fn();
  vi.mocked(capturePages).mockReset().mockRejectedValue(new Error('no capture in this test'));
});
afterEach(() => {
  delete host.kestPrintPdf;
  delete host.kestReveal;
  delete host.kestSaveFile;
  vi.useRealTimers();
});

const el = (sel: string) => document.querySelector<HTMLElement>(sel)!;

describe('the PDF button in the desktop window', () => {
  it.each([
    // a sheet prints as one sheet; a statement on the page names the file after its party (the "/"
    // made "-", as the start-up script names a statement's download) and may run over several pages
    ['an invoice sheet', '#inv', false, 'فاتورة-12', 'فاتورة-12.pdf', false],
    ['the statement', '.fa-st-card', true, 'كشف-حساب-أحمد', 'كشف حساب - أحمد-علي.pdf', true],
    ['an invoice beside a statement', '#inv', true, 'فاتورة-12', 'كشف حساب - أحمد-علي.pdf', false],
  ])(
    '%s: the program is told the file, then the print is asked for',
    async (_, sel, stmt, name, file, multi) => {
      if (!stmt) el('.fa-st-card').remove();
      const written = settle<string>();
      const order: string[] = [];
      host.kestPrintPdf = vi.fn((n: string) => {
        order.push('file ' + n);
        return written.promise;
      });
      window.print = vi.fn(() => {
        order.push('print');
        // what the print engine gets: a copy of the document alone
        expect(document.querySelector('#fa-printroot .fa-pz')?.textContent).toBe(el(sel).textContent);
        expect(document.body.classList.contains('fa-pm')).toBe(multi);
      });
      const result = sendDocument(el(sel), 'pdf', name, true);
      await vi.advanceTimersByTimeAsync(700);
      expect(order).toEqual(['file ' + file, 'print']);
      written.resolve(file);
      expect(await result).toEqual({ text: SEND_TEXTS.downloadedPlain, ok: true });
      expect(capturePages).not.toHaveBeenCalled();
      expect(document.getElementById('fa-printroot')).toBeNull(); // the page is put back
    },
  );

  it('a PDF the program could not write says so and puts the page back', async () => {
    const written = settle<string>();
    host.kestPrintPdf = vi.fn(() => written.promise);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const result = sendDocument(el('#inv'), 'pdf', 'فاتورة-12', true);
    await vi.advanceTimersByTimeAsync(700);
    written.reject(new Error('kestPrintPdf: no print'));
    expect(await result).toEqual({ text: SEND_TEXTS.failed, ok: false });
    expect(document.getElementById('fa-printroot')).toBeNull();
    expect(document.body.classList.contains('fa-p1')).toBe(false);
    expect(document.getElementById('fa-pdffont')).toBeNull();
  });

  it('"إرسال PDF" stays the picture PDF made from the capture', async () => {
    host.kestPrintPdf = vi.fn(() => Promise.resolve('x.pdf'));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(await sendDocument(el('#inv'), 'pdf', 'فاتورة-12')).toEqual({
      text: SEND_TEXTS.failed,
      ok: false,
    });
    expect(capturePages).toHaveBeenCalled();
    expect(host.kestPrintPdf).not.toHaveBeenCalled();
  });
});

describe('downloads', () => {
  it('the program is asked to show the last file under the name its download was offered under', async () => {
    const page = { blob: new Blob(['png']), width: 10, height: 14 };
    vi.mocked(capturePages).mockResolvedValue([page, page]);
    URL.createObjectURL = vi.fn(() => 'blob:x');
    URL.revokeObjectURL = vi.fn();
    // the start-up script renames a download as its link is clicked
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      this.download = 'renamed-' + this.download;
    });
    const reveal = vi.fn(() => Promise.reject(new Error('kestReveal: no such file')));
    host.kestReveal = reveal;
    const result = await sendDocument(el('#inv'), 'image', 'فاتورة-12');
    expect(result).toEqual({ text: SEND_TEXTS.downloadedSend, ok: true }); // a failed reveal changes nothing
    expect(click).toHaveBeenCalledTimes(2);
    expect(reveal).toHaveBeenCalledWith('renamed-Invoice-12-2.png');
    click.mockRestore();
  });

  describe('in the desktop window, the program writes each file the page hands it', () => {
    const pages = ['one', 'two', 'three'].map((t) => ({ blob: new Blob([t]), width: 10, height: 14 }));
    const click = () => vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);

    it('one file at a time, each after the one before is written, under its own name; the last is shown', async () => {
      vi.useRealTimers(); // FileReader answers on a real task
      vi.mocked(capturePages).mockResolvedValue(pages);
      const links = click();
      const calls: { name: string; text: string; show: boolean; busy: number }[] = [];
      let busy = 0;
      host.kestSaveFile = vi.fn(async (name: string, base64: string, show: boolean) => {
        calls.push({ name, text: atob(base64), show, busy: ++busy });
        await new Promise((r) => setTimeout(r, 1));
        busy--;
        return name;
      });
      const reveal = vi.fn(() => Promise.resolve('ok'));
      host.kestReveal = reveal;
      const result = await sendDocument(el('#inv'), 'image', 'فاتورة-12');
      expect(result).toEqual({ text: SEND_TEXTS.downloadedSend, ok: true });
      expect(calls).toEqual([
        { name: 'Invoice-12-1.png', text: 'one', show: false, busy: 1 },
        { name: 'Invoice-12-2.png', text: 'two', show: false, busy: 1 },
        { name: 'Invoice-12-3.png', text: 'three', show: true, busy: 1 },
      ]);
      expect(links).not.toHaveBeenCalled();
      expect(reveal).not.toHaveBeenCalled(); // the program shows the last file itself
      links.mockRestore();
    });

    it('a file the program refuses stops the set and says the sending failed', async () => {
      vi.useRealTimers();
      vi.mocked(capturePages).mockResolvedValue(pages);
      const links = click();
      host.kestSaveFile = vi.fn((name: string) =>
        name.endsWith('-2.png')
          ? Promise.reject(new Error('kestSaveFile: cannot write into Downloads'))
          : Promise.resolve(name),
      );
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
      expect(await sendDocument(el('#inv'), 'image', 'فاتورة-12')).toEqual({
        text: SEND_TEXTS.failed,
        ok: false,
      });
      expect(host.kestSaveFile).toHaveBeenCalledTimes(2);
      expect(links).not.toHaveBeenCalled();
      warn.mockRestore();
      links.mockRestore();
    });
  });
});
