// Attendance by exception: one day for every employee (day mode), or one employee over the whole pay
// period in a grid of up to three columns (employee mode). Every change goes through Set day with a
// patch made from the day's record in the document the edit lands on.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { weekday } from '../../core/dates';
import type { Edit, Rec } from '../../core/doc';
import { str } from '../../core/read';
import {
  dayMinutes,
  dayPairs,
  editDay,
  hm,
  patches,
  type AttIndex,
  type DayPatch,
  type Period,
} from '../../core/staff';
import { ET } from './texts';

export type Mode = 'emp' | 'day';

interface DayProps {
  emp: Rec;
  date: string;
  rec: Rec | undefined;
  up: (e: Edit) => void;
}

const send = (p: DayProps, make: (r: Rec | undefined) => DayPatch) => p.up(editDay(p.emp.id, p.date, make));

function TimeBox(props: { value: string; label?: string; cls: string; onSet: (v: string) => void }) {
  return (
    <input
      type="time"
      class={'fa-in fa-hr-time ' + props.cls}
      title={props.label}
      value={props.value}
      onChange={(e) => props.onSet(e.currentTarget.value)}
    />
  );
}

/** One employee's card in day mode. */
function DayCard(p: DayProps) {
  const pairs = dayPairs(p.rec);
  const many = pairs.length > 1;
  const absent = !!p.rec?.absent;
  return (
    <div class="fa-card fa-hr-daycard" data-id={p.emp.id}>
      <b class="fa-hr-dname">{str(p.emp.name)}</b>
      {absent ? (
        <span class="fa-hr-absent">
          <b class="fa-red">{ET.absent}</b>
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-unabsent"
            onClick={() => send(p, patches.cancelAbsence)}
          >
            {ET.cancelAbsent}
          </button>
        </span>
      ) : (
        <div class="fa-hr-periods">
          {pairs.map((pair, i) => (
            <div class="fa-hr-period" key={i}>
              <label>
                {ET.in + (many ? ' ' + (i + 1) : '')}
                <TimeBox
                  value={pair.in}
                  cls="fa-hr-in"
                  onSet={(v) => send(p, (r) => patches.time(r, i, 'in', v))}
                />
              </label>
              <label>
                {ET.out + (many ? ' ' + (i + 1) : '')}
                <TimeBox
                  value={pair.out}
                  cls="fa-hr-out"
                  onSet={(v) => send(p, (r) => patches.time(r, i, 'out', v))}
                />
              </label>
              {many && (
                <button
                  type="button"
                  class="fa-btn fa-ghost fa-small fa-hr-delp"
                  title={ET.delPeriodTitle}
                  onClick={() => send(p, (r) => patches.deletePeriod(r, i))}
                >
                  {ET.delPeriod}
                </button>
              )}
            </div>
          ))}
        </div>
      )}
      <bdi class="fa-hr-hours" title={ET.hoursTitle} dir="ltr">
        {hm(absent ? 0 : dayMinutes(p.rec)) + (p.rec && Array.isArray(p.rec.pairs) ? '' : '*')}
      </bdi>
      {!absent && (
        <span class="fa-hr-dayacts">
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-addp"
            title={ET.addPeriodTitle}
            onClick={() => send(p, patches.addPeriod)}
          >
            {ET.addPeriod}
          </button>
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-abs"
            onClick={() => send(p, patches.absent)}
          >
            {ET.markAbsent}
          </button>
        </span>
      )}
    </div>
  );
}

/** One row of the month grid. */
function GridRow(p: DayProps & { monthKind: boolean }) {
  const r = p.rec;
  const absent = !!r?.absent;
  const half = !!r?.half;
  const pairs = dayPairs(r);
  const many = pairs.length > 1;
  const def = !(r && Array.isArray(r.pairs));
  const label = p.monthKind ? String(Number(p.date.slice(8))) : p.date.slice(8) + '/' + p.date.slice(5, 7);
  const cls = 'fa-hr-grow' + (absent ? ' fa-mgabs' : '') + (half ? ' fa-mghalf' : '');
  return (
    <tr class={cls} title={weekday(p.date)} data-date={p.date}>
      <td class="fa-hr-gday">{label}</td>
      <td colSpan={2} class="fa-hr-gcell">
        {absent ? (
          <span class="fa-red">{ET.absent}</span>
        ) : (
          pairs.map((pair, i) => (
            <span class={'fa-hr-gpair' + (def ? ' fa-mgdef' : '')} key={i}>
              <TimeBox
                value={pair.in}
                label={ET.in}
                cls="fa-hr-in"
                onSet={(v) => send(p, (x) => patches.time(x, i, 'in', v))}
              />
              <TimeBox
                value={pair.out}
                label={ET.out}
                cls="fa-hr-out"
                onSet={(v) => send(p, (x) => patches.time(x, i, 'out', v))}
              />
              {many && (
                <button
                  type="button"
                  class="fa-hr-gbtn fa-hr-delp"
                  title={ET.delPeriodTitle}
                  onClick={() => send(p, (x) => patches.deletePeriod(x, i))}
                >
                  {ET.delPeriodGrid}
                </button>
              )}
            </span>
          ))
        )}
      </td>
      <td class="fa-hr-gacts">
        {absent || half ? (
          <button
            type="button"
            class="fa-hr-gbtn fa-hr-reset"
            title={ET.resetTitle}
            onClick={() => send(p, patches.reset)}
          >
            {ET.reset}
          </button>
        ) : (
          <>
            <button
              type="button"
              class="fa-hr-gbtn fa-hr-addp"
              title={ET.addPeriodTitle}
              onClick={() => send(p, patches.addPeriod)}
            >
              {ET.plus}
            </button>
            <button
              type="button"
              class="fa-hr-gbtn fa-hr-abs"
              title={ET.absentShortTitle}
              onClick={() => send(p, patches.absent)}
            >
              {ET.absentShort}
            </button>
          </>
        )}
      </td>
    </tr>
  );
}

/** Enter in a grid input moves to the next input of the grid; nothing at the last one. */
function gridEnter(e: JSX.TargetedKeyboardEvent<HTMLDivElement>) {
  if (e.key !== 'Enter' || !(e.target instanceof HTMLInputElement)) return;
  e.preventDefault();
  const all = [...e.currentTarget.querySelectorAll('input')];
  const next = all[all.indexOf(e.target) + 1];
  next?.focus();
}

export function Attendance(props: {
  staff: Rec[];
  idx: AttIndex;
  period: Period;
  up: (e: Edit) => void;
  today: string;
}) {
  const { staff, idx, period, up, today } = props;
  const [mode, setMode] = useState<Mode>('emp');
  const [date, setDate] = useState(today);
  const [empId, setEmpId] = useState<number | null>(null);
  if (!staff.length) return <div class="fa-dim fa-hr-addfirst">{ET.addFirst}</div>;
  const emp = staff.find((e) => e.id === empId) ?? staff[0];
  const days = period.days;
  const cols = [days.slice(0, 10), days.slice(10, 20), days.slice(20)].filter((c) => c.length);
  const recOf = (id: number, d: string) => idx.get(id)?.get(d);
  return (
    <div class="fa-hr-att">
      <div class="fa-hr-modes">
        <button
          type="button"
          class={'fa-btn fa-hr-modeemp' + (mode === 'emp' ? ' fa-primary' : ' fa-ghost')}
          onClick={() => setMode('emp')}
        >
          {ET.empMode}
        </button>
        <button
          type="button"
          class={'fa-btn fa-hr-modeday' + (mode === 'day' ? ' fa-primary' : ' fa-ghost')}
          onClick={() => setMode('day')}
        >
          {ET.dayMode}
        </button>
      </div>
      <div class="fa-dim fa-hr-attnote">{ET.attNote}</div>
      {mode === 'day' ? (
        <>
          <label class="fa-hr-field">
            <span>{ET.date}</span>
            <input
              type="date"
              class="fa-in fa-hr-date"
              value={date}
              onInput={(e) => setDate(e.currentTarget.value || today)}
            />
          </label>
          <div class="fa-hr-daycards">
            {staff.map((e) => (
              <DayCard key={e.id} emp={e} date={date} rec={recOf(e.id, date)} up={up} />
            ))}
          </div>
        </>
      ) : (
        <>
          <label class="fa-hr-field">
            <span>{ET.employee}</span>
            <select
              class="fa-in fa-hr-emp"
              value={String(emp.id)}
              onChange={(e) => setEmpId(Number(e.currentTarget.value))}
            >
              {staff.map((e) => (
                <option key={e.id} value={String(e.id)}>
                  {str(e.name)}
                </option>
              ))}
            </select>
          </label>
          <div class="fa-dim fa-hr-daysnote">{ET.days(period.from, period.to, days.length)}</div>
          <div class="fa-hr-grid" onKeyDown={gridEnter}>
            {cols.map((col, c) => (
              <table class="fa-hr-gcol" key={c}>
                <thead>
                  <tr>
                    <th>{ET.day}</th>
                    <th>{ET.in}</th>
                    <th>{ET.out}</th>
                    <th />
                  </tr>
                </thead>
                <tbody>
                  {col.map((d) => (
                    <GridRow
                      key={d}
                      emp={emp}
                      date={d}
                      rec={recOf(emp.id, d)}
                      up={up}
                      monthKind={period.kind === 'month'}
                    />
                  ))}
                </tbody>
              </table>
            ))}
          </div>
        </>
      )}
    </div>
  );
}
