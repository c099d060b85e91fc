import type { ComponentChildren } from 'preact';
import { printElement } from '../../print/print';
import { PRINT_TEXTS } from './texts';

/** Where the document to print is: looked up at the moment of the press. */
export type PrintTarget =
  (() => Element | null | undefined) | { current: Element | null | undefined } | string;

export function resolveTarget(target: PrintTarget): Element | null {
  if (typeof target === 'string') return document.querySelector(target);
  if (typeof target === 'function') return target() ?? null;
  return target.current ?? null;
}

export interface PrintButtonProps {
  /** The document: a function, a ref, or a selector. */
  target: PrintTarget;
  /** The document may run over several pages. */
  multi?: boolean;
  /** Another label, e.g. PRINT_TEXTS.printList. */
  children?: ComponentChildren;
  class?: string;
}

/** The button "🖨 طباعة": prints its document alone, never the screen. */
export function PrintButton({ target, multi, children, class: cls }: PrintButtonProps) {
  return (
    <button
      type="button"
      class={'fa-btn no-print fa-printbtn' + (cls ? ' ' + cls : '')}
      onClick={() => printElement(resolveTarget(target), { multi })}
    >
      {children ?? PRINT_TEXTS.print}
    </button>
  );
}
