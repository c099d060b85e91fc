// Notices of the automatic corrections: cash invoices repaired after their discount, and monthly
// discounts applied. Each has "تم", which marks its records as seen.
import { fixLines, mdiscLines, seeFixes, seeMdisc, type NoticeLine } from '../../core/shell';
import type { Doc, Edit } from '../../core/doc';
import { TEXT } from './texts';

function Notice({ head, lines, onDone }: { head: string; lines: NoticeLine[]; onDone: () => void }) {
  return (
    <div class="fa-ok no-print">
      <div class="fa-okh">{head}</div>
      {lines.map((l, i) => (
        <div class="fa-okl" key={i}>
          {l.text}
          <b>{l.bold}</b>
        </div>
      ))}
      <button class="fa-link" type="button" onClick={onDone}>
        {TEXT.done}
      </button>
    </div>
  );
}

export function Banners({ doc, up }: { doc: Doc; up: (e: Edit) => void }) {
  const fixes = fixLines(doc);
  const mdisc = mdiscLines(doc);
  return (
    <>
      {fixes.length > 0 && <Notice head={TEXT.fixesHead} lines={fixes} onDone={() => up(seeFixes)} />}
      {mdisc.length > 0 && <Notice head={TEXT.mdiscHead} lines={mdisc} onDone={() => up(seeMdisc)} />}
    </>
  );
}
