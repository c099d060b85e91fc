// The printed sheet of a sales invoice, a quote or a purchase, in the layout of the record:
// the standard sheet (five skins), the second template's sheet or the delivery note.
//
//   <InvoiceSheet doc={doc} rec={invoice} kind="sale" />
//
// Each layout is one element (`fa-sheet`, `ys-sheet`, `hd-sheet`) that the print routine can copy,
// drawn in the language documents print in (its own `lang` and `dir`): what is seen is what prints.
import { useEffect } from 'preact/hooks';
import type { Doc, Rec } from '../../core/doc';
import { invSkin } from '../../core/invlist';
import {
  hdSheet,
  layoutOf,
  letterhead,
  skinTitle,
  stdSheet,
  ysSheet,
  type Cell,
  type SheetKind,
} from '../../core/sheet';
import { inLang, type Lang } from '../../core/lang';
import { docAttrs, usePrintLang } from '../print/printLang';
import { FALLBACK, TEXT, YS_HEADER } from './texts';
import './sheets.css';

export interface SheetProps {
  doc: Doc;
  rec: Rec;
  kind: SheetKind;
}

/** Marks the chosen skin on the page's root element (`data-invtpl`), or removes the mark without one. */
export function useSkinMark(doc: Doc): void {
  const stored = doc.invtpl;
  useEffect(() => {
    const root = document.documentElement;
    if (stored == null) root.removeAttribute('data-invtpl');
    else root.setAttribute('data-invtpl', String(invSkin(doc)));
  }, [stored]);
}

export function InvoiceSheet({ doc, rec, kind }: SheetProps) {
  useSkinMark(doc);
  const layout = layoutOf(rec, kind);
  if (layout === 'dovani') return <YsSheetView doc={doc} rec={rec} />;
  if (layout === 'zilaf') return <HdSheetView doc={doc} rec={rec} />;
  return <StdSheetView doc={doc} rec={rec} kind={kind} skin={invSkin(doc)} />;
}

/** The factory's address, phone and tax registration number under its name, when set. */
function Contact({ head, cls, T }: { head: ReturnType<typeof letterhead>; cls: string; T: typeof TEXT }) {
  if (!head.addr && !head.phone && !head.tax) return null;
  return (
    <div class={'fa-lh ' + cls}>
      {(head.addr || head.phone) && (
        <div class="fa-lh-a">
          {head.addr}
          {head.addr && head.phone && ' — '}
          {head.phone && (
            <span class="fa-lh-ph">
              {T.phoneMark}
              <span dir="ltr">{head.phone}</span>
            </span>
          )}
        </div>
      )}
      {head.tax && (
        <div class="fa-lh-tax">
          {T.taxLabel}
          <b dir="ltr">{head.tax}</b>
        </div>
      )}
    </div>
  );
}

function TopCell({ c, ltr }: { c: Cell; ltr?: boolean }) {
  return (
    <div class="fa-sh-c">
      <span class="fa-sh-l">{c.label}</span>
      <b class="fa-sh-v" dir={ltr ? 'ltr' : undefined}>
        {c.value}
      </b>
    </div>
  );
}

/** The sheets' texts in the printed language, and the letterhead with the fallback name in it. */
function useSheetTexts(doc: Doc) {
  const l: Lang = usePrintLang();
  const fb = inLang(FALLBACK, l);
  return { l, T: inLang(TEXT, l), head: letterhead(doc, fb.name, fb.sub) };
}

export function StdSheetView({ doc, rec, kind, skin }: SheetProps & { skin: number }) {
  const { l, T, head } = useSheetTexts(doc);
  const s = stdSheet(doc, rec, kind, l);
  const skinned = skin >= 2;
  const cap = (
    <div class={'fa-cap' + (s.logo ? ' fa-cap2' : '')}>
      {s.logo ? <img class="fa-caplogo" src={s.logo} alt="" /> : <span class="fa-cap-name">{head.name}</span>}
    </div>
  );
  const top = (
    <div class="fa-sh-top">
      <TopCell c={skinned ? skinTitle(s.title, l) : s.title} />
      <TopCell c={{ label: T.date, value: s.date }} ltr />
      <TopCell c={s.type} />
    </div>
  );
  return (
    <div class={'fa-sheet' + (skinned ? ' fa-sk' + skin : '')} data-kind={kind} {...docAttrs(l)}>
      {skinned && (
        <div class="fa-side">
          <span class="fa-side-t">{head.name}</span>
          {s.logo && <img class="fa-side-logo" src={s.logo} alt="" />}
        </div>
      )}
      {skinned ? (
        <div class="fa-hd">
          <div class="fa-hd-l">{top}</div>
          <div class="fa-hd-c">
            <div class="fa-co">{head.name}</div>
            {head.sub && <div class="fa-sub">{head.sub}</div>}
            <Contact T={T} head={head} cls="fa-lh-hd" />
          </div>
          <div class="fa-hd-r">{cap}</div>
        </div>
      ) : (
        <>
          {cap}
          <Contact T={T} head={head} cls="fa-lh-cap" />
          {top}
        </>
      )}
      <div class="fa-sh-cust">
        <span class="fa-sh-to">{T.billTo}</span>
        {s.party.code && <span class="fa-ccn">{s.party.code}</span>}
        <b class="fa-sh-name">{s.party.name}</b>
        {s.party.phone && (
          <span class="fa-cph" dir="ltr">
            {s.party.phone}
          </span>
        )}
        {s.note && (
          <span class="fa-sh-notew">
            <span class="fa-sh-notel">{T.noteLabel}</span>
            <b class="fa-sh-note">{s.note}</b>
          </span>
        )}
      </div>
      <table class="fa-st">
        <thead>
          <tr>
            {T.heads.map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {s.lines.map((l, i) => (
            <tr key={i}>
              <td class="n">{l.qty}</td>
              <td class="n">{l.w}</td>
              <td class="n">{l.l}</td>
              <td class="n">{l.h}</td>
              <td class="fa-dens">{l.dens}</td>
              <td class="fa-pr">{l.price}</td>
              <td class="n">{l.disc}</td>
              <td class="n">{l.unit}</td>
              <td class="n">
                <b>{l.amount}</b>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div class="fa-sh-grid fa-g4">
        {s.grid.map((c) => (
          <div key={c.label} class={'fa-gc' + (c.cls ? ' ' + c.cls : '')}>
            <span>{c.label}</span>
            <b>{c.value}</b>
          </div>
        ))}
      </div>
      <div class="fa-sh-final fa-sh-inv">
        <span>{s.final.label}</span>
        <b>{s.final.value}</b>
      </div>
      {skinned && <div class="fa-words">{s.words}</div>}
      {skinned && (
        <div class="fa-sig">
          {T.signatures.map((t) => (
            <div key={t}>
              <span>{t}</span>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}

function Party({ p }: { p: { code: string; name: string; phone: string } }) {
  return (
    <>
      {p.code && <span class="fa-ccn">{p.code}</span>} <b>{p.name}</b>
      {p.phone && (
        <span class="fa-cph" dir="ltr">
          {p.phone}
        </span>
      )}
    </>
  );
}

export function YsSheetView({ doc, rec }: { doc: Doc; rec: Rec }) {
  const { l, T, head } = useSheetTexts(doc);
  const s = ysSheet(doc, rec, l);
  const ys = inLang(YS_HEADER, l);
  const logo =
    ys.logo ||
    (typeof (doc.brand as Rec | undefined)?.logo === 'string' ? String((doc.brand as Rec).logo) : '');
  return (
    <div class="ys-sheet" {...docAttrs(l)}>
      <div class="ys-top">
        <div class="ys-co">
          <div class="ys-name">{head.name}</div>
          <div class="ys-addr">{head.addr || ys.address}</div>
          <div class="ys-ph">
            {head.phone ? (
              <>
                {T.phoneMark}
                <span dir="ltr">{head.phone}</span>
              </>
            ) : (
              ys.phones
            )}
          </div>
          {head.tax && (
            <div class="fa-lh-tax">
              {T.taxLabel}
              <b dir="ltr">{head.tax}</b>
            </div>
          )}
        </div>
        {logo && <img class="ys-logo" src={logo} alt="" />}
      </div>
      <div class="ys-row">
        <div>
          <span>{T.ysWritten}</span> <b dir="ltr">{s.date}</b>
        </div>
        <div class="ys-no">
          <span>{T.ysTitle}</span> <b dir="ltr">{s.no}</b>
        </div>
      </div>
      <div class="ys-row">
        <div>
          <span>{T.ysBillTo}</span> <Party p={s.party} />
        </div>
        <div>
          <span>{T.ysTotal}</span> <b>{s.sub}</b>
        </div>
      </div>
      <table class="ys-t">
        <thead>
          <tr>
            {T.ysHeads.map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {s.rows.map((l, i) =>
            l ? (
              <tr key={i}>
                <td class="n">{l.qty}</td>
                <td class="n ys-red">{l.w}</td>
                <td class="n ys-red">{l.l}</td>
                <td class="n ys-red">{l.h}</td>
                <td class="ys-item">{l.item}</td>
                <td>{l.unit}</td>
                <td class="n">{l.price}</td>
                <td class="n">
                  <b>{l.amount}</b>
                </td>
              </tr>
            ) : (
              <tr key={i} class="ys-empty">
                {T.ysHeads.map((h) => (
                  <td key={h} />
                ))}
              </tr>
            ),
          )}
        </tbody>
      </table>
      <div class="ys-foot">
        {s.foot.map((c) => (
          <div key={c.label} class="ys-fc">
            <span>{c.label}</span>
            <b>{c.value}</b>
          </div>
        ))}
      </div>
    </div>
  );
}

export function HdSheetView({ doc, rec }: { doc: Doc; rec: Rec }) {
  const { l, T, head } = useSheetTexts(doc);
  const s = hdSheet(doc, rec, l);
  return (
    <div class="hd-sheet" {...docAttrs(l)}>
      <div class="hd-head">
        {s.logo ? <img class="hd-logo" src={s.logo} alt="" /> : <div class="hd-name">{head.name}</div>}
        <Contact T={T} head={head} cls="fa-lh-hdn" />
      </div>
      <div class="hd-row">
        <div>
          <span>{T.hdDate}</span> <b>{s.weekday}</b> <b dir="ltr">{s.date}</b>
        </div>
        <div class="hd-title">{s.title}</div>
      </div>
      <div class="hd-row">
        <div>
          <span>{T.hdCustomer}</span> <Party p={s.party} />
        </div>
      </div>
      <table class="hd-t">
        <thead>
          <tr>
            {T.hdHeads.map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {s.lines.map((l) => (
            <tr key={l.n}>
              <td class="n">{l.n}</td>
              <td>{l.qty}</td>
              <td class="n">{l.w}</td>
              <td class="n">{l.l}</td>
              <td>{l.dens}</td>
              <td class="n">{l.price}</td>
              <td class="n">{l.piece}</td>
              <td class="n">
                <b>{l.amount}</b>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div class="hd-tot">
        {s.totals.map((c) => (
          <div key={c.label}>
            <span>{c.label}</span>
            <b>{c.value}</b>
          </div>
        ))}
      </div>
      <div class="hd-sig">
        {T.hdSignatures.map((t) => (
          <div key={t}>{t}</div>
        ))}
      </div>
    </div>
  );
}
