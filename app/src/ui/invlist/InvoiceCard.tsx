// One saved sales invoice as a card: a head that opens and closes the body, and a body with the
// correction editor (while open), the invoice's sheet, the payment box, the actions and delete.
import { lang } from '../../core/lang';
import { shown } from '../common/lang';
import { useRef, useState } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { deleteInvoiceEdit } from '../../core/editorSave';
import { cardTitle, invoiceReceipts, isPaid, remainingOf } from '../../core/invlist';
import { fmtMoney, fmtNum } from '../../core/money';
import { addReceipt, methodLabel, NO_PAY, whosOf, type Pay } from '../../core/payment';
import { num, str } from '../../core/read';
import { partyOf } from '../../core/sheet';
import { localDay } from '../../core/dates';
import { ConfirmButton } from '../common/ConfirmButton';
import { PayPicker } from '../common/PayPicker';
import { ZILAF } from '../../core/invoice';
import { DeliveryEditor } from '../invoice/lazyNote';
import { InvoiceEditor } from '../invoice/InvoiceEditor';
import { onEnter } from '../invoice/keys';
import { PROFIT_BOX } from '../invoice/open';
import { PdfButton, PrintButton, ShareBar } from '../print';
import type { SectionProps } from '../sections';
import { InvoiceSheet } from '../sheets/Sheet';
import { cachedTotals } from './rows';
import { TEXT } from './texts';
import './invlist.css';

export interface InvoiceCardProps extends SectionProps {
  inv: Rec;
  /** the body is open from the start */
  startOpen?: boolean;
  /** called after the invoice was deleted */
  onGone?: () => void;
}

/** The element of the card's sheet, for the print routine. */
export function sheetOf(box: HTMLElement | null): Element | null {
  return box?.querySelector('.fa-sheet, .ys-sheet, .hd-sheet') ?? null;
}

export function InvoiceCard(props: InvoiceCardProps) {
  const { doc, up, inv, startOpen, onGone } = props;
  const [open, setOpen] = useState(!!startOpen);
  const [amount, setAmount] = useState('');
  const [pay, setPay] = useState<Pay>(NO_PAY);
  const [fixing, setFixing] = useState(false);
  const [done, setDone] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  const total = cachedTotals(inv).total;
  const rem = remainingOf(doc, inv, cachedTotals(inv));
  const payable = !isPaid(rem);
  const party = partyOf(doc, inv, 'sale');
  const by = typeof inv.by === 'string' && inv.by ? TEXT.by + inv.by : '';

  const record = () => {
    const edit = addReceipt(Number(inv.id), amount, localDay(new Date()), pay);
    if (!edit) return;
    up(edit);
    setAmount('');
    setPay(NO_PAY);
    setDone(true);
  };
  const receipts = open ? invoiceReceipts(doc, inv) : [];

  return (
    <div class={'fa-card fa-inv' + (open ? ' open' : '')} data-inv={String(inv.id)}>
      <button
        type="button"
        class="fa-ih"
        onClick={() => {
          setOpen(!open);
          setAmount('');
          setDone(false);
        }}
      >
        <span class="fa-ih-a">
          <b class="fa-ih-t">{cardTitle(doc, inv, lang())}</b>
          <span class="fa-ih-s">
            {party.name} · <span dir="ltr">{String(inv.date ?? '')}</span> ·{' '}
            {inv.cash === true ? TEXT.cash : TEXT.credit}
            {by}
            {PROFIT_BOX.chip && <PROFIT_BOX.chip doc={doc} inv={inv} role={props.role} />}
          </span>
        </span>
        <span class="fa-ih-b">
          <b class="fa-ih-tot">{fmtNum(total) + TEXT.currency}</b>
          {payable ? (
            <span class="fa-ih-rem fa-red">{TEXT.open + fmtNum(rem)}</span>
          ) : (
            <span class="fa-ih-paid">{TEXT.paid}</span>
          )}
        </span>
      </button>
      {open && (
        <div class="fa-ib">
          {fixing &&
            (inv.tpl === ZILAF ? (
              <DeliveryEditor {...props} editId={Number(inv.id)} onDone={() => setFixing(false)} />
            ) : (
              <InvoiceEditor {...props} mode="sale" editId={Number(inv.id)} onDone={() => setFixing(false)} />
            ))}
          <div class="fa-ib-sheet" ref={box}>
            <InvoiceSheet doc={doc} rec={inv} kind="sale" />
          </div>
          {PROFIT_BOX.box && <PROFIT_BOX.box doc={doc} inv={inv} role={props.role} user={props.user} />}
          <div
            class="fa-share no-print"
            data-file={TEXT.fileName(inv.no)}
            // Enter moves on through the payment's boxes and then to "تسجيل دفعة"; only the button records
            onKeyDown={(e) => onEnter(e, e.currentTarget, () => {})}
          >
            {payable && (
              <div class="fa-payrow">
                <input
                  class="fa-in fa-paybox"
                  dir="ltr"
                  inputMode="decimal"
                  placeholder={TEXT.payBox}
                  value={amount}
                  onInput={(e) => {
                    setAmount(e.currentTarget.value);
                    setDone(false);
                  }}
                />
                <button type="button" class="fa-btn fa-paybtn" onClick={record}>
                  {TEXT.payButton}
                </button>
              </div>
            )}
            {done && <div class="fa-paydone">{TEXT.payDone}</div>}
            <div class="fa-actrow">
              {!fixing && (
                <button type="button" class="fa-btn fa-ghost fa-fixbtn" onClick={() => setFixing(true)}>
                  {TEXT.correct}
                </button>
              )}
              <ShareBar
                target={() => sheetOf(box.current)}
                name={TEXT.fileName(inv.no)}
                before={<PrintButton target={() => sheetOf(box.current)} />}
                after={<PdfButton target={() => sheetOf(box.current)} name={TEXT.fileName(inv.no)} />}
              />
            </div>
            {payable && <PayPicker value={pay} onChange={setPay} whos={whosOf(doc)} />}
            {receipts.length > 0 && (
              <div class="fa-rcpts">
                <div class="fa-rcpts-h">{TEXT.receipts}</div>
                {receipts.map((r) => (
                  <div class="fa-rcpt" key={String(r.id)}>
                    <span dir="ltr">{str(r.date)}</span>
                    <b>{fmtMoney(num(r.amount))}</b>
                    <span>{shown(methodLabel(r.pm))}</span>
                    {typeof r.who === 'string' && r.who && <span>{r.who}</span>}
                  </div>
                ))}
              </div>
            )}
          </div>
          <div class="fa-delrow no-print">
            <ConfirmButton
              label={TEXT.del}
              ask={TEXT.delAsk}
              class="fa-btn fa-ghost fa-delbtn"
              armedClass="fa-ask"
              onConfirm={() => {
                up(deleteInvoiceEdit(Number(inv.id)));
                onGone?.();
              }}
            />
          </div>
        </div>
      )}
    </div>
  );
}
