// Item reports (sub-tab "تقارير الأصناف" of the customers and of the suppliers section): what was
// sold or bought per item over a period, for one party or all. A click on an item opens its
// movements under it, filtered the same way; the report prints alone.
import { inLang } from '../../core/lang';
import { docAttrs, usePrintLang } from '../print/printLang';
import { Fragment } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import { localDay } from '../../core/dates';
import { coll } from '../../core/doc';
import { itemReport, NO_REPORT_FILTER, reportCaption, type ReportFilter } from '../../core/itemReport';
import { fmtNum } from '../../core/money';
import { codeBoxPick, partyCode, type PartyKind } from '../../core/parties';
import { codeText, str } from '../../core/read';
import type { MoveFilter } from '../../core/stock';
import { PrintButton } from '../print/PrintButton';
import { PdfButton } from '../print/ShareBar';
import type { SectionProps } from '../sections';
import { MovePanel } from './MovePanel';
import { IR } from './texts';
import './stock.css';

export function ItemReport({ kind, props }: { kind: PartyKind; props: SectionProps }) {
  const { doc } = props;
  const [f, setF] = useState<ReportFilter>(NO_REPORT_FILTER);
  const [open, setOpen] = useState<string | null>(null);
  const set = (over: Partial<ReportFilter>) => setF((old) => ({ ...old, ...over }));
  const docs = kind === 'customers' ? doc.invoices : doc.purchases;
  const report = useMemo(() => itemReport(doc, kind, f), [docs, doc[kind], kind, f]);
  const parties = coll(doc, kind);
  const live = parties.filter((p) => p && !p.arch);
  const typeNames = useMemo(() => [...new Set(coll(doc, 'types').map((t) => str(t.name)))], [doc.types]);
  const today = localDay(new Date());
  const filtered = !!(f.code.trim() || f.party.trim() || f.item.trim() || f.from || f.to);
  // the report card is what prints: drawn in the language documents print in
  const pl = usePrintLang();
  const IP = inLang(IR, pl);
  const caption = reportCaption(doc, kind, f, report.parties, open ?? '', today, pl);
  const moveFilter: MoveFilter = {
    from: f.from,
    to: f.to,
    ...(report.parties
      ? { parties: { side: kind === 'customers' ? 'c' : 's', ids: new Set(report.parties.map((p) => p.id)) } }
      : {}),
  };
  const listId = 'fa-ir-parties-' + kind;
  const itemsId = 'fa-ir-items-' + kind;

  const typeCode = (text: string) => {
    const pick = codeBoxPick(doc, kind, text);
    set({ code: pick.digits, ...(pick.party ? { party: str(pick.party.name) } : {}) });
  };
  const typeParty = (text: string) => {
    const same = live.filter((p) => str(p.name) === text);
    set({ party: text, ...(same.length === 1 ? { code: String(partyCode(doc, kind, same[0].id)) } : {}) });
  };

  return (
    <div class="fa-ir" data-kind={kind}>
      <div class="fa-card ir-filters no-print">
        <input
          class="fa-in fa-codein ir-code"
          dir="ltr"
          inputMode="numeric"
          placeholder={IR.code}
          aria-label={IR.code}
          value={f.code}
          onInput={(e) => typeCode(codeText(e.currentTarget.value))}
        />
        <input
          class="fa-in ir-party"
          list={listId}
          placeholder={IR.party[kind]}
          aria-label={IR.party[kind]}
          value={f.party}
          onInput={(e) => typeParty(e.currentTarget.value)}
        />
        <datalist id={listId}>
          {live.map((p) => (
            <option key={p.id} value={str(p.name)} />
          ))}
        </datalist>
        <input
          class="fa-in ir-item"
          list={itemsId}
          placeholder={IR.item}
          aria-label={IR.item}
          value={f.item}
          onInput={(e) => set({ item: e.currentTarget.value })}
        />
        <datalist id={itemsId}>
          {typeNames.map((n) => (
            <option key={n} value={n} />
          ))}
        </datalist>
        <label>
          {IR.from}
          <input
            type="date"
            class="fa-in"
            value={f.from}
            onInput={(e) => set({ from: e.currentTarget.value })}
          />
        </label>
        <label>
          {IR.to}
          <input type="date" class="fa-in" value={f.to} onInput={(e) => set({ to: e.currentTarget.value })} />
        </label>
        <div class="ir-share" data-file={IR.file}>
          <PrintButton target=".fa-ir .ir-print" multi />
          <PdfButton target=".fa-ir .ir-print" name={IR.file} />
        </div>
      </div>
      <div class="fa-card ir-print" {...docAttrs(pl)}>
        <h3 class="ir-title">{IP.title}</h3>
        {caption && <div class="ir-cap">{caption}</div>}
        <table class="ir-table">
          <thead class={open !== null ? 'no-print' : undefined}>
            <tr>
              {IP.cols.map((c) => (
                <th key={c}>{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {report.groups.map((g) => (
              <Fragment key={g.name}>
                <tr
                  class={'ir-row' + (open === g.name ? ' open' : '') + (open !== null ? ' no-print' : '')}
                  onClick={() => setOpen((o) => (o === g.name ? null : g.name))}
                >
                  <td class="ir-name">{g.name}</td>
                  <td>{g.lines}</td>
                  <td class="ir-n">{fmtNum(g.qty)}</td>
                  <td class="ir-n">{fmtNum(g.vol)}</td>
                  <td class="ir-n">{fmtNum(g.total)}</td>
                </tr>
                {open === g.name && (
                  <tr class="ir-open">
                    <td colSpan={5}>
                      <MovePanel
                        doc={doc}
                        name={g.name}
                        filter={moveFilter}
                        foot={kind === 'customers' ? 'sales' : 'purchases'}
                      />
                    </td>
                  </tr>
                )}
              </Fragment>
            ))}
          </tbody>
          <tfoot class={open !== null && filtered ? 'no-print' : undefined}>
            <tr class="ir-foot">
              <td>{IP.foot}</td>
              <td>{report.sums.lines}</td>
              <td class="ir-n">{fmtNum(report.sums.qty)}</td>
              <td class="ir-n">{fmtNum(report.sums.vol)}</td>
              <td class="ir-n">{fmtNum(report.sums.total)}</td>
            </tr>
          </tfoot>
        </table>
      </div>
    </div>
  );
}

export const CustomerItemReport = (props: SectionProps) => <ItemReport kind="customers" props={props} />;
export const SupplierItemReport = (props: SectionProps) => <ItemReport kind="suppliers" props={props} />;
