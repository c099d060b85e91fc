// The font picker of the "الشاشة الافتتاحية" sub-tab: the size class of this device, the text weight
// per part of the interface, and the typeface. All three are kept on the device.
import { useEffect, useState } from 'preact/hooks';
import { readWeights, TYPEFACES, WEIGHT_PARTS, type WeightPart } from '../../core/typeface';
import { getState } from '../../data/store';
import { publishPageOutputs, ownSizeChoice } from '../shell/perms';
import { applyFont, writeWeights } from '../themes/apply';
import { FONT_TEXT as T } from './fontTexts';
import './designer.css';

function get(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function put(key: string, v: string | null): void {
  try {
    if (v === null) localStorage.removeItem(key);
    else localStorage.setItem(key, v);
  } catch {
    // storage unavailable: the choice holds until the page closes
  }
}

export function FontsPanel() {
  const [, redraw] = useState(0);
  const again = () => redraw((n) => n + 1);
  useEffect(() => {
    window.addEventListener('fa-fonts-reset', again);
    return () => window.removeEventListener('fa-fonts-reset', again);
  }, []);
  const size = ownSizeChoice() === 's' ? 's' : ownSizeChoice() === 'l' ? 'l' : 'm';
  const weights = readWeights(get('fa-wts'));
  const font = get('fa-font') ?? '';

  const setSize = (z: 's' | 'm' | 'l') => {
    put('fa-fsz', z === 'm' ? null : z);
    const s = getState();
    publishPageOutputs(s.role, s.user, s.doc);
    again();
  };
  const setWeight = (part: WeightPart, w: string) => {
    const next = { ...weights };
    if (w) next[part] = w;
    else delete next[part];
    put('fa-wts', Object.keys(next).length ? JSON.stringify(next) : null);
    writeWeights();
    again();
  };
  const setFont = (key: string) => {
    put('fa-font', key || null);
    void applyFont(key);
    again();
  };

  return (
    <div class="fnt-panel">
      <h4>{T.size}</h4>
      <div class="fnt-row fnt-size">
        {(['s', 'm', 'l'] as const).map((z) => (
          <button
            key={z}
            type="button"
            class={'fa-btn fa-ghost' + (size === z ? ' on' : '')}
            onClick={() => setSize(z)}
          >
            {T.sizes[z]}
          </button>
        ))}
      </div>
      <h4>{T.weight}</h4>
      <p class="fa-dim">{T.weightNote}</p>
      {WEIGHT_PARTS.map(({ part }) => (
        <div key={part} class="fnt-row fnt-wt" data-part={part}>
          <span class="fnt-lbl">{T.parts[part]}</span>
          {(['', '400', '500', '700'] as const).map((w) => (
            <button
              key={w}
              type="button"
              class={'fnt-ch' + ((weights[part] ?? '') === w ? ' on' : '')}
              style={w ? { fontWeight: w } : undefined}
              onClick={() => setWeight(part, w)}
            >
              {w ? T.weights[w] : T.nowOf(T.current[part])}
            </button>
          ))}
        </div>
      ))}
      <h4>{T.face}</h4>
      <p class="fa-dim">{T.faceNote}</p>
      <div class="fnt-faces">
        {TYPEFACES.filter((f) => f.embedded).map((f) => (
          <button
            key={f.key}
            type="button"
            class={'fnt-face' + (font === f.key ? ' on' : '')}
            onClick={() => setFont(f.key)}
          >
            <span>
              {f.key ? f.label : T.defaultFace}
              {font === f.key && ' ✓'}
            </span>
            <span class="fnt-sample" style={f.key ? { fontFamily: `'${f.key}'` } : undefined}>
              {T.sample}
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}
