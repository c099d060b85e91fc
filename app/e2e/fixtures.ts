// What the end-to-end tests share: a stored document seeded before the page starts, a section
// (and sub-tab) opened the way a user opens it, and the document as the program saved it.
import { expect, test, type Page } from '@playwright/test';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** The local backend's storage key of the factory's document (this edition's site "varno-eg"). */
export const DOC_KEY = 'fa-off-varno-eg-data';

/** One line of four pillows at 150 (600 before discount), the sample line of the small documents. */
export const UNIT_LINE = { dens: 'مخدة فايبر', qty: 4, w: 0, l: 0, h: 0, price: 150, disc: 0, u: 'قطعة' };

/**
 * A small document not due for a backup: customer "علي حسن" (code 5), the item "مخدة فايبر" and
 * his credit invoice 2001 of 2026-01-05 holding `UNIT_LINE`; `extra` adds or replaces top-level keys.
 */
export function oneInvoiceDoc(extra: object = {}): Record<string, unknown> {
  return {
    next: 100,
    bk: { last: new Date().toISOString() },
    customers: [{ id: 1, name: 'علي حسن', code: 5 }],
    types: [{ id: 4, name: 'مخدة فايبر', code: 1, price: 150, unit: 'قطعة' }],
    invoices: [
      {
        id: 10,
        no: 2001,
        custId: 1,
        date: '2026-01-05',
        cash: false,
        lines: [UNIT_LINE],
        disc: 0,
        vat: false,
        transport: 0,
        prev: 0,
        down: 0,
        note: '',
      },
    ],
    ...extra,
  };
}

/** How long a test waits for the save queue (a pause of 1.5 s, then the write) on a loaded machine. */
export const SAVE_WAIT_MS = 15_000;

/**
 * Stores `doc` as the factory's document before the page's scripts run, once per browser tab: a
 * reload keeps what the program saved since. The overdue customers window, which would lie over the
 * screen under test, stays shut unless `overdue` is true.
 */
export async function seed(page: Page, doc: object, { overdue = false } = {}): Promise<void> {
  await page.addInitScript(
    ({ key, doc, overdue }) => {
      if (!overdue) (window as unknown as { __faOverdueOff: boolean }).__faOverdueOff = true;
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, JSON.stringify(doc));
        sessionStorage.setItem('seeded', '1');
      }
    },
    { key: DOC_KEY, doc, overdue },
  );
}

/** Presses a section's tab in the main tab row ("العملاء", "الأصناف", ...). */
export async function openSection(page: Page, section: string): Promise<void> {
  await page.locator('.fa-tabrow .fa-tabs').getByText(section, { exact: true }).click();
}

/** Presses a sub-tab of the open section by its key ("new", "list", "qt", ...). */
export async function openSubTab(page: Page, key: string): Promise<void> {
  await page.locator(`.fa-subnav button[data-tab="${key}"]`).click();
}

/** Seeds `doc`, loads the start page and opens `section`, and its sub-tab `sub` when given. */
export async function open(page: Page, doc: object, section?: string, sub?: string): Promise<void> {
  await seed(page, doc);
  await page.goto('/');
  if (section) await openSection(page, section);
  if (sub) await openSubTab(page, sub);
}

// The saved document is loosely typed on purpose: tests read whichever records they check.
export type SavedDoc = Record<string, any>;

/**
 * The document as saved in local storage, once `ready` holds for it; without `ready`, as it is now.
 * Waiting on `ready` (not on a pause) keeps a test right on a slow machine and quick on a fast one.
 */
export async function saved(page: Page, ready: (d: SavedDoc) => boolean = () => true): Promise<SavedDoc> {
  let doc: SavedDoc = {};
  await expect
    .poll(
      async () => {
        doc = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) || '{}'), DOC_KEY);
        return ready(doc);
      },
      { timeout: SAVE_WAIT_MS },
    )
    .toBe(true);
  return doc;
}

/**
 * The folder of a test file's PDFs and pictures: the one the environment variable `keep` names
 * (kept, for looking at), else a temporary one removed after the file's tests. Read it in tests.
 */
export function outputFolder(keep: string, prefix: string): () => string {
  let dir = '';
  test.beforeAll(() => {
    dir = process.env[keep] || mkdtempSync(join(tmpdir(), prefix));
    mkdirSync(dir, { recursive: true });
  });
  test.afterAll(() => {
    if (!process.env[keep]) rmSync(dir, { recursive: true, force: true });
  });
  return () => dir;
}
