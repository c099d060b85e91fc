// The Enter key in the invoice editor: reads the form's boxes in document order and moves the
// cursor as the entry-form rule decides (core/editorKeys). Enter never submits.
import { enterMove, type KeyBox } from '../../core/editorKeys';

const BOXES = 'input, select, textarea';

function describe(el: HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement): KeyBox {
  const line = el.closest<HTMLElement>('.fa-line, .hd-line');
  const type = el instanceof HTMLInputElement ? el.type : '';
  const visible = el.getClientRects().length > 0;
  const readOnly = 'readOnly' in el && (el as HTMLInputElement).readOnly;
  const value = el.value;
  return {
    row: line ? Number(line.dataset.row) : -1,
    usable: visible && !el.disabled && !readOnly && type !== 'checkbox' && type !== 'radio',
    filled: el instanceof HTMLSelectElement ? value !== '' && value !== '0' : value !== '',
    passOver: el.getAttribute('placeholder') === '0' || el.dataset.phone !== undefined,
    disc: el.dataset.disc !== undefined,
  };
}

/** Handles Enter in `form`; `appendLine` adds a line and puts the cursor in its first box once drawn. */
export function onEnter(e: KeyboardEvent, form: HTMLElement, appendLine: () => void): void {
  if (e.key !== 'Enter' || e.isComposing) return;
  const target = e.target as HTMLElement;
  if (target instanceof HTMLButtonElement || target instanceof HTMLTextAreaElement) return;
  const els = Array.from(form.querySelectorAll<HTMLInputElement>(BOXES));
  const from = els.indexOf(target as HTMLInputElement);
  if (from < 0) return;
  e.preventDefault();
  const move = enterMove(els.map(describe), from);
  if ('to' in move) els[move.to].focus();
  else if ('append' in move) appendLine();
  else {
    const btn = Array.from(form.querySelectorAll<HTMLButtonElement>('button.fa-btn')).find(
      (b) => !b.disabled,
    );
    btn?.focus();
  }
}
