// The owner's tab "الثيمات": the theme tiles (press to apply, delete with a question), the restore of
// hidden built-in themes, and a new theme from three colours or from a picture.
import { themeName } from './names';
import { useState } from 'preact/hooks';
import { hexColour } from '../../core/colour';
import { pictureColours, pictureGradient } from '../../core/pictureColours';
import {
  addTheme,
  chooseTheme,
  deleteTheme,
  hiddenKeys,
  newThemeKey,
  restoreThemes,
  themeByKey,
  themeList,
  themeStyle,
  type Theme,
} from '../../core/themes';
import { ConfirmButton } from '../common/ConfirmButton';
import type { SectionProps } from '../sections';
import { keepDeviceTheme, showTheme } from './apply';
import { pictureAt } from './picture';
import { TEXT } from './texts';
import './themes.css';

const START = { c: '#212842', l: '#f0e7d5', a: '#b8924a' };

function currentKey(doc: SectionProps['doc'], user: string): string {
  const m = doc.oth && typeof doc.oth === 'object' ? (doc.oth as Record<string, unknown>) : {};
  const k = m[user.trim().toLowerCase()];
  return typeof k === 'string' ? k : '';
}

function Msg({ text }: { text: string }) {
  return <div class={'thm-msg ' + (text.startsWith('✓') ? 'fa-ok' : 'fa-red')}>{text}</div>;
}

export function ThemesTab({ doc, up, user }: SectionProps) {
  const [msg, setMsg] = useState('');
  const themes = themeList(doc);
  const current = currentKey(doc, user);
  const hidden = hiddenKeys(doc).length;

  const apply = (key: string, t = themeByKey(doc, key)) => {
    keepDeviceTheme(user, key);
    showTheme(t, t ? themeStyle(t) : '');
    up(chooseTheme(user, key));
  };

  const remove = (t: Theme) => {
    const shown = document.documentElement.getAttribute('data-fath') === t.k;
    const isCurrent = current === t.k || shown;
    up(deleteTheme(t.k, user, isCurrent));
    if (isCurrent) {
      keepDeviceTheme(user, '');
      showTheme(null);
    }
    setMsg(TEXT.deleted);
  };

  return (
    <div class="thm-tab">
      <div class="fa-card">
        <h2>{TEXT.head}</h2>
        <p class="fa-dim">{TEXT.note(themes.length)}</p>
        {msg && <Msg text={msg} />}
        <div class="thm-grid">
          {themes.map((t) => (
            <div key={t.k} class={'thm-tile' + (t.k === current ? ' on' : '')} data-k={t.k}>
              <button type="button" class="thm-pick" onClick={() => apply(t.k)}>
                <span
                  class="thm-sw"
                  style={{
                    background: t.g ? `linear-gradient(${Math.round(t.g[2])}deg,${t.g[0]},${t.g[1]})` : t.c,
                  }}
                >
                  <span class="thm-in" style={{ background: t.l }} />
                </span>
                <span class="thm-nm">{themeName(t)}</span>
                {t.k === current && <span class="thm-ck">✓</span>}
              </button>
              {themes.length <= 1 ? (
                <button
                  type="button"
                  class="thm-del"
                  title={TEXT.delTitle}
                  onClick={() => setMsg(TEXT.lastOne)}
                >
                  ×
                </button>
              ) : (
                <ConfirmButton
                  label="×"
                  ask={TEXT.delAsk}
                  title={TEXT.delTitle}
                  class="thm-del"
                  armedClass="armed"
                  onConfirm={() => remove(t)}
                />
              )}
            </div>
          ))}
        </div>
        {hidden > 0 && (
          <button
            type="button"
            class="fa-btn fa-ghost thm-restore"
            onClick={() => {
              up(restoreThemes);
              setMsg(TEXT.restored);
            }}
          >
            {TEXT.restore(hidden)}
          </button>
        )}
      </div>
      <AddTheme
        onSave={(t) => {
          up(addTheme(t));
          apply(t.k, t);
          setMsg(TEXT.added);
        }}
      />
    </div>
  );
}

function AddTheme({ onSave }: { onSave: (t: Theme) => void }) {
  const [name, setName] = useState('');
  const [cols, setCols] = useState(START);
  const [grad, setGrad] = useState<[string, string, number] | null>(null);
  const [useGrad, setUseGrad] = useState(false);
  const [msg, setMsg] = useState('');
  const [inputKey, setInputKey] = useState(0);

  const read = async (file: File | undefined) => {
    if (!file) return;
    try {
      const [small, big] = await pictureAt(file, [48, 60]);
      const found = pictureColours(small!);
      const g = pictureGradient(big!, found.c);
      setCols(found);
      setGrad(g);
      setUseGrad(!!g);
      setMsg(g ? TEXT.pictureWithGradient : TEXT.picture);
    } catch {
      setMsg(TEXT.notPicture);
    }
  };

  const save = () => {
    const n = name.trim();
    if (!n) return setMsg(TEXT.noName);
    const c = hexColour(cols.c);
    const l = hexColour(cols.l);
    const a = hexColour(cols.a);
    if (!c || !l || !a) return;
    const t: Theme = { k: newThemeKey(Date.now()), n, c, l, a, custom: true };
    if (grad && useGrad) t.g = grad;
    onSave(t);
    setName('');
    setCols(START);
    setGrad(null);
    setUseGrad(false);
    setInputKey(inputKey + 1);
    setMsg('');
  };

  const colour = (label: string, k: 'c' | 'l' | 'a') => (
    <label class="thm-col">
      <input
        type="color"
        value={cols[k]}
        onInput={(e) => setCols({ ...cols, [k]: e.currentTarget.value })}
        data-k={k}
      />
      <span>{label}</span>
    </label>
  );

  return (
    <div class="fa-card thm-add">
      <h3>{TEXT.addHead}</h3>
      <p class="fa-dim">{TEXT.addNote}</p>
      <input
        class="fa-in thm-name"
        placeholder={TEXT.name}
        value={name}
        onInput={(e) => setName(e.currentTarget.value)}
      />
      <div class="thm-cols">
        {colour(TEXT.primary, 'c')}
        {colour(TEXT.light, 'l')}
        {colour(TEXT.deco, 'a')}
      </div>
      <div class="thm-pics" key={inputKey}>
        <label class="fa-btn fa-ghost">
          {TEXT.fromFile}
          <input
            type="file"
            accept="image/*"
            hidden
            onChange={(e) => void read(e.currentTarget.files?.[0])}
          />
        </label>
        <label class="fa-btn fa-ghost">
          {TEXT.fromCamera}
          <input
            type="file"
            accept="image/*"
            capture="environment"
            hidden
            onChange={(e) => void read(e.currentTarget.files?.[0])}
          />
        </label>
      </div>
      {grad && (
        <label class="thm-grad">
          <input type="checkbox" checked={useGrad} onChange={(e) => setUseGrad(e.currentTarget.checked)} />
          <span
            class="thm-gsw"
            style={{ background: `linear-gradient(${Math.round(grad[2])}deg,${grad[0]},${grad[1]})` }}
          />
          {TEXT.useGradient}
        </label>
      )}
      {msg && <Msg text={msg} />}
      <button type="button" class="fa-btn thm-save" onClick={save}>
        {TEXT.save}
      </button>
    </div>
  );
}
