// The customers section's "بيان بيع": price quotes written with the invoice editor in quote mode.
// They live in `quotes` and touch no balance, cash, stock or income figure.
//
//   CUSTOMER_TABS.qt = QuotesTab
//
// "+ بيان بيع جديد" opens the editor (the button reads "إلغاء" while it is open); the quotes follow
// as cards by number, largest first, one page of cards at a time. After a new quote is saved its
// card opens with the saved banner.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { InvoiceEditor } from '../invoice/InvoiceEditor';
import type { TabProps } from '../customers/tabs';
import type { SectionProps } from '../sections';
import { QuoteCard } from './QuoteCard';
import { quoteOrder } from './rows';
import { QT } from './texts';
import './quotes.css';

/** Cards per page. */
export const PAGE_CARDS = 50;

export function QuotesTab(props: SectionProps & Partial<TabProps>) {
  const { doc } = props;
  const [writing, setWriting] = useState(false);
  const [openId, setOpenId] = useState<number | null>(null);
  const [banner, setBanner] = useState<number | null>(null);
  const [page, setPage] = useState(0);

  const order = useMemo(() => quoteOrder(doc), [doc.quotes]);
  const pages = Math.max(1, Math.ceil(order.length / PAGE_CARDS));
  const p = Math.min(page, pages - 1);
  const cards = order.slice(p * PAGE_CARDS, (p + 1) * PAGE_CARDS);

  // the saved quote's page, once the saved document shows it (the store may apply the save later)
  const [seek, setSeek] = useState<number | null>(null);
  useEffect(() => {
    if (seek === null) return;
    const at = order.findIndex((q) => q.id === seek);
    if (at < 0) return;
    setPage(Math.floor(at / PAGE_CARDS));
    setSeek(null);
  }, [order, seek]);

  const saved = (id: number | null) => {
    setWriting(false);
    if (id === null) return;
    setSeek(id);
    setOpenId(id);
    setBanner(id);
  };

  return (
    <div class="qt-tab">
      <div class="fa-card qt-top no-print">
        <button
          type="button"
          class={'fa-btn qt-new' + (writing ? ' fa-ghost' : '')}
          onClick={() => setWriting(!writing)}
        >
          {writing ? QT.cancel : QT.add}
        </button>
        <div class="fa-dim qt-note">{QT.note}</div>
      </div>
      {writing && <InvoiceEditor {...props} mode="quote" onDone={saved} />}
      {order.length === 0 ? (
        <div class="fa-card fa-dim qt-none">{QT.none}</div>
      ) : (
        <div class="qt-list">
          {cards.map((q) => {
            const id = Number(q.id);
            return (
              <QuoteCard
                key={id}
                {...props}
                quote={q}
                open={openId === id}
                onToggle={() => setOpenId(openId === id ? null : id)}
                banner={banner === id}
                onBannerDone={() => setBanner(null)}
                onGone={() => {
                  if (openId === id) setOpenId(null);
                  if (banner === id) setBanner(null);
                }}
              />
            );
          })}
        </div>
      )}
      {pages > 1 && (
        <div class="qt-pager no-print">
          <button type="button" class="fa-btn fa-ghost" disabled={p === 0} onClick={() => setPage(p - 1)}>
            {QT.prev}
          </button>
          <span>{QT.page(p + 1, pages, order.length)}</span>
          <button
            type="button"
            class="fa-btn fa-ghost"
            disabled={p >= pages - 1}
            onClick={() => setPage(p + 1)}
          >
            {QT.next}
          </button>
        </div>
      )}
    </div>
  );
}
