// A destructive button that asks before it acts: the first press shows `ask` in place of the label,
// a second press within `ms` (3 seconds by default) runs `onConfirm`. Leaving the button (blur: a
// click elsewhere, Tab) or the time running out turns it back without acting.
//
//   <ConfirmButton label="حذف" class="fa-btn fa-danger" onConfirm={() => up(deleteParty(kind, id))} />
//   <ConfirmButton label="↺ …" ask="اضغط تاني للتأكيد: …" ms={4000} onConfirm={resetFonts} />
//
// Screens that need the armed state themselves (a list whose rows show it) use `useConfirm`.
import type { ComponentChildren } from 'preact';
import { CONFIRM_TEXT } from './texts';
import { CONFIRM_MS, useConfirm } from './useConfirm';

export interface ConfirmButtonProps {
  /** what the button shows until it is pressed */
  label: ComponentChildren;
  /** what it shows while armed; "تأكيد الحذف؟" by default */
  ask?: ComponentChildren;
  onConfirm: () => void;
  /** how long it stays armed, in ms */
  ms?: number;
  /** classes it always has, and those it adds while armed or while not armed */
  class?: string;
  armedClass?: string;
  idleClass?: string;
  title?: string;
  disabled?: boolean;
  /** keep the presses from reaching a clickable row or card head around the button */
  isolate?: boolean;
}

export function ConfirmButton(props: ConfirmButtonProps) {
  const c = useConfirm(props.ms ?? CONFIRM_MS);
  const armed = c.armed !== null;
  const extra = armed ? (props.armedClass ?? 'armed') : props.idleClass;
  return (
    <button
      type="button"
      class={[props.class, extra].filter(Boolean).join(' ') || undefined}
      title={props.title}
      disabled={props.disabled}
      onClick={(e) => {
        if (props.isolate) e.stopPropagation();
        c.press('x', props.onConfirm);
      }}
      onBlur={() => c.disarm()}
    >
      {armed ? (props.ask ?? CONFIRM_TEXT.askDelete) : props.label}
    </button>
  );
}
