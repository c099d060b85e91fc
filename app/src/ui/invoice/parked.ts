// The parked entry: one unsaved copy of the form per mode (customer invoice, quote, supplier
// invoice), kept in memory while the page is open. Corrections are never parked.
import type { EditorForm, Mode } from '../../core/editor';

const parked = new Map<Mode, EditorForm>();

export function getParked(mode: Mode): EditorForm | undefined {
  return parked.get(mode);
}

export function park(form: EditorForm): void {
  if (form.editId === null) parked.set(form.mode, form);
}

export function discardParked(mode?: Mode): void {
  if (mode) parked.delete(mode);
  else parked.clear();
}
