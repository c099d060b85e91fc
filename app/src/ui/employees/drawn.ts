// Long lists of the employees section (the register's cards, the pay slips, the payroll sheet's rows)
// are drawn in steps: the first items with the section, the others a few at a time in the tasks that
// follow, so that opening the section paints its top without waiting for sixty cards and slips.
import { useEffect, useState } from 'preact/hooks';

/**
 * How many of `total` items to draw: `first` at once, then `step` more in each later task. Once every
 * item has been drawn the list stays whole for the component's life, so that an added item shows in
 * the same frame as the edit that made it.
 */
export function useDrawn(total: number, first: number, step: number): number {
  const [n, setN] = useState(first);
  const [whole, setWhole] = useState(false);
  const all = whole || n >= total;
  useEffect(() => {
    if (all) {
      if (!whole) setWhole(true);
      return;
    }
    const timer = setTimeout(() => setN(n + step), 0);
    return () => clearTimeout(timer);
  }, [all, n]);
  return all ? total : n;
}
