// The settings tab "شكل الفاتورة": the skin of the standard sheet for the whole factory (with a
// preview), and the logo of each invoice tab (owner only).
import { lang, type Lang } from '../../core/lang';
import { usePrintLang } from '../print/printLang';
import { coll, type Doc, type Rec } from '../../core/doc';
import { invSkin, SER_KEYS, setSkin, setTabLogo, tabButtonName } from '../../core/invlist';
import type { SectionProps } from '../sections';
import { StdSheetView, useSkinMark } from './Sheet';
import { readLogo } from './logo';
import { TEXT } from './texts';
import './design.css';

// the sample's customer and items, in the language the sheet is drawn in
const SAMPLE: Record<Lang, { name: string; foam: string; pillow: string }> = {
  ar: { name: 'اسم العميل', foam: 'سوبر 25', pillow: 'مخدة' },
  en: { name: 'Customer name', foam: 'Super 25', pillow: 'Pillow' },
};

/** The invoice the preview shows: the newest saved invoice, else a sample. */
function previewOf(doc: Doc, l: Lang): { doc: Doc; rec: Rec } {
  const invoices = coll(doc, 'invoices').filter((i) => i.tpl !== 'zilaf' && i.tpl !== 'dovani');
  if (invoices.length) return { doc, rec: invoices.reduce((a, b) => (b.id > a.id ? b : a)) };
  const sample = SAMPLE[l];
  const cust: Rec = { id: -1, name: sample.name, code: 1, phone: '01000000000' };
  const rec: Rec = {
    id: -2,
    no: 2001,
    custId: -1,
    date: '2026-01-01',
    cash: false,
    lines: [
      { dens: sample.foam, qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 0 },
      { dens: sample.pillow, qty: 4, w: 0, l: 0, h: 0, price: 150, disc: 0, u: 'قطعة' },
    ],
    disc: 0,
    vat: false,
    transport: 0,
    prev: 0,
    down: 0,
  };
  return { doc: { ...doc, customers: [cust], invoices: [rec], receipts: [] }, rec };
}

export function DesignPanel({ doc, up }: SectionProps) {
  useSkinMark(doc);
  const skin = invSkin(doc);
  const pv = previewOf(doc, usePrintLang());
  return (
    <div class="fa-card fa-design">
      <h3>{TEXT.designTitle}</h3>
      <div class="fa-dim fa-note2">{TEXT.designNote}</div>
      <div class="fa-skins">
        {TEXT.skinNames.map((name, i) => (
          <button
            key={name}
            type="button"
            class={'fa-btn fa-skinbtn' + (doc.invtpl != null && skin === i + 1 ? ' on' : ' fa-ghost')}
            title={name}
            onClick={() => up(setSkin(i + 1))}
          >
            {String(i + 1)}
          </button>
        ))}
      </div>
      <div class="fa-preview">
        <StdSheetView doc={pv.doc} rec={pv.rec} kind="sale" skin={skin} />
      </div>
    </div>
  );
}

export function TabLogosPanel({ doc, up, role }: SectionProps) {
  if (role !== 'owner') return null;
  const logos = (doc.brand as Rec | undefined)?.logos as Record<string, unknown> | undefined;
  return (
    <div class="fa-card fa-tablogos">
      <h3>{TEXT.logosTitle}</h3>
      {SER_KEYS.map((k) => {
        const logo = typeof logos?.[k] === 'string' ? String(logos[k]) : '';
        return (
          <div class="fa-tl-row" key={k} data-tab={k}>
            <b class="fa-tl-name">{tabButtonName(doc, k, lang())}</b>
            <span class="fa-tl-img">{logo && <img src={logo} alt="" />}</span>
            <label class="fa-btn fa-ghost fa-tl-pick">
              {logo ? TEXT.logoChange : TEXT.logoPick}
              <input
                type="file"
                accept="image/*"
                hidden
                onChange={async (e) => {
                  const input = e.currentTarget;
                  const file = input.files?.[0];
                  input.value = '';
                  if (!file) return;
                  const url = await readLogo(file);
                  if (url) up(setTabLogo(k, url));
                }}
              />
            </label>
            {logo && (
              <button type="button" class="fa-btn fa-ghost fa-tl-del" onClick={() => up(setTabLogo(k, ''))}>
                {TEXT.logoRemove}
              </button>
            )}
          </div>
        );
      })}
      <div class="fa-dim fa-note2">{TEXT.logosNote}</div>
    </div>
  );
}
