// The saved banner (class `fa-justsaved`) shown by an invoice tab after a new invoice is saved:
// "✓ تم حفظ الفاتورة " + number, "🖨 طباعة", "فاتورة جديدة" and "تم", over the invoice's open card.
//
// The editor's invoice tab draws it through SAVED_CARD.card (ui/invoice/open.ts), which this module
// fills in:  <SavedCard {...sectionProps} invId={id} onNew={...} onClose={...} />
//   onNew   "فاتورة جديدة": the tab discards the parked entries and opens an empty invoice
//   onClose "تم": the tab closes the banner and the card
import { useRef } from 'preact/hooks';
import { coll } from '../../core/doc';
import { PrintButton } from '../print';
import type { SectionProps } from '../sections';
import { InvoiceCard, sheetOf } from './InvoiceCard';
import { TEXT } from './texts';

export interface SavedCardProps extends SectionProps {
  invId: number;
  onNew: () => void;
  onClose: () => void;
}

export function SavedCard(props: SavedCardProps) {
  const { doc, invId, onNew, onClose } = props;
  const box = useRef<HTMLDivElement>(null);
  const inv = coll(doc, 'invoices').find((i) => i.id === invId);
  if (!inv) return null;
  return (
    <div class="fa-savedwrap" ref={box}>
      <div class="fa-justsaved no-print">
        <b>{TEXT.saved + String(inv.no ?? '')}</b>
        <div class="fa-js-acts">
          <PrintButton target={() => sheetOf(box.current)} />
          <button type="button" class="fa-btn fa-js-new" onClick={onNew}>
            {TEXT.newInvoice}
          </button>
          <button type="button" class="fa-btn fa-ghost fa-js-done" onClick={onClose}>
            {TEXT.done}
          </button>
        </div>
      </div>
      <InvoiceCard {...props} inv={inv} startOpen onGone={onClose} />
    </div>
  );
}
