// What the backup screens ask of the page: downloads, the clipboard, files the user picks, the host's
// day copies and the host's leave to replace the whole document.
import type { Doc } from '../../core/doc';
import { downloadFile } from '../shell/download';

/** Downloads the document as a backup file; false when the page could not start the download. */
export function downloadDoc(name: string, doc: Doc): boolean {
  try {
    downloadFile(name, JSON.stringify(doc), 'application/json');
    return true;
  } catch {
    return false;
  }
}

/** Puts a text on the clipboard; when the clipboard refuses, a prompt holds the text to copy by hand. */
export async function copyText(text: string, prompt: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    window.prompt(prompt, text);
    return false;
  }
}

/** One of the host's day copies: the day it was taken and its size in bytes. */
export interface DayCopy {
  day: string;
  bytes: number;
}

/** The host's day copies, newest first; none when the page does not run in the host. */
export async function dayCopies(): Promise<DayCopy[]> {
  try {
    const r = await fetch('/__kest/days', { cache: 'no-store' });
    if (!r.ok) return [];
    const list: unknown = await r.json();
    return Array.isArray(list)
      ? list.filter((d): d is DayCopy => !!d && typeof d.day === 'string' && typeof d.bytes === 'number')
      : [];
  } catch {
    return [];
  }
}

/** The text of the host's copy of one day, or null. */
export async function dayCopyText(day: string): Promise<string | null> {
  try {
    const r = await fetch('/__kest/days/' + encodeURIComponent(day), { cache: 'no-store' });
    return r.ok ? await r.text() : null;
  } catch {
    return null;
  }
}

/**
 * Tells the start-up script that the next saves replace the document and may remove records (a
 * restore, a deleted section): the host takes them whole instead of refusing a smaller document.
 */
export function allowReplace(): void {
  const w = window as unknown as { __faDeskReplace?: () => void };
  try {
    w.__faDeskReplace?.();
  } catch {
    /* not in the host: nothing to tell */
  }
}

/** A size in bytes as the list of copies shows it. */
export function sizeText(bytes: number): string {
  return bytes >= 1048576
    ? (bytes / 1048576).toFixed(1) + ' MB'
    : Math.max(1, Math.round(bytes / 1024)) + ' KB';
}
