// Page-level outputs of the main screen: the permission flags the screens use to lock price and
// discount inputs, and the text size class for the page zoom (published with the window event
// "fa-size").
import { useStore } from '../../data/store';
import { permFlags, sizeClass, type Perms, type SizeClass } from '../../core/shell';

/** The current user's permission flags: may change prices, may change discounts. */
export function usePerms(): Perms {
  const s = useStore();
  return permFlags(s.role, s.user, s.doc);
}

declare global {
  interface Window {
    /** the text size class of the current user: "s", "m" or "l" */
    __faSize?: SizeClass;
    /** the current user's permission flags */
    __faPerms?: Perms;
  }
}

/** The owner's own size choice on this device ("fa-fsz"). */
export function ownSizeChoice(): string | null {
  try {
    return localStorage.getItem('fa-fsz');
  } catch {
    return null;
  }
}

/** Publishes the flags and the size class; sends "fa-size" when the size class changed. */
export function publishPageOutputs(role: string, user: string, doc: Parameters<typeof permFlags>[2]): void {
  window.__faPerms = permFlags(role, user, doc);
  const size = sizeClass(role, user, doc, ownSizeChoice());
  if (window.__faSize !== size) {
    window.__faSize = size;
    window.dispatchEvent(new Event('fa-size'));
  }
}
