// One saved quote as a card: a head that opens and closes the body, and a body with the correction
// editor (while "تعديل" is on), the quote's standard sheet, the print button, "تعديل" and delete
// (two presses; the quote alone goes). The saved banner sits over the card after a new quote.
import { useRef, useState } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { deleteQuoteEdit } from '../../core/editorSave';
import { fmtNum } from '../../core/money';
import { partyOf } from '../../core/sheet';
import { ConfirmButton } from '../common/ConfirmButton';
import { InvoiceEditor } from '../invoice/InvoiceEditor';
import { PrintButton } from '../print';
import type { SectionProps } from '../sections';
import { InvoiceSheet } from '../sheets/Sheet';
import { quoteTotal } from './rows';
import { QT } from './texts';

export interface QuoteCardProps extends SectionProps {
  quote: Rec;
  open: boolean;
  onToggle: () => void;
  /** the saved banner is shown over the card */
  banner: boolean;
  onBannerDone: () => void;
  onGone: () => void;
}

const sheetIn = (box: HTMLElement | null) => box?.querySelector('.fa-sheet') ?? null;

export function QuoteCard(props: QuoteCardProps) {
  const { doc, up, quote: q, open, onToggle, banner, onBannerDone, onGone } = props;
  const [fixing, setFixing] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const id = Number(q.id);
  const party = partyOf(doc, q, 'quote');

  return (
    <div class="qt-wrap" data-quote={String(q.id)}>
      {banner && (
        <div class="fa-justsaved qt-saved no-print">
          <b>{QT.saved + String(q.no ?? '')}</b>
          <div class="qt-acts">
            <PrintButton target={() => sheetIn(box.current)} />
            <button type="button" class="fa-btn fa-ghost qt-done" onClick={onBannerDone}>
              {QT.done}
            </button>
          </div>
        </div>
      )}
      <div class={'fa-card qt-card' + (open ? ' open' : '')}>
        <button
          type="button"
          class="qt-head"
          onClick={() => {
            if (open) setFixing(false);
            onToggle();
          }}
        >
          <span class="qt-ha">
            <b class="qt-title">{QT.title + String(q.no ?? '')}</b>
            <span class="qt-sub">
              {party.name}
              {QT.sep}
              <span dir="ltr">{String(q.date ?? '')}</span>
            </span>
          </span>
          <b class="qt-total">{fmtNum(quoteTotal(q)) + QT.currency}</b>
        </button>
        {open && (
          <div class="qt-body">
            {fixing && <InvoiceEditor {...props} mode="quote" editId={id} onDone={() => setFixing(false)} />}
            <div class="qt-sheet" ref={box}>
              <InvoiceSheet doc={doc} rec={q} kind="quote" />
            </div>
            <div class="qt-actrow no-print">
              <PrintButton target={() => sheetIn(box.current)} />
              <button
                type="button"
                class={'fa-btn qt-fix' + (fixing ? ' on' : ' fa-ghost')}
                aria-pressed={fixing}
                onClick={() => setFixing(!fixing)}
              >
                {QT.correct}
              </button>
              <span class="qt-grow" />
              <ConfirmButton
                label={QT.del}
                ask={QT.delAsk}
                class="fa-btn fa-ghost qt-del"
                armedClass="qt-ask"
                onConfirm={() => {
                  up(deleteQuoteEdit(id));
                  onGone();
                }}
              />
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
