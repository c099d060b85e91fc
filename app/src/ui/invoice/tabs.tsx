// The editor's sub-tabs: the invoice tabs of the customers section ("new", "newf", "news") and the
// supplier section's "فاتورة جديدة" ("new", supplier mode).
import { useEffect, useState } from 'preact/hooks';
import { coll } from '../../core/doc';
import type { Series } from '../../core/editor';
import { newInvoiceTab, type SerKey } from '../../core/invlist';
import type { SectionProps } from '../sections';
import { factoryTemplate } from '../../core/invlist';
import { ZILAF } from '../../core/invoice';
import { DeliveryEditor } from './lazyNote';
import { InvoiceEditor } from './InvoiceEditor';
import { announceSaved, hasCorrection, onOpenRequest, SAVED_CARD, takeCorrection } from './open';
import { discardParked } from './parked';
import { T } from './texts';

type TabProps = SectionProps & { sub: string; go?: (sub: string) => void };
/** `go` switches the suppliers section to a sub-tab that has a screen, and answers false for one that has none. */
type SupplierTabProps = SectionProps & { sub: string; go?: (sub: string) => boolean };

/** The pause between showing the list and the invoice tab after "فاتورة جديدة". */
export const NEW_INVOICE_AFTER_MS = 250;
const TAB_SUB: Record<SerKey, string> = { f: 'newf', s: 'news', n: 'new' };
const SER_OF_SUB: Record<string, SerKey> = { newf: 'f', news: 's', new: 'n' };

const seriesOf = (sub: string): Series => (sub === 'newf' ? 'f' : sub === 'news' ? 's' : '');

/** An invoice tab: a new invoice of the tab's series, a correction asked for from the list, or the saved banner. */
export function SaleTab(props: TabProps) {
  const { sub } = props;
  const [fix, setFix] = useState<number | null>(() => takeCorrection(sub));
  const [saved, setSaved] = useState<number | null>(null);
  const [gen, setGen] = useState(0);
  useEffect(
    () =>
      onOpenRequest((section, key) => {
        if (section === 'customers' && key === sub && hasCorrection(sub)) {
          setSaved(null);
          setFix(takeCorrection(sub));
        }
      }),
    [sub],
  );
  const fresh = () => {
    setSaved(null);
    setGen((g) => g + 1);
  };
  // "فاتورة جديدة": every parked entry goes, the section shows the list and then, a moment later,
  // the invoice tab, which opens on an empty invoice
  const startNew = () => {
    discardParked();
    const go = props.go;
    if (!go) return fresh();
    const to = TAB_SUB[newInvoiceTab(props.doc, SER_OF_SUB[sub] ?? 'n')];
    go('list');
    setTimeout(() => go(to), NEW_INVOICE_AFTER_MS);
  };
  if (saved !== null) {
    const inv = coll(props.doc, 'invoices').find((i) => i.id === saved);
    const Card = SAVED_CARD.card;
    if (Card) return <Card {...props} invId={saved} onClose={fresh} onNew={startNew} />;
    return (
      <div class="fa-justsaved">
        <span>{T.saved + String(inv?.no ?? '')}</span>
        <button type="button" class="fa-btn" onClick={startNew}>
          {T.newInvoice}
        </button>
        <button type="button" class="fa-btn fa-ghost" onClick={fresh}>
          {T.done}
        </button>
      </div>
    );
  }
  const onDone = (id: number | null) => {
    if (fix !== null) setFix(null);
    else if (id !== null) {
      setSaved(id);
      announceSaved('invoices', id);
    }
  };
  // a delivery-note factory writes delivery notes; a correction follows the invoice's own template
  const fixed = fix !== null ? coll(props.doc, 'invoices').find((i) => i.id === fix) : undefined;
  const note = fixed ? fixed.tpl === ZILAF : factoryTemplate(props.doc) === ZILAF;
  const key = fix !== null ? 'fix' + fix : 'new' + gen;
  if (note) return <DeliveryEditor key={key} {...props} ser={seriesOf(sub)} editId={fix} onDone={onDone} />;
  return <InvoiceEditor key={key} {...props} mode="sale" ser={seriesOf(sub)} editId={fix} onDone={onDone} />;
}

/** The suppliers section's "فاتورة جديدة": the editor in supplier mode; a saved purchase opens the list. */
export function SupplierNewTab(props: SupplierTabProps) {
  const [saved, setSaved] = useState<number | null>(null);
  const [gen, setGen] = useState(0);
  const rec = saved !== null ? coll(props.doc, 'purchases').find((p) => p.id === saved) : undefined;
  return (
    <div>
      {rec && (
        <div class="fa-justsaved">
          <span>{T.saved + String(rec.no || rec.id)}</span>
          <button type="button" class="fa-btn fa-ghost" onClick={() => setSaved(null)}>
            {T.done}
          </button>
        </div>
      )}
      <InvoiceEditor
        key={gen}
        {...props}
        mode="supplier"
        onDone={(id) => {
          if (id === null) return;
          announceSaved('purchases', id);
          if (props.go?.('list')) return;
          setSaved(id);
          setGen((g) => g + 1);
        }}
      />
    </div>
  );
}
