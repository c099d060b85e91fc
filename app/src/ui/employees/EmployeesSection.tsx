// The employees section: the register, the pay period with attendance, and the payroll. The pay
// period, the open block and the attendance choices are screen state: on entry the period is the
// current month. The attendance index and the slips are made once per document change.
import { lang } from '../../core/lang';
import { useMemo, useState } from 'preact/hooks';
import type { Doc } from '../../core/doc';
import { localDay } from '../../core/dates';
import { earliestMonth, monthTabs, payroll, sameSlip, type Slip } from '../../core/payroll';
import {
  addMonths,
  attIndex,
  employees,
  historyIds,
  monthName,
  monthState,
  periodStaff,
  resolvePeriod,
  type PeriodKind,
  type Period,
  type PeriodState,
} from '../../core/staff';
import type { SectionProps } from '../sections';
import { Attendance } from './Attendance';
import { Payroll } from './Payroll';
import { Register } from './Register';
import { ET } from './texts';
import './employees.css';

type Block = 'period' | 'att' | null;

/** What the slips read of the document. */
const PAY_DEPS = ['employees', 'attendance', 'cashbook', 'advances', 'advplan', 'advded'];
// The slips of the last period shown, kept while what they read is unchanged (opening the section
// again computes nothing), and by employee: a slip that shows the same as before stays the same
// object, so that only the slips an edit changed are drawn again.
let lastPay: { deps: unknown[]; period: string; slips: Slip[] } | null = null;
let slipById = new Map<number, Slip>();

// The employees with money history (the register offers them no delete), kept while the lists it
// reads are unchanged: a pass over ~15,000 cash-book rows is not made at each opening.
let lastKept: { deps: unknown[]; ids: Set<number> } | null = null;

function keptOf(doc: Doc): Set<number> {
  const deps = [doc.cashbook, doc.advplan, doc.advded, doc.advances];
  if (!lastKept || !lastKept.deps.every((d, i) => d === deps[i])) lastKept = { deps, ids: historyIds(doc) };
  return lastKept.ids;
}

function slipsOf(doc: Doc, p: Period): Slip[] {
  const deps = PAY_DEPS.map((k) => doc[k]);
  const period = p.kind + p.from + p.to;
  if (lastPay && lastPay.period === period && lastPay.deps.every((d, i) => d === deps[i]))
    return lastPay.slips;
  const slips = payroll(doc, p).map((s) => {
    const old = slipById.get(s.emp.id);
    return old && sameSlip(old, s) ? old : s;
  });
  slipById = new Map(slips.map((s) => [s.emp.id, s]));
  lastPay = { deps, period, slips };
  return slips;
}

function PeriodPicker(props: {
  s: PeriodState;
  set: (s: PeriodState) => void;
  from: string;
  to: string;
  today: string;
}) {
  const { s, set } = props;
  const kind = (k: PeriodKind) => {
    if (k === s.kind) return;
    // a custom range starts as the period shown at that moment
    set(k === 'custom' ? { ...s, kind: k, from: props.from, to: props.to } : { ...s, kind: k });
  };
  return (
    <div class="fa-card fa-hr-picker">
      <div class="fa-hr-kinds">
        {(
          [
            ['week', ET.week],
            ['month', ET.month],
            ['custom', ET.custom],
          ] as [PeriodKind, string][]
        ).map(([k, label]) => (
          <button
            type="button"
            key={k}
            class={'fa-btn fa-hr-kind-' + k + (s.kind === k ? ' fa-primary' : ' fa-ghost')}
            onClick={() => kind(k)}
          >
            {label}
          </button>
        ))}
      </div>
      {s.kind === 'week' && (
        <label class="fa-hr-field">
          <span>{ET.weekPick}</span>
          <input
            type="date"
            class="fa-in fa-hr-weekday"
            value={s.anchor}
            onInput={(e) => set({ ...s, anchor: e.currentTarget.value || props.today })}
          />
        </label>
      )}
      {s.kind === 'month' && (
        <label class="fa-hr-field">
          <span>{ET.monthPick}</span>
          <input
            type="month"
            class="fa-in fa-hr-month"
            value={s.anchor.slice(0, 7)}
            onInput={(e) => set({ ...s, anchor: (e.currentTarget.value || props.today.slice(0, 7)) + '-01' })}
          />
        </label>
      )}
      {s.kind === 'custom' && (
        <div class="fa-hr-row">
          <label class="fa-hr-field">
            <span>{ET.from}</span>
            <input
              type="date"
              class="fa-in fa-hr-cfrom"
              value={s.from}
              onInput={(e) => e.currentTarget.value && set({ ...s, from: e.currentTarget.value })}
            />
          </label>
          <label class="fa-hr-field">
            <span>{ET.to}</span>
            <input
              type="date"
              class="fa-in fa-hr-cto"
              value={s.to}
              onInput={(e) => e.currentTarget.value && set({ ...s, to: e.currentTarget.value })}
            />
          </label>
        </div>
      )}
      <div class="fa-hr-range">
        {ET.range}{' '}
        <bdi dir="ltr">
          {props.from}
          {ET.arrow}
          {props.to}
        </bdi>
      </div>
    </div>
  );
}

export function EmployeesSection({ doc, up }: SectionProps) {
  const today = localDay(new Date());
  const current = today.slice(0, 7);
  const [ps, setPs] = useState<PeriodState>(() => monthState(today));
  const [block, setBlock] = useState<Block>(null);
  const p = useMemo(() => resolvePeriod(ps, today), [ps, today]);
  const staff = employees(doc);
  const kept = keptOf(doc);
  const idx = attIndex(doc);
  const listed = useMemo(() => periodStaff(doc, p.from, p.to), [doc.employees, p]);
  const slips = slipsOf(doc, p);
  const earliest = useMemo(() => earliestMonth(doc, current), [doc.employees, current]);
  const tabs = useMemo(() => monthTabs(current, earliest), [current, earliest]);
  const anchorMonth = ps.kind === 'custom' ? p.from.slice(0, 7) : (ps.anchor || today).slice(0, 7);
  const toggle = (b: Block) => setBlock(block === b ? null : b);
  return (
    <div class="fa-parties fa-hr">
      <Register staff={staff} kept={kept} up={up} today={today} />
      <div class="fa-hr-blocks no-print">
        <button
          type="button"
          class={'fa-btn fa-hr-periodbtn' + (block === 'period' ? ' fa-primary' : '')}
          onClick={() => toggle('period')}
        >
          {ET.periodBtn} <small class="fa-hr-kindcap">{ET.kindCaption[ps.kind]}</small>{' '}
          {block === 'period' ? ET.close : ET.open}
        </button>
        <button
          type="button"
          class={'fa-btn fa-hr-attbtn' + (block === 'att' ? ' fa-primary' : '')}
          onClick={() => toggle('att')}
        >
          {ET.attBtn} {block === 'att' ? ET.close : ET.open}
        </button>
      </div>
      <div class="fa-hr-summary">
        {ET.summary}{' '}
        {ps.kind === 'month'
          ? monthName(p.from.slice(0, 7), lang())
          : ps.kind === 'week'
            ? ET.week
            : ET.custom}{' '}
        <bdi dir="ltr">
          {p.from}
          {ET.arrow}
          {p.to}
        </bdi>
      </div>
      {p.cutFrom && <div class="fa-red fa-hr-cut">{ET.cut(p.cutFrom, p.to)}</div>}
      {block === 'period' && <PeriodPicker s={ps} set={setPs} from={p.from} to={p.to} today={today} />}
      {block === 'att' && <Attendance staff={listed} idx={idx} period={p} up={up} today={today} />}
      <Payroll
        key={p.kind + p.from + p.to}
        doc={doc}
        slips={slips}
        p={p}
        up={up}
        today={today}
        anchorMonth={anchorMonth}
        current={current}
        earliest={earliest}
        tabs={tabs}
        setMonth={(m) => setPs({ ...ps, kind: 'month', anchor: m + '-01' })}
        addMonths={addMonths}
      />
    </div>
  );
}
