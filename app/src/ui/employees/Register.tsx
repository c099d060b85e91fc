// The employee register: the quick-add row, the active count and salary total, and one card per
// employee with edit, pause, end of employment and delete (offered only to an employee without money
// history: the others can only have their employment ended, so the cash book keeps their names).
import { useLang } from '../common/lang';
import { memo } from 'preact/compat';
import { useMemo, useState } from 'preact/hooks';
import type { Edit, Rec } from '../../core/doc';
import { fmtNum } from '../../core/money';
import { str } from '../../core/read';
import {
  addEmployee,
  cancelEnd,
  deleteEmployee,
  endEmployment,
  isActive,
  rowValid,
  saveEmployee,
  togglePause,
  type EmployeeForm,
} from '../../core/staff';
import { num } from '../../core/read';
import { ConfirmButton } from '../common/ConfirmButton';
import { useDrawn } from './drawn';
import { ET } from './texts';

const EMPTY: EmployeeForm = { name: '', title: '', salary: '', hired: '' };

function Field(props: {
  label: string;
  value: string;
  set: (v: string) => void;
  type?: string;
  num?: boolean;
  cls: string;
  onEnter?: () => void;
}) {
  return (
    <label class="fa-hr-field">
      <span>{props.label}</span>
      <input
        class={'fa-in ' + props.cls + (props.num ? ' fa-num' : '')}
        type={props.type ?? 'text'}
        dir={props.num ? 'ltr' : undefined}
        inputMode={props.num ? 'decimal' : undefined}
        value={props.value}
        onInput={(e) => props.set(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && props.onEnter) {
            e.preventDefault();
            props.onEnter();
          }
        }}
      />
    </label>
  );
}

function QuickAdd({ up }: { up: (e: Edit) => void }) {
  const [f, setF] = useState<EmployeeForm>(EMPTY);
  const ok = rowValid(f.name, f.salary);
  const add = () => {
    const edit = addEmployee(f);
    if (!edit) return;
    up(edit);
    setF(EMPTY);
  };
  const set = (k: keyof EmployeeForm) => (v: string) => setF({ ...f, [k]: v });
  return (
    <div class="fa-card fa-hr-add no-print">
      <h4>{ET.addHead}</h4>
      <div class="fa-hr-row">
        <Field label={ET.name} value={f.name} set={set('name')} cls="fa-hr-name" />
        <Field label={ET.title} value={f.title} set={set('title')} cls="fa-hr-title" />
        <Field label={ET.salary} value={f.salary} set={set('salary')} num cls="fa-hr-salary" onEnter={add} />
        <Field label={ET.hiredStart} value={f.hired} set={set('hired')} type="date" cls="fa-hr-hired" />
        <button type="button" class="fa-btn fa-primary fa-hr-addbtn" disabled={!ok} onClick={add}>
          {ET.add}
        </button>
      </div>
      <div class="fa-dim fa-hr-note">{ET.addNote}</div>
    </div>
  );
}

function EditCard({ e, up, close }: { e: Rec; up: (e: Edit) => void; close: () => void }) {
  const [f, setF] = useState<EmployeeForm>({
    name: str(e.name),
    title: str(e.title),
    salary: String(num(e.salary)),
    hired: str(e.hired),
  });
  const set = (k: keyof EmployeeForm) => (v: string) => setF({ ...f, [k]: v });
  const save = () => {
    const edit = saveEmployee(e.id, f);
    if (!edit) return;
    up(edit);
    close();
  };
  return (
    <div class="fa-hr-edit">
      <h4>{ET.editHead}</h4>
      <div class="fa-hr-row">
        <Field label={ET.name} value={f.name} set={set('name')} cls="fa-hr-ename" />
        <Field label={ET.title} value={f.title} set={set('title')} cls="fa-hr-etitle" />
        <Field label={ET.hired} value={f.hired} set={set('hired')} type="date" cls="fa-hr-ehired" />
        <Field
          label={ET.monthly}
          value={f.salary}
          set={set('salary')}
          num
          cls="fa-hr-esalary"
          onEnter={save}
        />
      </div>
      <div class="fa-hr-row">
        <button
          type="button"
          class="fa-btn fa-primary fa-hr-save"
          disabled={!rowValid(f.name, f.salary)}
          onClick={save}
        >
          {ET.saveEdit}
        </button>
        <button type="button" class="fa-btn fa-ghost" onClick={close}>
          {ET.cancel}
        </button>
      </div>
    </div>
  );
}

function EndCard({ e, up, today }: { e: Rec; up: (e: Edit) => void; today: string }) {
  const [date, setDate] = useState(str(e.ended) || today);
  return (
    <div class="fa-hr-endcard">
      <label class="fa-hr-field">
        <span>{ET.endDate}</span>
        <input
          type="date"
          class="fa-in fa-hr-enddate"
          value={date}
          onInput={(ev) => setDate(ev.currentTarget.value)}
        />
      </label>
      <button
        type="button"
        class="fa-btn fa-hr-endbtn"
        disabled={!date}
        onClick={() => {
          const edit = endEmployment(e.id, date);
          if (edit) up(edit);
        }}
      >
        {ET.endBtn}
      </button>
      {e.ended !== undefined && (
        <button type="button" class="fa-btn fa-ghost fa-hr-unend" onClick={() => up(cancelEnd(e.id))}>
          {ET.cancelEnd}
        </button>
      )}
    </div>
  );
}

const EmployeeCard = memo(function EmployeeCard(props: {
  e: Rec;
  up: (e: Edit) => void;
  today: string;
  kept: boolean;
}) {
  useLang();
  const { e, up, today } = props;
  const [panel, setPanel] = useState<'edit' | 'end' | null>(null);
  const ended = str(e.ended);
  return (
    <div class={'fa-card fa-hr-card' + (e.off ? ' fa-hr-off' : '')} data-id={e.id}>
      <div class="fa-hr-cardhead">
        <div class="fa-hr-who">
          <b class="fa-hr-cname">
            {str(e.name)}
            {e.off ? ET.paused : ''}
            {ended ? (
              <>
                {ET.endedPre}
                <bdi dir="ltr">{ended}</bdi>
                {ET.endedPost}
              </>
            ) : (
              ''
            )}
          </b>
          <span class="fa-dim fa-hr-ctitle">{str(e.title).trim() || ET.noTitle}</span>
          <bdi class="fa-money fa-hr-csalary">{fmtNum(num(e.salary))}</bdi>
        </div>
        <div class="fa-hr-acts no-print">
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-editbtn"
            title={ET.editTitle}
            onClick={() => setPanel(panel === 'edit' ? null : 'edit')}
          >
            {ET.edit}
          </button>
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-pausebtn"
            title={e.off ? ET.resumeTitle : ET.pauseTitle}
            onClick={() => up(togglePause(e.id, today))}
          >
            {e.off ? ET.resume : ET.pause}
          </button>
          <button
            type="button"
            class="fa-btn fa-ghost fa-small fa-hr-endopen"
            title={ET.endTitle}
            onClick={() => setPanel(panel === 'end' ? null : 'end')}
          >
            {ET.end}
          </button>
          {!props.kept && (
            <ConfirmButton
              label={ET.del}
              ask={ET.delAsk}
              title={ET.delTitle}
              class="fa-btn fa-danger fa-small fa-hr-del"
              onConfirm={() => up(deleteEmployee(e.id))}
            />
          )}
        </div>
      </div>
      {panel === 'edit' && <EditCard e={e} up={up} close={() => setPanel(null)} />}
      {panel === 'end' && <EndCard e={e} up={up} today={today} />}
    </div>
  );
});

export function Register(props: { staff: Rec[]; kept: Set<number>; up: (e: Edit) => void; today: string }) {
  const { staff, up, today } = props;
  const [list, setList] = useState(false);
  const active = useMemo(() => staff.filter((e) => isActive(e, today)), [staff, today]);
  const total = active.reduce((s, e) => s + num(e.salary), 0);
  // about the cards of a screen at once, the others in the next tasks
  const drawn = useDrawn(staff.length, 24, 24);
  return (
    <section class="fa-hr-reg">
      <h3>{ET.regHead}</h3>
      <QuickAdd up={up} />
      <div class="fa-card fa-hr-sum">
        <span>
          {ET.count} <b class="fa-hr-count">{active.length}</b>
        </span>
        <button type="button" class="fa-btn fa-ghost fa-hr-totbtn" onClick={() => setList(!list)}>
          {ET.salaries} <bdi class="fa-money fa-hr-total">{fmtNum(total) + ET.currency}</bdi>{' '}
          {list ? ET.close : ET.open}
        </button>
        {list && (
          <div class="fa-hr-totlist">
            {active.length === 0 ? (
              <div>{ET.none}</div>
            ) : (
              active.map((e) => (
                <div key={e.id}>
                  <span>{str(e.name)}</span> <bdi class="fa-money">{fmtNum(num(e.salary))}</bdi>
                </div>
              ))
            )}
          </div>
        )}
      </div>
      {staff.length === 0 ? (
        <div class="fa-dim fa-hr-empty">{ET.empty}</div>
      ) : (
        <div class="fa-hr-cards">
          {staff.slice(0, drawn).map((e) => (
            <EmployeeCard key={e.id} e={e} up={up} today={today} kept={props.kept.has(e.id)} />
          ))}
        </div>
      )}
    </section>
  );
}
