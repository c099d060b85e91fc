// A user-timing entry around a piece of page work, so benchmarks can read its cost
// (a PerformanceObserver of "measure" entries). Only the last entry of a name is kept: the work
// runs on every change of the document, and the timeline must not grow through a working day.
export function measured<T>(name: string, work: () => T): T {
  const p =
    typeof performance !== 'undefined' && typeof performance.measure === 'function' ? performance : null;
  if (!p) return work();
  p.clearMarks(name);
  p.clearMeasures(name);
  p.mark(name);
  try {
    return work();
  } finally {
    p.measure(name, name);
  }
}
