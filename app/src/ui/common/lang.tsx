// The language switch: the device's choice ("fa-lang"), the page root's language and direction, and
// the button that turns the whole interface between Arabic (right to left) and English (left to
// right). The screens draw their texts from two-language tables (core/lang.ts) and draw again when
// the language changes: nothing rewrites text already drawn, and the business document stays as
// typed.
import { useEffect, useState } from 'preact/hooks';
import { englishEntry, lang, langOf, onLang, setLang, type Lang } from '../../core/lang';
import { english } from '../../core/english';

export const LANG_KEY = 'fa-lang';

function stored(): string | null {
  try {
    return localStorage.getItem(LANG_KEY);
  } catch {
    return null;
  }
}

/** The page root's language and direction, and the body's `fa-en`, for the language `l`. */
export function applyDirection(l: Lang): void {
  const root = document.documentElement;
  root.lang = l;
  root.dir = l === 'en' ? 'ltr' : 'rtl';
  document.body?.classList.toggle('fa-en', l === 'en');
}

/** The language the device chose, applied to the page before the first drawing. */
export function startLanguage(): void {
  setLang(langOf(stored()));
  applyDirection(lang());
}

/** Switch to `l`: stored for this device, set on the page root, and every screen draws again. */
export function chooseLanguage(l: Lang): void {
  try {
    if (l === 'en') localStorage.setItem(LANG_KEY, 'en');
    else localStorage.removeItem(LANG_KEY);
  } catch {
    // a device that refuses storage still switches for this page
  }
  applyDirection(l);
  setLang(l);
}

/** The interface language; the component draws again when it changes (memoised rows use it too). */
export function useLang(): Lang {
  const [l, set] = useState(lang());
  useEffect(() => {
    if (lang() !== l) set(lang());
    return onLang(set);
  }, []);
  return l;
}

/** The root element's attributes for the language now. */
export function rootAttrs(l: Lang): { lang: Lang; dir: 'rtl' | 'ltr' } {
  return { lang: l, dir: l === 'en' ? 'ltr' : 'rtl' };
}

const shownCache = new Map<string, string>();

/**
 * A text the program built or kept (a statement line, a cash entry, a message) as the interface
 * shows it: in English a fixed text of any table gives its English entry, anything else goes through
 * the pattern table; remembered (a long list shows the same lines again and again). `l` gives the
 * text in another language than the interface's (a document printed in Arabic always).
 */
export function shown(text: string, l: Lang = lang()): string {
  if (l !== 'en' || !text) return text;
  let out = shownCache.get(text);
  if (out === undefined) {
    const entry = englishEntry(text);
    out = entry !== undefined ? entry : english(text);
    if (shownCache.size > 50000) shownCache.clear();
    shownCache.set(text, out);
  }
  return out;
}

/** The button on every screen: reads the other language's name and switches to it. */
export function LangButton() {
  const l = useLang();
  return (
    <button
      id="fa-langbtn"
      class="fa-langbtn fa-inrow no-print"
      type="button"
      title="Language"
      lang={l === 'en' ? 'ar' : 'en'}
      onClick={() => chooseLanguage(l === 'en' ? 'ar' : 'en')}
    >
      {l === 'en' ? 'عربي' : 'English'}
    </button>
  );
}
