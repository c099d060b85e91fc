// The party of the invoice: code box, name box with suggestions and the add button, phone box.
import type { Doc } from '../../core/doc';
import { partyCode } from '../../core/parties';
import { fmtNum } from '../../core/money';
import { suggestions } from '../../core/editorAccount';
import type { Rec } from '../../core/doc';
import { T } from './texts';

export interface PartyBoxProps {
  doc: Doc;
  kind: 'customers' | 'suppliers';
  partyId: number | null;
  party: Rec | undefined;
  name: string;
  codeText: string;
  onCode: (text: string) => void;
  onName: (text: string) => void;
  onPick: (id: number) => void;
  onAdd: (name: string) => void;
  onPhone: (phone: string) => void;
  /** the name box's label, when not the invoice's */
  label?: string;
  /** a delivery note: suggestions without the balance, no phone box */
  plain?: boolean;
}

export function PartyBox(p: PartyBoxProps) {
  const cust = p.kind === 'customers';
  const code = p.partyId !== null && p.party ? String(partyCode(p.doc, p.kind, p.partyId)) : p.codeText;
  const sug = p.partyId === null ? suggestions(p.doc, p.kind, p.name) : { list: [], canAdd: false };
  return (
    <div class="fa-party">
      <label class="fa-fld fa-fcode">
        <span>{cust ? T.codeCust : T.codeSupp}</span>
        <input
          type="text"
          dir="ltr"
          inputMode="numeric"
          class="fa-in fa-num fa-codein"
          aria-label={cust ? T.codeCust : T.codeSupp}
          value={code}
          onInput={(e) => p.onCode(e.currentTarget.value)}
        />
      </label>
      <label class="fa-fld fa-fname">
        <span>{p.label ?? T.nameLabel}</span>
        <input
          type="text"
          class="fa-in"
          aria-label={p.label ?? T.nameLabel}
          placeholder={cust ? T.namePhCust : T.namePhSupp}
          value={p.name}
          autoComplete="off"
          onInput={(e) => p.onName(e.currentTarget.value)}
        />
        {(sug.list.length > 0 || sug.canAdd) && (
          <div class="fa-sug" role="listbox">
            {sug.list.map((s) => (
              <button type="button" key={s.id} class="fa-sugi" onClick={() => p.onPick(s.id)}>
                <b dir="ltr">{s.code}</b>
                {' · '}
                {s.name}
                {s.phone && (
                  <>
                    {' · '}
                    <span dir="ltr">{s.phone}</span>
                  </>
                )}
                {!p.plain && <span class="fa-dim">{T.owes + fmtNum(s.bal)}</span>}
              </button>
            ))}
            {sug.canAdd && (
              <button type="button" class="fa-sugi fa-sugadd" onClick={() => p.onAdd(p.name.trim())}>
                {(cust ? T.addCust : T.addSupp) + p.name.trim()}
              </button>
            )}
          </div>
        )}
      </label>
      {!p.plain && (
        <label class="fa-fld fa-fphone">
          <span>{T.phone}</span>
          <input
            type="text"
            dir="ltr"
            class="fa-in"
            data-phone=""
            aria-label={T.phone}
            placeholder={T.phonePh}
            disabled={!p.party}
            value={p.party && typeof p.party.phone === 'string' ? p.party.phone : ''}
            onInput={(e) => p.onPhone(e.currentTarget.value)}
          />
        </label>
      )}
    </div>
  );
}
