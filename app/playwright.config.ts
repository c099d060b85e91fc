import { defineConfig } from '@playwright/test';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// End-to-end tests drive Debian's Chromium against the program's own server: build/varnokest-serve,
// the host's web server without the window (make build makes it), with the start page and its
// start-up script exactly as the program serves them.
// E2E_PORT lets several runs live side by side; the server serves the built application (app/dist).
const port = Number(process.env.E2E_PORT || 47900);
// E2E_DIST: a build folder of one's own (OUT=... npm run build:to); dist by default.
const dist = process.env.E2E_DIST || 'dist';
// E2E_ROOT: the server's data root (state.json, backups, logs); a fresh temporary folder by default.
// Set here once, so the test workers see the same folder.
const root = (process.env.E2E_ROOT ||= mkdtempSync(join(tmpdir(), 'kest-e2e-')));

export default defineConfig({
  testDir: 'e2e',
  testMatch: '**/*.e2e.ts',
  timeout: 60_000,
  workers: 1,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    viewport: { width: 1440, height: 940 },
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `../build/varnokest-serve --port ${port} --root '${root}' --app '${dist}'`,
    url: `http://127.0.0.1:${port}/__kest`,
    reuseExistingServer: false,
  },
});
