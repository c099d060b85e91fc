// The local backend, installed in the page before the application: it replaces the page's network
// function, keeps the login session, enters the program without a login form, shows this edition's
// company name and the status bar.
import { BACKEND_DOMAIN, FALLBACK_FACTORY_NAME, OWNER_COMPANY_NAME } from '../data/config';
import { diffDocs, isEmptyChange, type ChangeSet } from '../core/changes';
import { HUB_KEY, hubAddress } from '../core/hubAddress';
import { createEmulator, type DeskDoc, type MergeFn, type OfflineConfig } from './local/emulator';
import { indexedBigStore } from './local/bigStore';
import { chooseAfterDamage, englishDevice, readNotice } from './local/damaged';
import {
  autoEntryStep,
  badgeText,
  paintBadge,
  paintReview,
  replaceName,
  SAVE_FAILED_TEXT,
  SAVING_TEXT,
} from './local/pageaids';

interface BootWindow {
  __FA_OFFLINE?: OfflineConfig;
  __FA_OFFLINE_STATUS?: () => { pending: number; version: number };
  __faLog?: string[];
  __faDeskDoc?: DeskDoc | Promise<DeskDoc>;
  __faDeskPut?: (text: string) => void;
  __faDeskPutDoc?: (doc: object) => void;
  __faDeskBase?: (doc: object) => void;
  __faDeskDiff?: (before: object, after: object) => ChangeSet | null;
  __faLocalSave?: (doc: object, expected: number) => number | null;
  __faBusy?: boolean;
  __faDeskDamaged?: unknown;
  __faDeskSaveFailed?: string | null;
  __faDeskSavePending?: boolean;
  __faSaving?: boolean;
  __faDeskResume?: () => void;
  __faMerge?: MergeFn;
  __faSync?: () => Promise<boolean>;
  /** the factory server's address when this device works with one (online-capable mode), else null */
  __faHub?: string | null;
}

(function install() {
  const w = window as unknown as Window & BootWindow;
  let storage: Storage | null = null;
  try {
    storage = w.localStorage;
  } catch {
    storage = null;
  }
  const realFetch = typeof w.fetch === 'function' ? w.fetch.bind(w) : null;
  // The owner may set a factory server for this device in the settings: the online-capable mode.
  let hub: string | null = null;
  try {
    hub = hubAddress(storage?.getItem(HUB_KEY));
  } catch {
    hub = null;
  }
  w.__faHub = hub;
  const config: OfflineConfig = hub
    ? { ...(w.__FA_OFFLINE || {}), localOnly: false, hub }
    : w.__FA_OFFLINE || {};
  let started = Date.now();

  const repaint = () => {
    try {
      if (w.__faDeskSaveFailed) {
        paintBadge(document, SAVE_FAILED_TEXT, true);
        return;
      }
      // From the edit until the host has it: the save queue's wait and run, then the hand-over.
      if (w.__faSaving === true || w.__faDeskSavePending === true) {
        paintBadge(document, SAVING_TEXT);
        return;
      }
      const s = emu.status();
      paintBadge(
        document,
        badgeText(emu.localOnly, emu.hasDoc(), s.pending, document.documentElement.lang === 'en'),
      );
      if (!emu.localOnly) paintReview(document, emu.review(), { read: emu.review, seen: emu.seen });
    } catch {
      /* the page is not ready */
    }
  };

  // After a damaged start the document waits until the user has chosen what to open.
  const notice = readNotice(w.__faDeskDamaged);
  let release = () => {};
  let choosing = notice !== null;
  const gate = notice ? new Promise<void>((r) => (release = r)) : null;

  const emu = createEmulator({
    config,
    domain: BACKEND_DOMAIN,
    storage,
    realFetch,
    now: () => Date.now(),
    deskDoc: w.__faDeskDoc ?? null,
    // Read late: the host mirror may be installed after this script.
    deskPut: (text) => w.__faDeskPut?.(text),
    deskPutDoc: (doc) => (w.__faDeskPutDoc ? w.__faDeskPutDoc(doc) : w.__faDeskPut?.(JSON.stringify(doc))),
    deskBase: (doc) => w.__faDeskBase?.(doc),
    // A start document of tens of megabytes stays in memory as long as the page's promise of it does.
    deskTaken: () => {
      try {
        w.__faDeskDoc = null;
      } catch {
        /* kept */
      }
    },
    getSync: (url) => {
      const x = new XMLHttpRequest();
      x.open('GET', url, false);
      x.send();
      return { status: x.status, text: x.responseText };
    },
    onSaved: () => repaint(),
    gate,
    online: () => navigator.onLine !== false,
    merge: w.__faMerge ?? null,
    // A base document too long for local storage (only with a factory server).
    bigStore: hub
      ? (() => {
          try {
            return indexedBigStore(w.indexedDB);
          } catch {
            return null;
          }
        })()
      : null,
    // The application takes the merged document (data/store.ts listens).
    onSynced: (doc, version) => w.dispatchEvent(new CustomEvent('fa-synced', { detail: { doc, version } })),
  });

  if (notice) {
    const ask = () =>
      chooseAfterDamage(
        document,
        notice,
        emu.storedAtStart,
        (name) =>
          realFetch
            ? realFetch('./__kest/backups/' + encodeURIComponent(name)).then((r) => {
                if (!r.ok) throw new Error(String(r.status));
                return r.text();
              })
            : Promise.reject(new Error('offline')),
        englishDevice(storage),
      ).then((choice) => {
        if (choice.kind !== 'stored') emu.adopt(choice.text);
        choosing = false;
        started = Date.now(); // the automatic entry's minute starts now
        w.__faDeskResume?.();
        release();
      });
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', ask);
    else ask();
  }

  // The service worker never runs in this edition.
  try {
    if (navigator.serviceWorker) {
      Object.defineProperty(navigator.serviceWorker, 'register', {
        configurable: true,
        value: () => Promise.reject(new Error('offline')),
      });
    }
  } catch {
    /* no service workers here */
  }

  w.fetch = emu.fetch as typeof w.fetch;
  // The save queue hands documents over as objects; the host mirror sends what changed. With a
  // factory server the saves go over the wire, as the server takes them.
  if (!hub) w.__faLocalSave = emu.saveDoc;
  w.__faSync = emu.sync;
  w.__faDeskDiff = (before, after) => {
    const change = diffDocs(before as Record<string, unknown>, after as Record<string, unknown>);
    return isEmptyChange(before as Record<string, unknown>, change) ? null : change;
  };
  w.__faLog = emu.log;
  w.__FA_OFFLINE_STATUS = emu.status;

  if (emu.localOnly) {
    let entering = true;
    const step = () => {
      if (!entering || choosing) return;
      if (Date.now() - started > 60000 || autoEntryStep(document, w.__faBusy === true) === 'stop') {
        entering = false;
        clearInterval(entry);
        watch?.disconnect();
      } else if (watch && document.querySelector('.fa-topbar')) watch.disconnect(); // no splash comes now
    };
    const entry = setInterval(step, 400);
    // The entry splash's button is pressed as soon as the splash is put on the page, before it is
    // painted: the check every 400 ms alone left it on screen, and the working screen waiting, for up
    // to that long.
    const watch = typeof MutationObserver === 'function' ? new MutationObserver(step) : null;
    watch?.observe(document.documentElement, { childList: true, subtree: true });
    setInterval(() => replaceName(document, FALLBACK_FACTORY_NAME, OWNER_COMPANY_NAME), 700);
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', repaint);
  else repaint();
  setInterval(repaint, 3000);
  // The bar follows the interface language at once: the application sets the page root's language.
  if (typeof MutationObserver === 'function')
    new MutationObserver(repaint).observe(document.documentElement, {
      attributes: true,
      attributeFilter: ['lang'],
    });
  w.addEventListener('fa-desk-save', repaint);
  w.addEventListener('fa-saving', repaint);
})();
