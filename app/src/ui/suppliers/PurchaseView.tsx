// One purchase opened from the list: its head (number, supplier, date, kind, handler, amount and
// what is still open), its sheet, the sharing bar with the print button, and the two-step delete.
import { useRef } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { fmtNum } from '../../core/money';
import { deletePurchase } from '../../core/payment';
import { purchaseFileName } from '../../core/purchases';
import { num, str } from '../../core/read';
import { partyOf } from '../../core/sheet';
import { ConfirmButton } from '../common/ConfirmButton';
import { sheetOf } from '../invlist/InvoiceCard';
import { PdfButton, PrintButton, ShareBar } from '../print';
import type { SectionProps } from '../sections';
import { InvoiceSheet } from '../sheets/Sheet';
import { PT } from './texts';

export function PurchaseView(props: SectionProps & { rec: Rec; onGone: () => void }) {
  const { doc, up, rec, onGone } = props;
  const box = useRef<HTMLDivElement>(null);
  const no = str(rec.no).trim();
  const amount = num(rec.amount);
  const rem = amount - num(rec.paid);
  const who = str(rec.who).trim();
  return (
    <div class="fa-card fa-inv open fa-purchase" data-pur={String(rec.id)}>
      <div class="fa-ih">
        <span class="fa-ih-a">
          <b class="fa-ih-t">{PT.title + (no ? ' ' + no : '')}</b>
          <span class="fa-ih-s">
            {partyOf(doc, rec, 'purchase').name} · <span dir="ltr">{str(rec.date)}</span> ·{' '}
            {rec.cash === true ? PT.cash : PT.credit}
            {who ? PT.by + who : ''}
          </span>
        </span>
        <span class="fa-ih-b">
          <b class="fa-ih-tot">{fmtNum(amount) + PT.currency}</b>
          {rem > 0.005 ? (
            <span class="fa-ih-rem fa-red">{PT.open + fmtNum(rem)}</span>
          ) : (
            <span class="fa-ih-paid">{PT.paid}</span>
          )}
        </span>
      </div>
      <div class="fa-ib">
        <div class="fa-ib-sheet" ref={box}>
          <InvoiceSheet doc={doc} rec={rec} kind="purchase" />
        </div>
        {/* the sharing bar: the file name is the one sharing will use */}
        <div class="fa-share no-print" data-file={purchaseFileName(rec)}>
          <div class="fa-actrow">
            <ShareBar
              target={() => sheetOf(box.current)}
              name={purchaseFileName(rec)}
              before={<PrintButton target={() => sheetOf(box.current)} />}
              after={<PdfButton target={() => sheetOf(box.current)} name={purchaseFileName(rec)} />}
            />
          </div>
        </div>
        <div class="fa-delrow no-print">
          <ConfirmButton
            label={PT.del}
            ask={PT.delAsk}
            class="fa-btn fa-ghost fa-delbtn"
            armedClass="fa-ask"
            onConfirm={() => {
              up(deletePurchase(Number(rec.id)));
              onGone();
            }}
          />
        </div>
      </div>
    </div>
  );
}
