// Payroll: the month navigator and tabs, the payroll card with one pay slip per employee (advances,
// the instalment plan, the salary paid through the cash book) and the printable payroll sheet.
// Every figure comes from core/payroll; the screen holds only typed text and the absence box.
import { memo } from 'preact/compat';
import { useRef, useState } from 'preact/hooks';
import type { Doc, Edit } from '../../core/doc';
import { fmtNum } from '../../core/money';
import {
  addAdvance,
  addPlan,
  deduct,
  deleteLastAdvance,
  deletePlan,
  entryDate,
  markPaid,
  setInstalment,
  slipNet,
  undoDeduction,
  unmarkPaid,
  type Slip,
} from '../../core/payroll';
import { readNumber, str } from '../../core/read';
import { hm, monthName, monthTab, periodLabel, printedPeriodLabel, type Period } from '../../core/staff';
import { ConfirmButton } from '../common/ConfirmButton';
import { PrintButton, ShareBar } from '../print';
import { useDrawn } from './drawn';
import { ET } from './texts';
import { useLang } from '../common/lang';
import { inLang, lang, type Lang } from '../../core/lang';
import { docAttrs, usePrintLang } from '../print/printLang';

const money = (v: number) => <bdi class="fa-money">{fmtNum(v)}</bdi>;
const typedNum = (t: string) => readNumber(t) ?? 0;

function onEnter(run: () => void) {
  return (e: KeyboardEvent) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      run();
    }
  };
}

function AmountBox(props: {
  value: string;
  set: (v: string) => void;
  ph: string;
  cls: string;
  title?: string;
  enter?: () => void;
  blur?: () => void;
}) {
  return (
    <input
      class={'fa-in fa-num ' + props.cls}
      dir="ltr"
      inputMode="decimal"
      placeholder={props.ph}
      title={props.title}
      value={props.value}
      onInput={(e) => props.set(e.currentTarget.value)}
      onKeyDown={props.enter ? onEnter(props.enter) : undefined}
      onBlur={props.blur}
    />
  );
}

/** The advance tools of a slip: single advances, and the instalment plan. Never printed. */
function AdvanceTools(props: { s: Slip; p: Period; up: (e: Edit) => void; today: string; ui: Lang }) {
  const { s, p, up, today } = props;
  const [adv, setAdv] = useState('');
  const [inst, setInst] = useState<string | null>(null);
  const [ded, setDed] = useState('');
  const [planAmount, setPlanAmount] = useState('');
  const [planInst, setPlanInst] = useState('');
  const id = s.emp.id;
  const date = entryDate(p, today);
  const addAdv = () => {
    const e = addAdvance(id, typedNum(adv), date);
    if (e) up(e);
    setAdv('');
  };
  const v = s.plan;
  const saveInst = () => {
    if (!v || inst === null) return;
    const e = setInstalment(v.plan.id, typedNum(inst));
    if (e) up(e);
    setInst(null);
  };
  const doDeduct = () => {
    up(deduct(id, p, typedNum(ded), today));
    setDed('');
  };
  const makePlan = () => {
    const e = addPlan(id, typedNum(planAmount), typedNum(planInst), date);
    if (!e) return;
    up(e);
    setPlanAmount('');
    setPlanInst('');
  };
  return (
    <div class="fa-hr-tools no-print" {...docAttrs(props.ui)}>
      <div class="fa-hr-toolrow">
        <AmountBox value={adv} set={setAdv} ph={ET.advance} cls="fa-hr-adv" enter={addAdv} />
        <button type="button" class="fa-btn fa-small fa-hr-advbtn" onClick={addAdv}>
          {ET.addAdvance}
        </button>
        {s.advList.length > 0 && (
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-advdel"
            onClick={() => up(deleteLastAdvance(id, p))}
          >
            {ET.delAdvance}
          </button>
        )}
      </div>
      {v ? (
        <div class="fa-hr-toolrow fa-hr-plan">
          <span class="fa-hr-plancap">
            {ET.planCaption}
            {money(v.remaining)}
          </span>
          <AmountBox
            value={inst ?? String(v.inst)}
            set={setInst}
            ph={ET.inst}
            title={ET.instTitle}
            cls="fa-hr-inst"
            enter={saveInst}
            blur={saveInst}
          />
          {v.canDeduct || v.remaining <= 0 ? (
            <>
              <AmountBox
                value={ded}
                set={setDed}
                ph={ET.deductHint + fmtNum(Math.min(v.inst, v.remaining))}
                cls="fa-hr-ded"
                enter={doDeduct}
              />
              <button
                type="button"
                class="fa-btn fa-small fa-hr-dedbtn"
                disabled={v.remaining <= 0}
                onClick={doDeduct}
              >
                {v.remaining <= 0 ? ET.planDone : ET.deduct}
              </button>
            </>
          ) : null}
          {v.now > 0 && (
            <button
              type="button"
              class="fa-btn fa-ghost fa-small fa-hr-undo"
              onClick={() => up(undoDeduction(id, p))}
            >
              {ET.undo}
            </button>
          )}
          <ConfirmDelete onConfirm={() => up(deletePlan(v.plan.id))} />
        </div>
      ) : (
        <div class="fa-hr-toolrow">
          <AmountBox value={planAmount} set={setPlanAmount} ph={ET.amount} cls="fa-hr-pamount" />
          <AmountBox value={planInst} set={setPlanInst} ph={ET.inst} cls="fa-hr-pinst" enter={makePlan} />
          <button type="button" class="fa-btn fa-small fa-hr-planbtn" onClick={makePlan}>
            {ET.addPlan}
          </button>
        </div>
      )}
    </div>
  );
}

function ConfirmDelete({ onConfirm }: { onConfirm: () => void }) {
  return (
    <ConfirmButton
      label={ET.delPlan}
      ask={ET.delPlanAsk}
      class="fa-btn fa-danger fa-small fa-hr-plandel"
      onConfirm={onConfirm}
    />
  );
}

/**
 * One employee's pay slip. The card is what prints, so it is drawn in the language documents print
 * in; its controls (advances, the received box, the buttons) never print and keep the interface's
 * language and direction.
 */
const PaySlip = memo(function PaySlip(props: {
  s: Slip;
  p: Period;
  withAbs: boolean;
  up: (e: Edit) => void;
  today: string;
}) {
  const ui = useLang();
  const pl = usePrintLang();
  const EP = inLang(ET, pl);
  const { s, p, up, today } = props;
  const ref = useRef<HTMLDivElement>(null);
  const net = slipNet(s, props.withAbs);
  const byHand = s.paid > 0 && s.tagged.length === 0;
  return (
    <div class="fa-card fa-hr-slip" ref={ref} data-id={s.emp.id} {...docAttrs(pl)}>
      <div class="fa-hr-sliphead">
        <b>{EP.slipHead}</b> <span>{printedPeriodLabel(p, pl)}</span>
      </div>
      <div class="fa-hr-slipname">
        <b>{str(s.emp.name)}</b> {money(s.salary)}
      </div>
      <div class="fa-hr-cells">
        <div class="fa-hr-cell fa-hr-c-abs">
          <span>{EP.absDays}</span>
          <b>{fmtNum(s.absDays)}</b>
        </div>
        <div class="fa-hr-cell fa-hr-c-adv">
          <span>{EP.advancesCell}</span>
          <b class={s.advances ? 'fa-red' : ''}>
            {s.advances ? <bdi dir="ltr">{'-' + fmtNum(s.advances)}</bdi> : '0'}
          </b>
        </div>
        <div class="fa-hr-cell fa-hr-c-over">
          <span>
            {EP.overtime} (<bdi dir="ltr">{hm(s.overMin)}</bdi>)
          </span>
          <b class="fa-green">
            <bdi dir="ltr">{'+' + fmtNum(s.over)}</bdi>
          </b>
        </div>
        <div class="fa-hr-cell fa-hr-c-short">
          <span>
            {EP.short} (<bdi dir="ltr">{hm(s.shortMin)}</bdi>)
          </span>
          <b class="fa-red">
            <bdi dir="ltr">{'-' + fmtNum(s.short)}</bdi>
          </b>
        </div>
        {s.plan && (
          <>
            <div class="fa-hr-cell fa-hr-c-inst">
              <span>{EP.instalment}</span>
              <b class={s.inst ? 'fa-red' : ''}>
                {s.inst ? <bdi dir="ltr">{'-' + fmtNum(s.inst)}</bdi> : '0'}
              </b>
            </div>
            <div class="fa-hr-cell fa-hr-c-rem">
              <span>{EP.remaining}</span>
              <b>{fmtNum(s.plan.remaining)}</b>
            </div>
          </>
        )}
      </div>
      <AdvanceTools s={s} p={p} up={up} today={today} ui={ui} />
      {s.paid > 0 && (
        <div class="fa-hr-paid">
          {EP.paidFromBox} {money(s.paid)} <b class="fa-green">{EP.received}</b>
        </div>
      )}
      <label class="fa-hr-recv no-print" {...docAttrs(ui)}>
        <input
          type="checkbox"
          class="fa-hr-recvbox"
          checked={s.paid > 0}
          disabled={byHand}
          onChange={(e) => {
            if (e.currentTarget.checked) {
              const edit = markPaid(s.emp.id, p, net, entryDate(p, today));
              if (edit) up(edit);
              else e.currentTarget.checked = false;
            } else up(unmarkPaid(s.emp.id, p));
          }}
        />
        {ET.receivedBox}
        {byHand ? ET.byHand : ''}
      </label>
      <div class="fa-hr-net">
        {EP.pay} <b class="fa-hr-netv">{fmtNum(net) + EP.currency}</b>
      </div>
      <div class="fa-share no-print" data-file={ET.slipFile(s.emp.id, p.from)} {...docAttrs(ui)}>
        <ShareBar
          target={ref}
          name={ET.slipFile(s.emp.id, p.from)}
          before={<PrintButton target={ref} multi />}
        />
      </div>
    </div>
  );
});

/** One row of the payroll sheet. */
const SheetRow = memo(function SheetRow({ s, withAbs }: { s: Slip; withAbs: boolean }) {
  return (
    <tr>
      <td>{str(s.emp.name)}</td>
      <td>{money(s.basic)}</td>
      <td>{fmtNum(s.absDays)}</td>
      <td>{money(s.advances)}</td>
      <td>{money(s.inst)}</td>
      <td>{money(s.over)}</td>
      <td>{money(s.short)}</td>
      <td>
        <b>{money(slipNet(s, withAbs))}</b>
      </td>
    </tr>
  );
});

/** The sheet's height on screen apart from its rows, and a row's: its size while not laid out. */
const SHEET_TOP = 180;
const SHEET_ROW = 29;

/** The printable payroll sheet. */
function Sheet(props: { doc: Doc; slips: Slip[]; p: Period; withAbs: boolean; total: number }) {
  const ref = useRef<HTMLDivElement>(null);
  // the sheet is drawn in the language documents print in
  const pl = usePrintLang();
  const EP = inLang(ET, pl);
  const label = printedPeriodLabel(props.p, pl);
  // the sheet lies below the slips: its rows come after them, a dozen a task
  const drawn = useDrawn(props.slips.length, 0, 12);
  const brand =
    props.doc.brand && typeof props.doc.brand === 'object'
      ? (props.doc.brand as Record<string, unknown>)
      : {};
  return (
    <div
      class="fa-card fa-hr-sheetcard"
      style={{ containIntrinsicHeight: `auto ${SHEET_TOP + SHEET_ROW * props.slips.length}px` }}
    >
      <div class="fa-stcap fa-stx hr-sheet" ref={ref} {...docAttrs(pl)}>
        <div class="fa-hr-brand">{str(brand.name)}</div>
        <div class="fa-hr-sheettitle">{EP.sheetOf + label}</div>
        <div class="fa-hr-sheetdates">
          {EP.sheetFrom} <bdi dir="ltr">{props.p.from}</bdi> {EP.sheetTo} <bdi dir="ltr">{props.p.to}</bdi>
        </div>
        <table class="fa-hr-table">
          <thead>
            <tr>
              <th>{EP.name}</th>
              <th>{EP.basic}</th>
              <th>{EP.absDays}</th>
              <th>{EP.advancesCell}</th>
              <th>{EP.instalment}</th>
              <th>{EP.overtime}</th>
              <th>{EP.short}</th>
              <th>{EP.net}</th>
            </tr>
          </thead>
          {/* busy while rows are still being drawn: a picture of the sheet waits for them all */}
          <tbody aria-busy={drawn < props.slips.length ? 'true' : undefined}>
            {props.slips.slice(0, drawn).map((s) => (
              <SheetRow key={s.emp.id} s={s} withAbs={props.withAbs} />
            ))}
          </tbody>
        </table>
        <div class="fa-hr-sheettotal">
          {EP.totalNet} <b>{fmtNum(props.total) + EP.currency}</b>
        </div>
      </div>
      <div class="fa-share no-print" data-file={ET.sheetFile + props.p.from}>
        <ShareBar
          target={ref}
          name={ET.sheetFile + props.p.from}
          before={<PrintButton target={ref} multi />}
        />
      </div>
    </div>
  );
}

export function Payroll(props: {
  doc: Doc;
  slips: Slip[];
  p: Period;
  up: (e: Edit) => void;
  today: string;
  /** the month the navigator stands on, the current month and the earliest, and the month tabs */
  anchorMonth: string;
  current: string;
  earliest: string;
  tabs: string[];
  setMonth: (month: string) => void;
  addMonths: (month: string, n: number) => string;
}) {
  const { slips, p } = props;
  const [withAbs, setWithAbs] = useState(false);
  const label = periodLabel(p, lang());
  const isMonth = p.kind === 'month';
  let basic = 0,
    over = 0,
    short = 0,
    inst = 0,
    adv = 0,
    net = 0;
  for (const s of slips) {
    basic += s.basic;
    over += s.over;
    short += s.short;
    inst += s.inst;
    adv += s.advances;
    net += slipNet(s, withAbs);
  }
  const cur = p.kind === 'month' ? p.from.slice(0, 7) : '';
  // the slips of a screen at once, the others a few a task; the totals above count every slip
  const drawn = useDrawn(slips.length, 8, 8);
  return (
    <section class="fa-hr-pay">
      <h3>{ET.payHead}</h3>
      <div class="fa-hr-nav no-print">
        <button
          type="button"
          class="fa-btn fa-ghost fa-hr-prev"
          disabled={isMonth && props.anchorMonth <= props.earliest}
          onClick={() => props.setMonth(props.addMonths(props.anchorMonth, -1))}
        >
          {ET.prevMonth}
        </button>
        <b class="fa-hr-navmonth">{monthName(props.anchorMonth, lang())}</b>
        <button
          type="button"
          class="fa-btn fa-ghost fa-hr-next"
          disabled={isMonth && props.anchorMonth >= props.current}
          onClick={() => props.setMonth(props.addMonths(props.anchorMonth, 1))}
        >
          {ET.nextMonth}
        </button>
      </div>
      <div class="fa-hr-tabs no-print">
        {props.tabs.map((m) => (
          <button
            type="button"
            key={m}
            class={'fa-hr-tab' + (m === cur ? ' on' : '')}
            onClick={() => props.setMonth(m)}
          >
            {monthTab(m, lang())}
          </button>
        ))}
      </div>
      <div class="fa-card fa-hr-paycard">
        <div class="fa-hr-payhead">
          <b>{ET.sheetOf + label}</b>{' '}
          <bdi dir="ltr" class="fa-dim">
            {p.from + ET.arrow + p.to}
          </bdi>
        </div>
        {slips.length === 0 ? (
          <div class="fa-dim fa-hr-nopay">{ET.none}</div>
        ) : (
          <>
            <div class="fa-hr-totals">
              <span>
                {ET.basic} {money(basic)}
              </span>
              <span>
                {ET.overtime} {money(over)}
              </span>
              <span>
                {ET.deduction} {money(short)}
              </span>
              {inst > 0 && (
                <span>
                  {ET.instalment} {money(inst)}
                </span>
              )}
              <span>
                {ET.advances} {money(adv)}
              </span>
              <span class="fa-hr-totnet">
                {ET.net} {money(net)}
              </span>
            </div>
            <label class="fa-hr-absbox no-print">
              <input
                type="checkbox"
                checked={withAbs}
                onChange={(e) => setWithAbs(e.currentTarget.checked)}
              />
              {ET.absenceBox}
            </label>
            <div class="fa-hr-slips">
              {slips.slice(0, drawn).map((s) => (
                <PaySlip key={s.emp.id} s={s} p={p} withAbs={withAbs} up={props.up} today={props.today} />
              ))}
            </div>
            <div class="fa-hr-allnet">
              {ET.totalNet} <b>{fmtNum(net) + ET.currency}</b>
            </div>
          </>
        )}
      </div>
      {slips.length > 0 && <Sheet doc={props.doc} slips={slips} p={p} withAbs={withAbs} total={net} />}
    </section>
  );
}
