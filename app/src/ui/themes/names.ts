// The name a theme or a colour palette is drawn with: a built-in one's name in the interface
// language; a theme the factory made keeps the name it was given.
import type { Theme } from '../../core/themes';
import { THEME_NAMES } from './nameTexts';

export function themeName(t: Theme): string {
  return (!t.custom && THEME_NAMES[t.k]) || t.n;
}

/** The name of palette number `p` (fallback: the name the palette list gives). */
export function paletteName(p: number, fallback: string): string {
  return THEME_NAMES['f' + p] || fallback;
}
