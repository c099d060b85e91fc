// The session of the unit tests: a ready owner on an empty document, saved into the local backend
// kept in memory. Installed by the setup before every test file; the page builds its own.
import { createEmulator } from '../src/boot/local/emulator';
import { emptyDoc } from '../src/core/doc';
import { BACKEND_DOMAIN } from '../src/data/config';
import type { SessionDeps } from '../src/data/session';

export function testSessionDeps(): SessionDeps {
  const emu = createEmulator({
    config: { site: 'test', fid: 1, name: 'الفارنو', localOnly: true },
    domain: BACKEND_DOMAIN,
    storage: null,
    realFetch: null,
    now: () => 0,
  });
  return {
    fetch: (input, init) => emu.fetch(input, init),
    storage: null,
    sessionStorage: null,
    now: () => 0,
    online: () => true,
    visible: () => true,
    initial: { doc: emptyDoc(), role: 'owner', version: 1 },
  };
}
