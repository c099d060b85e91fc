// The row of social icons under the login card: each opens the factory's page from "fa-soc" in a new
// window (the desktop program hands it to the system's browser); an icon without an address is inert.
import { normalizeLink } from '../../core/brand';
import { KEYS, readCopy } from './copies';
import { TEXT } from './texts';

type Icon = 'wa' | 'fb' | 'ig' | 'th' | 'x';

const ORDER: Icon[] = ['wa', 'fb', 'ig', 'th', 'x'];

const PATHS: Record<Icon, string> = {
  wa: 'M12 3a9 9 0 0 0-7.7 13.6L3 21l4.5-1.2A9 9 0 1 0 12 3zM9 8.5c.3-.6.6-.6 1-.6l.6 1.5-.7.9a6 6 0 0 0 3.8 3.8l.9-.7 1.5.6c0 .4 0 .7-.6 1-.6.4-1.6.5-2.6.1a8.5 8.5 0 0 1-4-4c-.4-1-.3-2 .1-2.6z',
  fb: 'M14 8h2.5V4.5H14A4 4 0 0 0 10 8.5V11H7.5v3.5H10V21h3.5v-6.5h2.6l.6-3.5h-3.2V9a1 1 0 0 1 1-1z',
  ig: 'M7.5 3h9A4.5 4.5 0 0 1 21 7.5v9a4.5 4.5 0 0 1-4.5 4.5h-9A4.5 4.5 0 0 1 3 16.5v-9A4.5 4.5 0 0 1 7.5 3zM12 8.2a3.8 3.8 0 1 0 0 7.6 3.8 3.8 0 0 0 0-7.6zM17.2 6.6v.1',
  th: 'M16.5 11.2c-.4-2.8-2.2-4.2-4.6-4.2-3 0-4.9 2.2-4.9 5.3 0 3.2 2 5.7 5.2 5.7 2.6 0 4.3-1.5 4.3-3.4 0-1.9-1.6-3-4.2-3-1.8 0-2.9.9-2.9 2 0 1 .9 1.8 2.3 1.8 2.6 0 3.6-2 3.6-5.2',
  x: 'M4 4l6.6 8.8L4.3 20h1.6l5.5-6.2L16 20h4l-6.9-9.2L19 4h-1.6l-5.1 5.8L8 4z',
};

/** The stored addresses, each checked again before it becomes a link. */
function stored(): Partial<Record<Icon, string>> {
  let v: unknown;
  try {
    v = JSON.parse(readCopy(KEYS.soc) || '{}');
  } catch {
    return {};
  }
  const o = v && typeof v === 'object' ? (v as Record<string, unknown>) : {};
  const out: Partial<Record<Icon, string>> = {};
  for (const k of ORDER) {
    const link = typeof o[k] === 'string' ? normalizeLink(o[k] as string) : null;
    if (link && k !== 'th') out[k] = link;
  }
  return out;
}

export function SocialRow() {
  const links = stored();
  return (
    <div class="fa-lgsoc">
      <nav class="fa-socrow">
        {ORDER.map((k) => {
          const href = links[k];
          const icon = (
            <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
              <path d={PATHS[k]} />
            </svg>
          );
          return href ? (
            <a
              key={k}
              class="fa-soc"
              data-soc={k}
              href={href}
              target="_blank"
              rel="noopener noreferrer"
              title={TEXT.socTitles[k]}
            >
              {icon}
            </a>
          ) : (
            <a key={k} class="fa-soc fa-soc-off" data-soc={k} aria-disabled="true" title={TEXT.socTitles[k]}>
              {icon}
            </a>
          );
        })}
      </nav>
      <div class="fa-lgfoot" dir="ltr">
        {TEXT.loginFooter}
      </div>
    </div>
  );
}

/** The factory's name on the login card, from the copy of the last shown document ("" when none). */
export function loginName(): string {
  return readCopy(KEYS.name);
}
