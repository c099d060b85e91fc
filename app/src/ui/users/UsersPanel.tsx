// Settings sub-tab "المستخدمين" (owner only): the factory server of this device, and, with a server,
// the factory's accounts: create, roles and rights, passwords, delete, presence and activity.
// Accounts live on the server; what each user may see and change lives in the document.
import { useEffect, useState } from 'preact/hooks';
import { hubAddress, HUB_KEY } from '../../core/hubAddress';
import {
  accountError,
  canCreate,
  EXTRA_TABS,
  forgetUser,
  localStamp,
  presenceLine,
  roleLabel,
  ROLES,
  setUserSetting,
  tabsForRole,
  toggleUserLabel,
  userSetting,
} from '../../core/users';
import {
  addUser,
  delUser,
  flush,
  getState,
  listActivity,
  listPresence,
  listUsers,
  serverAddress,
  setUserPw,
} from '../../data/store';
import { themeList } from '../../core/themes';
import { themeName } from '../themes/names';
import { ConfirmButton } from '../common/ConfirmButton';
import { shown, useLang } from '../common/lang';
import { CONFIRM_TEXT } from '../common/texts';
import type { SectionProps } from '../sections';
import { SERVER, USERS } from './texts';
import './users.css';

interface Account {
  id: string | number;
  name: string;
  role: string;
  factory_id: number | null;
}
interface Act {
  id?: unknown;
  name?: string;
  ts?: string;
  text?: string;
}

const errText = (e: unknown) => (e instanceof Error ? e.message : String(e ?? ''));

/** The factory server of this device: set it (the page starts again on it) or go back to local-only. */
function ServerCard() {
  const current = serverAddress();
  const [typed, setTyped] = useState(current ?? '');
  const [msg, setMsg] = useState('');
  const restart = async (value: string | null) => {
    if (!(await flush())) {
      setMsg(SERVER.unsaved);
      return;
    }
    try {
      if (value) localStorage.setItem(HUB_KEY, value);
      else localStorage.removeItem(HUB_KEY);
    } catch {
      /* storage unavailable: nothing changes */
    }
    location.reload();
  };
  return (
    <div class="fa-card fa-server">
      <h3>{SERVER.title}</h3>
      <p class="fa-dim">{SERVER.why}</p>
      {current && (
        <p>
          {SERVER.on}
          <bdi dir="ltr">{current}</bdi>
        </p>
      )}
      <div class="fa-server-row">
        <input
          class="fa-in"
          dir="ltr"
          placeholder={SERVER.placeholder}
          value={typed}
          onInput={(e) => setTyped(e.currentTarget.value)}
        />
        <button
          type="button"
          class="fa-btn fa-primary"
          onClick={() => {
            const a = hubAddress(typed);
            if (!a) setMsg(SERVER.bad);
            else void restart(a);
          }}
        >
          {SERVER.save}
        </button>
      </div>
      {current && (
        <ConfirmButton
          label={SERVER.local}
          ask={CONFIRM_TEXT.ask}
          class="fa-btn fa-ghost"
          onConfirm={() => void restart(null)}
        />
      )}
      {msg && <div class="fa-red">{msg}</div>}
    </div>
  );
}

function Check({ label, on, set }: { label: string; on: boolean; set: (v: boolean) => void }) {
  return (
    <label class="fa-user-check">
      <input type="checkbox" checked={on} onChange={(e) => set(e.currentTarget.checked)} /> {label}
    </label>
  );
}

/** The style the owner assigns to a user (`uth`): the default, or one swatch per theme offered. */
export function StyleLine({
  doc,
  up,
  name,
}: {
  doc: SectionProps['doc'];
  up: SectionProps['up'];
  name: string;
}) {
  const chosen = String(userSetting(doc, 'uth', name) ?? '');
  return (
    <div class="fa-user-line fa-user-style">
      {USERS.style}{' '}
      <button
        type="button"
        class={'fa-btn fa-ghost' + (chosen ? '' : ' on')}
        onClick={() => up(setUserSetting('uth', name, undefined))}
      >
        {USERS.styleDefault}
        {chosen ? '' : ' ✓'}
      </button>
      {themeList(doc).map((t) => (
        <button
          key={t.k}
          type="button"
          class={'fa-user-sw' + (chosen === t.k ? ' on' : '')}
          data-k={t.k}
          title={themeName(t)}
          aria-label={themeName(t)}
          aria-pressed={chosen === t.k}
          style={{ background: t.c, boxShadow: `inset 0 0 0 5px ${t.l}` }}
          onClick={() => up(setUserSetting('uth', name, t.k))}
        />
      ))}
    </div>
  );
}

function UserCard(props: {
  u: Account;
  doc: SectionProps['doc'];
  up: SectionProps['up'];
  presence: Record<string, unknown> | undefined;
  acts: Act[];
  now: number;
  factoryName: (id: number | null) => string;
  done: (ok: string, err?: string) => void;
  reload: () => void;
}) {
  const { u, doc, up } = props;
  const [pw, setPw] = useState('');
  const owner = u.role === 'owner';
  const name = String(u.name || '');
  const size = String(userSetting(doc, 'usz', name) ?? '');
  const list = (k: 'uopen' | 'utabs') => {
    const v = userSetting(doc, k, name);
    return Array.isArray(v) ? (v as string[]) : [];
  };
  return (
    <div class="fa-card fa-user">
      <div class="fa-user-head">
        <b dir="ltr">{name}</b>
        <span>
          {owner ? USERS.roles.owner : shown(roleLabel(u.role))} ·{' '}
          {u.factory_id === null || u.factory_id === undefined
            ? USERS.allFactories
            : props.factoryName(u.factory_id)}
        </span>
      </div>
      <div class="fa-user-presence">{shown(presenceLine(props.presence, props.now))}</div>
      <ul class="fa-user-acts">
        {props.acts.length ? (
          props.acts.map((a, i) => (
            <li key={i}>
              {localStamp(a.ts)} · {shown(a.text ?? '')}
            </li>
          ))
        ) : (
          <li class="fa-dim">{USERS.noActivity}</li>
        )}
      </ul>
      <StyleLine doc={doc} up={up} name={name} />
      {!owner && (
        <>
          <div class="fa-user-line">
            {USERS.size}{' '}
            {USERS.sizes.map(([v, l]) => (
              <button
                key={l}
                type="button"
                class={'fa-btn fa-ghost' + (size === v ? ' on' : '')}
                onClick={() => up(setUserSetting('usz', name, v || undefined))}
              >
                {l}
                {size === v ? ' ✓' : ''}
              </button>
            ))}
          </div>
          <Check
            label={USERS.prices}
            on={userSetting(doc, 'upr', name) === true}
            set={(v) => up(setUserSetting('upr', name, v || undefined))}
          />
          <Check
            label={USERS.discounts}
            on={userSetting(doc, 'udis', name) === true}
            set={(v) => up(setUserSetting('udis', name, v || undefined))}
          />
          <div class="fa-user-line">{USERS.extra}</div>
          <div class="fa-user-boxes">
            {EXTRA_TABS.map((t) => (
              <Check
                key={t}
                label={shown(t)}
                on={list('uopen').includes(t)}
                set={(v) => up(toggleUserLabel('uopen', name, t, v))}
              />
            ))}
          </div>
          <div class="fa-user-line">{USERS.tabs}</div>
          <div class="fa-user-boxes">
            {tabsForRole(u.role).map((t) => (
              <Check
                key={t}
                label={shown(t)}
                on={!list('utabs').includes(t)}
                set={(v) => up(toggleUserLabel('utabs', name, t, !v))}
              />
            ))}
          </div>
        </>
      )}
      <div class="fa-user-line">
        <input
          class="fa-in"
          type="password"
          placeholder={USERS.newPw}
          value={pw}
          onInput={(e) => setPw(e.currentTarget.value)}
        />
        <button
          type="button"
          class="fa-btn"
          disabled={pw.length < 8}
          onClick={() =>
            setUserPw(u.id, pw).then(
              () => {
                setPw('');
                props.done(USERS.pwChanged);
              },
              (e) => props.done('', shown(accountError(errText(e)))),
            )
          }
        >
          {USERS.setPw}
        </button>
        {!owner && (
          <ConfirmButton
            label={USERS.del}
            class="fa-btn fa-danger"
            onConfirm={() =>
              delUser(u.id).then(
                () => {
                  // The name's rights go with the account: a later user of that name starts bare.
                  up(forgetUser(name));
                  props.reload();
                },
                (e) => props.done('', shown(accountError(errText(e)))),
              )
            }
          />
        )}
      </div>
    </div>
  );
}

function Accounts({ doc, up }: SectionProps) {
  const { factories, fid } = getState();
  const [users, setUsers] = useState<Account[]>([]);
  const [presence, setPresence] = useState<Record<string, unknown>[]>([]);
  const [acts, setActs] = useState<Act[]>([]);
  const [now, setNow] = useState(Date.now());
  const [msg, setMsg] = useState<{ ok: boolean; text: string } | null>(null);
  const [factory, setFactory] = useState<number>(fid);
  const [role, setRole] = useState('accountant');
  const [name, setName] = useState('');
  const [pw, setPw] = useState('');

  const done = (ok: string, err?: string) => setMsg(err ? { ok: false, text: err } : { ok: true, text: ok });
  const loadUsers = () =>
    listUsers().then(
      (l) => setUsers(l as Account[]),
      (e) => done('', shown(accountError(errText(e)))),
    );
  const loadLive = () => {
    setNow(Date.now());
    listPresence().then(
      (l) => setPresence(l as Record<string, unknown>[]),
      () => {},
    );
    listActivity().then(
      (l) => setActs(l as Act[]),
      () => {},
    );
  };
  useEffect(() => {
    void loadUsers();
    loadLive();
    const t = setInterval(loadLive, 30000);
    return () => clearInterval(t);
  }, []);

  const factoryName = (id: number | null) =>
    factories.find((f) => Number(f.id) === Number(id))?.name ?? String(id);
  const actsOf = (n: string) =>
    acts
      .filter((a) => String(a.name ?? '').toLowerCase() === n.toLowerCase())
      .sort((a, b) => String(b.ts ?? '').localeCompare(String(a.ts ?? '')))
      .slice(0, 6);
  const presenceOf = (n: string) =>
    presence.find((p) => String(p.name ?? '').toLowerCase() === n.toLowerCase());

  return (
    <div class="fa-users">
      <p class="fa-card fa-dim">{USERS.note}</p>
      <div class="fa-card">
        <h3>{USERS.add}</h3>
        <label class="fa-user-field">
          {USERS.factory}
          <select class="fa-in" value={factory} onChange={(e) => setFactory(Number(e.currentTarget.value))}>
            {factories.map((f) => (
              <option key={f.id} value={f.id}>
                {f.name}
              </option>
            ))}
          </select>
        </label>
        <label class="fa-user-field">
          {USERS.kind}
          <select class="fa-in" value={role} onChange={(e) => setRole(e.currentTarget.value)}>
            {ROLES.map((r) => (
              <option key={r.role} value={r.role}>
                {shown(r.create)}
              </option>
            ))}
          </select>
        </label>
        <label class="fa-user-field">
          {USERS.name}
          <input class="fa-in" dir="ltr" value={name} onInput={(e) => setName(e.currentTarget.value)} />
        </label>
        <label class="fa-user-field">
          {USERS.password}
          <input class="fa-in" type="password" value={pw} onInput={(e) => setPw(e.currentTarget.value)} />
        </label>
        <button
          type="button"
          class="fa-btn fa-primary"
          disabled={!canCreate(name, pw)}
          onClick={() =>
            addUser(name.trim(), pw, role, factory).then(
              () => {
                setName('');
                setPw('');
                done(USERS.created);
                void loadUsers();
              },
              (e) => done('', shown(accountError(errText(e)))),
            )
          }
        >
          {USERS.create}
        </button>
      </div>
      {msg && <div class={msg.ok ? 'fa-ok-text' : 'fa-red'}>{msg.text}</div>}
      {users.length ? (
        users.map((u) => (
          <UserCard
            key={String(u.id)}
            u={u}
            doc={doc}
            up={up}
            presence={presenceOf(String(u.name ?? ''))}
            acts={actsOf(String(u.name ?? ''))}
            now={now}
            factoryName={factoryName}
            done={done}
            reload={() => void loadUsers()}
          />
        ))
      ) : (
        <p class="fa-dim">{USERS.none}</p>
      )}
    </div>
  );
}

export function UsersPanel(props: SectionProps) {
  useLang();
  if (props.role !== 'owner') return null;
  return (
    <div class="fa-users-tab">
      <ServerCard />
      {serverAddress() ? (
        <Accounts {...props} />
      ) : (
        <div class="fa-card fa-users-local">
          <h3>{USERS.localOnly}</h3>
          <p class="fa-dim">{USERS.localOnlyWhy}</p>
        </div>
      )}
    </div>
  );
}
