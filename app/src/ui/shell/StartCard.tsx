// "ابدأ من هنا": the short road of a first day, shown on the working screen while the factory has no
// invoice yet: item types and prices, then customers, then the first invoice. Each step opens its
// tab and is ticked once done; the card goes with the first invoice.
import { coll, type Doc } from '../../core/doc';
import type { Tab } from '../../core/shell';
import { TEXT } from './texts';

export function StartCard({ doc, tabs, open }: { doc: Doc; tabs: Tab[]; open: (key: string) => void }) {
  if (coll(doc, 'invoices').length > 0) return null;
  const steps = [
    { done: coll(doc, 'types').length > 0, tab: 'items', ...TEXT.start.types },
    { done: coll(doc, 'customers').length > 0, tab: 'customers', ...TEXT.start.customers },
    { done: false, tab: 'customers', ...TEXT.start.invoice },
  ].filter((s) => tabs.some((t) => t.key === s.tab));
  if (!steps.length) return null;
  return (
    <div class="fa-card fa-startcard no-print">
      <h3>{TEXT.start.title}</h3>
      <ol>
        {steps.map((s, i) => (
          <li key={i} class={s.done ? 'done' : ''}>
            <span class="fa-st-mark">{s.done ? '✓' : String(i + 1)}</span>
            <span class="fa-st-text">{s.text}</span>
            <button type="button" class="fa-btn fa-ghost" onClick={() => open(s.tab)}>
              {s.go}
            </button>
          </li>
        ))}
      </ol>
    </div>
  );
}
