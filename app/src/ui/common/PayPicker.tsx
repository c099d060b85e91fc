// The payment-details picker shared by every money screen: the method (cash, wallet, InstaPay,
// cheque with its number and due date) and the cash handler. It holds no state of its own: the
// screen keeps a Pay value (NO_PAY for a new picker) and writes it with payFields().
import { METHODS, type Pay } from '../../core/payment';
import { PAY_TEXT } from './texts';
import './pay.css';

export interface PayPickerProps {
  value: Pay;
  onChange: (p: Pay) => void;
  /** the cash handlers in display order (whosOf(doc)) */
  whos: string[];
  /** the cash entry form: pressing the chosen handler again keeps it chosen */
  requireWho?: boolean;
}

export function PayPicker({ value, onChange, whos, requireWho }: PayPickerProps) {
  const set = (patch: Partial<Pay>) => onChange({ ...value, ...patch });
  return (
    <div class="fa-pmroot">
      <div class="fa-pm-row">
        {METHODS.map((m) => (
          <button
            key={m.pm || 'cash'}
            type="button"
            class={'fa-pm' + (value.pm === m.pm ? ' on' : '')}
            title={m.hint}
            data-pm={m.pm || 'cash'}
            onClick={() => set({ pm: m.pm })}
          >
            {m.label}
          </button>
        ))}
      </div>
      {value.pm === 'cheque' && (
        <div class="fa-pm-chq">
          <div class="fa-pm-chq-row">
            <input
              type="text"
              class="fa-in fa-pm-chqno"
              dir="ltr"
              placeholder={PAY_TEXT.chqNo}
              value={value.chq}
              onInput={(e) => set({ chq: e.currentTarget.value })}
            />
            <input
              type="date"
              class="fa-in fa-pm-due"
              title={PAY_TEXT.chqDue}
              value={value.due}
              onInput={(e) => set({ due: e.currentTarget.value })}
            />
          </div>
          <div class="fa-pm-note">{PAY_TEXT.chqNote}</div>
        </div>
      )}
      <div class="fa-pm-row fa-pm-whos" title={PAY_TEXT.whoTitle}>
        {whos.map((w) => (
          <button
            key={w}
            type="button"
            class={'fa-who' + (value.who === w ? ' on' : '')}
            onClick={() => set({ who: value.who === w && !requireWho ? '' : w })}
          >
            {w}
          </button>
        ))}
      </div>
    </div>
  );
}
