// The card of one party under its row in the registry: link box, panes (details, discount, opening
// balance, credit limit), the card foot (archive, delete), the customer's invoices, and the
// supplier's purchases and payouts with their quick entry.
import { lang } from '../../core/lang';
import { useState } from 'preact/hooks';
import type { Rec } from '../../core/doc';
import { mayChangeDiscounts, mayChangePrices } from '../../core/guard';
import { factoryTemplate, invTabName } from '../../core/invlist';
import { fmtNum } from '../../core/money';
import {
  checkCode,
  deleteParty,
  hasMovements,
  invoicesOf,
  linkCandidates,
  linkParties,
  linkSuggestion,
  monthlyOf,
  partyCode,
  payoutsOf,
  purchasesOf,
  saveDetails,
  saveDiscount,
  saveLimit,
  saveOpening,
  toggleArchive,
  unlinkParty,
  voidMonthly,
  type DiscKind,
  type PartyKind,
} from '../../core/parties';
import { addBarePurchase, addPayout, deletePurchase, NO_PAY, whosOf, type Pay } from '../../core/payment';
import { localDay, localMonth } from '../../core/dates';
import { codeText, num } from '../../core/read';
import { linkedParty, netBalance, remainingOn } from '../../core/statement';
import { ConfirmButton } from '../common/ConfirmButton';
import { NumBox } from '../common/NumBox';
import { PayPicker } from '../common/PayPicker';
import type { SectionProps } from '../sections';
import { Day, Num } from './bits';
import { PriceSheet } from '../invoice/lazyNote';
import { PT } from './texts';
import { TierSelect } from './TierSelect';

type Up = SectionProps['up'];

/** The supplier's quick entry under the registry, kept by the registry across the cards. */
export interface QuickEntry {
  amount: number | null;
  note: string;
}

function Msg({ text }: { text: string }) {
  if (!text) return null;
  return <div class={text.startsWith('✓') ? 'fa-ok' : 'fa-red'}>{text}</div>;
}

function LinkBox({
  kind,
  party,
  doc,
  up,
}: {
  kind: PartyKind;
  party: Rec;
  doc: SectionProps['doc'];
  up: Up;
}) {
  const [pick, setPick] = useState('');
  const other = linkedParty(doc, kind, party);
  const word = PT.otherWord[kind];
  const link = (otherId: number) =>
    up(kind === 'customers' ? linkParties(party.id, otherId) : linkParties(otherId, party.id));
  if (party.link != null && other) {
    const net = netBalance(doc, kind, party);
    return (
      <div class="fa-linkbox linked">
        <span>
          {PT.linkedTo + word + ': '}
          <b>{String(other.name ?? '')}</b>
        </span>
        <span class={net > 0.005 ? 'fa-red' : 'fa-green'}>
          {PT.net}
          <Num v={net} />
        </span>
        <button type="button" class="fa-link" onClick={() => up(unlinkParty(kind, party.id))}>
          {PT.unlink}
        </button>
      </div>
    );
  }
  const sug = linkSuggestion(doc, kind, party);
  const cands = linkCandidates(doc, kind);
  return (
    <div class="fa-linkbox">
      {sug && (
        <button type="button" class="fa-btn fa-ghost" onClick={() => link(sug.id)}>
          {PT.suggest(word, String(sug.name ?? ''))}
        </button>
      )}
      <select class="fa-in" value={pick} onChange={(e) => setPick(e.currentTarget.value)}>
        <option value="">{PT.linkOther(word)}</option>
        {cands.map((c) => (
          <option key={c.id} value={String(c.id)}>
            {String(c.name ?? '')}
          </option>
        ))}
      </select>
      {pick && (
        <button
          type="button"
          class="fa-btn"
          onClick={() => {
            link(Number(pick));
            setPick('');
          }}
        >
          {PT.link}
        </button>
      )}
    </div>
  );
}

function CardFoot({
  kind,
  party,
  doc,
  up,
}: {
  kind: PartyKind;
  party: Rec;
  doc: SectionProps['doc'];
  up: Up;
}) {
  const moving = hasMovements(doc, kind, party.id);
  return (
    <div class="fa-pfoot">
      <button
        type="button"
        class="fa-btn fa-ghost fa-parch"
        title={PT.archiveTitle}
        onClick={() => up(toggleArchive(kind, party.id))}
      >
        {party.arch ? PT.restore : PT.archive}
      </button>
      {moving ? (
        <small class="fa-dim fa-nodel" title={PT.noDeleteTitle}>
          {PT.noDelete}
        </small>
      ) : (
        <ConfirmButton
          label={PT.delete}
          ask={PT.confirmDelete}
          class="fa-btn fa-danger"
          onConfirm={() => up(deleteParty(kind, party.id))}
        />
      )}
    </div>
  );
}

interface PaneProps {
  kind: PartyKind;
  party: Rec;
  props: SectionProps;
}

function DetailsPane({ kind, party, props }: PaneProps) {
  const { doc, up } = props;
  const [code, setCode] = useState(String(partyCode(doc, kind, party.id)));
  const [name, setName] = useState(String(party.name ?? ''));
  const [phone, setPhone] = useState(String(party.phone ?? ''));
  const [tier, setTier] = useState(num(party.tier) || 3);
  const [msg, setMsg] = useState('');
  const priced = mayChangePrices(doc, props.role, props.user);
  const touched =
    <T,>(f: (v: T) => void) =>
    (v: T) => {
      f(v);
      setMsg('');
    };
  const save = () => {
    if (!name.trim()) return;
    if (kind === 'customers') {
      const err = checkCode(doc, party.id, code);
      if (err) return setMsg(err);
    }
    up(saveDetails(kind, party.id, { name, phone, code, tier }));
    setMsg(PT.saved);
  };
  return (
    <div class="fa-pane fa-details">
      <div class="fa-prow-in">
        {kind === 'customers' && (
          <input
            class="fa-in fa-codein"
            dir="ltr"
            inputMode="numeric"
            placeholder={PT.codePh}
            title={PT.codeTitle}
            value={code}
            onInput={(e) => touched(setCode)(codeText(e.currentTarget.value))}
          />
        )}
        <input
          class="fa-in"
          placeholder={PT.name}
          value={name}
          onInput={(e) => touched(setName)(e.currentTarget.value)}
        />
        <input
          class="fa-in"
          dir="ltr"
          placeholder={PT.phone}
          value={phone}
          onInput={(e) => touched(setPhone)(e.currentTarget.value)}
        />
        {kind === 'customers' && <TierSelect value={tier} onChange={touched(setTier)} disabled={!priced} />}
      </div>
      <CardFoot kind={kind} party={party} doc={doc} up={up} />
      <div class="fa-prow-in">
        <button type="button" class="fa-btn fa-primary" disabled={!name.trim()} onClick={save}>
          {PT.save}
        </button>
        <Msg text={msg} />
      </div>
    </div>
  );
}

function AmountPane(props: { value: number; hint: string; done: string; onSave: (n: number) => void }) {
  const [n, setN] = useState<number | null>(props.value || null);
  const [msg, setMsg] = useState('');
  return (
    <div class="fa-pane">
      <div class="fa-prow-in">
        <NumBox
          class="fa-in fa-amount"
          placeholder="0"
          value={n}
          nullable
          onValue={(v) => {
            setN(v);
            setMsg('');
          }}
        />
        <button
          type="button"
          class="fa-btn fa-primary"
          onClick={() => {
            props.onSave(n ?? 0);
            setMsg(props.done);
          }}
        >
          {PT.save}
        </button>
        <Msg text={msg} />
      </div>
      <div class="fa-hint">{props.hint}</div>
    </div>
  );
}

export function MonthlyList({ doc, up, custId }: { doc: SectionProps['doc']; up: Up; custId: number }) {
  const list = monthlyOf(doc, custId);
  if (!list.length) return null;
  return (
    <div class="fa-mdisc no-print">
      <div class="fa-mdisc-head">{PT.mdiscHead}</div>
      {list.map((m) => (
        <div key={m.id} class={m.void ? 'fa-mdisc-line' : 'fa-mdisc-line fa-green'}>
          {String(m.month) +
            ' · ' +
            String(m.pct) +
            '% × ' +
            fmtNum(num(m.base)) +
            ' = ' +
            fmtNum(num(m.amount))}
          {m.void ? PT.mdiscVoid : ''}
          {!m.void && (
            <ConfirmButton
              label={PT.undo}
              ask={PT.undoAsk}
              class="fa-link"
              onConfirm={() => up(voidMonthly(m.id))}
            />
          )}
        </div>
      ))}
    </div>
  );
}

function DiscountPane({ party, props }: PaneProps) {
  const [kind, setKind] = useState<DiscKind>(party.dtype === 'month' ? 'month' : 'inv');
  const [pct, setPct] = useState<number | null>(num(party.disc) || null);
  const [msg, setMsg] = useState('');
  const may = mayChangeDiscounts(props.doc, props.role, props.user);
  return (
    <div class="fa-pane">
      <div class="fa-prow-in">
        <div class="fa-seg">
          {(['inv', 'month'] as const).map((k) => (
            <button
              key={k}
              type="button"
              class={kind === k ? 'on' : ''}
              onClick={() => {
                setKind(k);
                setMsg('');
              }}
            >
              {k === 'inv' ? PT.discInv : PT.discMonth}
            </button>
          ))}
        </div>
        <NumBox
          class="fa-in fa-amount"
          placeholder={PT.discPct}
          value={pct}
          nullable
          keep="dec"
          readOnly={!may}
          title={may ? PT.discPct : PT.discLocked}
          onValue={(v) => {
            setPct(v);
            setMsg('');
          }}
        />
        <button
          type="button"
          class="fa-btn fa-primary"
          disabled={!may}
          onClick={() => {
            props.up(saveDiscount(party.id, String(pct ?? 0), kind, localMonth(new Date())));
            setMsg(PT.discSaved);
          }}
        >
          {PT.save}
        </button>
        <Msg text={msg} />
      </div>
      <div class="fa-hint">{kind === 'month' ? PT.discHintMonth : PT.discHintInv}</div>
      <MonthlyList doc={props.doc} up={props.up} custId={party.id} />
    </div>
  );
}

function CustomerInvoices({ party, props }: PaneProps) {
  const { doc } = props;
  const ui = (doc.ui ?? {}) as Record<string, unknown>;
  const [open, setOpen] = useState(ui.invOpen === true);
  const invs = invoicesOf(doc, party.id);
  if (!invs.length) return null;
  return (
    <div class="fa-pinvs">
      <button type="button" class="fa-btn fa-ghost" onClick={() => setOpen(!open)}>
        {open ? PT.hideInvoices : PT.invoices(invs.length)}
      </button>
      {open && (
        <div class="fa-pinv-list">
          {invs.map((inv) => {
            const rest = remainingOn(doc, inv);
            return (
              <div key={inv.id} class="fa-pinv">
                <span>{invTabName(doc, inv, lang()) + ' ' + String(inv.no ?? '')}</span>
                <span class="fa-dim">{String(inv.date ?? '')}</span>
                <span class={'fa-money' + (rest > 0.005 ? ' fa-red' : '')}>
                  {PT.remaining + fmtNum(rest)}
                </span>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}

function SupplierMoney({
  party,
  props,
  quick,
  setQuick,
}: PaneProps & { quick: QuickEntry; setQuick: (q: QuickEntry) => void }) {
  const { doc, up } = props;
  const [pay, setPay] = useState<Pay>(NO_PAY);
  const purchases = purchasesOf(doc, party.id);
  const payouts = payoutsOf(doc, party.id);
  const amountText = quick.amount === null ? '' : String(quick.amount);
  return (
    <div class="fa-smoney">
      {purchases.map((p) => {
        const items = Array.isArray(p.items) ? (p.items as Rec[]) : [];
        const no = String(p.no ?? '').trim();
        const paid = num(p.paid);
        return (
          <div key={p.id} class="fa-smove">
            <div class="fa-smove-head">
              <span>
                {items.length ? PT.purchase + (no ? ' ' + no : '') : PT.barePurchase + String(p.note ?? '')}
                <span class="fa-dim">
                  {' ('}
                  <Day d={p.date} />
                  {')'}
                </span>
              </span>
              <b class="fa-money">{fmtNum(num(p.amount))}</b>
              <ConfirmButton
                label={PT.delete}
                ask={PT.confirmDelete}
                class="fa-btn fa-danger fa-small"
                onConfirm={() => up(deletePurchase(p.id))}
              />
            </div>
            {items.map((it, i) => (
              <small key={i} class="fa-dim fa-sitem">
                {String(it.name ?? '') +
                  ': ' +
                  fmtNum(num(it.qty)) +
                  ' ' +
                  String(it.unit ?? '') +
                  ' × ' +
                  fmtNum(num(it.price)) +
                  ' = ' +
                  fmtNum(num(it.qty) * num(it.price))}
              </small>
            ))}
            {paid > 0 && (
              <small class="fa-green">
                {PT.paidOnReceipt + fmtNum(paid) + PT.rest + fmtNum(num(p.amount) - paid)}
              </small>
            )}
          </div>
        );
      })}
      {payouts.map((p) => (
        <div key={p.id} class="fa-smove fa-smove-head">
          <span>
            {PT.paidHim}
            <Day d={p.date} />
            {')'}
          </span>
          <b class="fa-money fa-green">{fmtNum(num(p.amount))}</b>
        </div>
      ))}
      <div class="fa-prow-in fa-squick">
        <NumBox
          class="fa-in fa-amount fa-sq-amount"
          placeholder={PT.amount}
          value={quick.amount}
          nullable
          onValue={(v) => setQuick({ ...quick, amount: v })}
        />
        <input
          class="fa-in fa-sq-note"
          placeholder={PT.note}
          value={quick.note}
          onInput={(e) => setQuick({ ...quick, note: e.currentTarget.value })}
        />
        <button
          type="button"
          class="fa-btn"
          onClick={() => {
            const edit = addBarePurchase(party.id, amountText, quick.note, localDay(new Date()));
            if (!edit) return;
            up(edit);
            setQuick({ amount: null, note: '' });
          }}
        >
          {PT.addPurchase}
        </button>
        <button
          type="button"
          class="fa-btn fa-primary"
          onClick={() => {
            const edit = addPayout(party.id, amountText, localDay(new Date()), pay);
            if (!edit) return;
            up(edit);
            setQuick({ ...quick, amount: null });
            setPay(NO_PAY);
          }}
        >
          {PT.payOut}
        </button>
      </div>
      <PayPicker value={pay} onChange={setPay} whos={whosOf(doc)} />
    </div>
  );
}

type PaneKey = 'data' | 'disc' | 'opening' | 'limit';

export function PartyCard({
  kind,
  party,
  props,
  quick,
  setQuick,
}: {
  kind: PartyKind;
  party: Rec;
  props: SectionProps;
  quick: QuickEntry;
  setQuick: (q: QuickEntry) => void;
}) {
  const [pane, setPane] = useState<PaneKey>('data');
  const owner = props.role === 'owner';
  const disc = num(party.disc);
  const limit = num(party.limit);
  const tabs: [PaneKey, string][] =
    kind === 'customers'
      ? [
          ['data', PT.tabData],
          ['disc', PT.tabDisc + (disc ? ' ' + disc + '%' : '')],
          ['opening', PT.tabOpening],
          ...(owner
            ? ([['limit', PT.tabLimit + (limit ? ' ' + fmtNum(limit) : '')]] as [PaneKey, string][])
            : []),
        ]
      : [
          ['data', PT.tabData],
          ['opening', PT.tabOpening],
        ];
  // panes stay mounted while hidden, so what was typed in them survives switching tabs
  const show = (k: PaneKey) => ({ style: pane === k ? undefined : 'display:none' });
  if (kind === 'customers' && factoryTemplate(props.doc) === 'zilaf')
    // delivery-note factories: the customer's price sheet and the details pane, no tabs
    return (
      <div class="fa-pcard">
        {!party.arch && <LinkBox kind={kind} party={party} doc={props.doc} up={props.up} />}
        <PriceSheet party={party} props={props} />
        <DetailsPane kind={kind} party={party} props={props} />
        <CustomerInvoices kind={kind} party={party} props={props} />
      </div>
    );
  return (
    <div class="fa-pcard">
      {!party.arch && <LinkBox kind={kind} party={party} doc={props.doc} up={props.up} />}
      <nav class="fa-subnav fa-ptabs">
        {tabs.map(([k, label]) => (
          <button key={k} type="button" class={pane === k ? 'on' : ''} onClick={() => setPane(k)}>
            {label}
          </button>
        ))}
      </nav>
      <div {...show('data')}>
        <DetailsPane kind={kind} party={party} props={props} />
      </div>
      {kind === 'customers' && (
        <div {...show('disc')}>
          <DiscountPane kind={kind} party={party} props={props} />
        </div>
      )}
      <div {...show('opening')}>
        <AmountPane
          value={num(party.opening)}
          hint={PT.openingHint[kind]}
          done={PT.openingSaved}
          onSave={(n) => props.up(saveOpening(kind, party.id, String(n)))}
        />
      </div>
      {kind === 'customers' && owner && (
        <div {...show('limit')}>
          <AmountPane
            value={limit}
            hint={PT.limitHint}
            done={PT.limitSaved}
            onSave={(n) => props.up(saveLimit(party.id, String(n)))}
          />
        </div>
      )}
      {kind === 'customers' ? (
        <CustomerInvoices kind={kind} party={party} props={props} />
      ) : (
        <SupplierMoney kind={kind} party={party} props={props} quick={quick} setQuick={setQuick} />
      )}
    </div>
  );
}
